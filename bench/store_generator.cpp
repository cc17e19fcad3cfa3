// zol-benchstore: builds a store of a chosen size for the export and import benchmarks.
//
// The schema, the company record and the per-user settings come from the program's own store
// builder, so the tables are exactly the ones the program creates. The rows are filled through
// the tables' record buffers (blank-padded CHAR, exact money) and bound as the record layer
// binds them, but written many rows to a statement in one transaction: a million sales take
// seconds instead of the record layer's hour.
#include "db/database.h"
#include "payroll/deduction.h"
#include "platform/currency.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "platform/unattended_dialogs.h"
#include "shell/program_state.h"
#include "tables/names_table.h"
#include "tables/sales_head_table.h"
#include "tables/sales_item_table.h"
#include "tables/store_seed.h"
#include "tables/table_numbers.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <sqlite3.h>
#include <cstdio>

namespace {

using zol::Currency;
using zol::RecordBuffer;

struct Options {
    QString kind;                 // "export" or "import"
    QString out;                  // the store's folder: data/ and config/ below it
    int sales = 10000;
    int employees = 5000;
    int customers = 30000;
    bool summarized = false;
    zol::ConnectionSettings connection;
    quint32 seed = 20261213;
};

[[noreturn]] void die(const QString& why)
{
    std::fprintf(stderr, "zol-benchstore: %s\n", qPrintable(why));
    std::exit(1);
}

// Rows of one table, bound as the record layer binds them on SQLite (text blank-padded in the
// record buffer, money as the double the dialect binds, REAL as its float widened) through
// SQLite's own statement interface on the store's connection, since Qt's binding costs a
// microsecond a value and a million sales have a hundred million of them.
class BulkInserter {
public:
    BulkInserter(zol::Database& db, short table) : db_(db), table_(table), buffer_(db.buffer(table))
    {
        const QVariant handle = db.connection().driver()->handle();
        sqlite_ = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(handle.data())
                                                                                 : nullptr;
        if (!sqlite_)
            die(QStringLiteral("the store is not a SQLite database"));
        QString marks = QStringLiteral("?");
        for (int c = 1; c < buffer_.size(); ++c)
            marks += QStringLiteral(",?");
        const QByteArray text = (QStringLiteral("INSERT INTO ") + db.tableInfo(table).SqlName + QStringLiteral(" VALUES(")
                                 + marks + QLatin1Char(')')).toUtf8();
        // A larger page cache for this connection only: six indexes a table grow in random
        // order, and the default cache spills them to disk over and over.
        sqlite3_exec(sqlite_, "PRAGMA cache_size=-262144", nullptr, nullptr, nullptr);
        if (sqlite3_prepare_v2(sqlite_, text.constData(), -1, &statement_, nullptr) != SQLITE_OK)
            die(QString::fromUtf8(sqlite3_errmsg(sqlite_)));
    }
    ~BulkInserter() { sqlite3_finalize(statement_); }
    BulkInserter(const BulkInserter&) = delete;
    BulkInserter& operator=(const BulkInserter&) = delete;

    RecordBuffer& row() { return buffer_; }

    void add()
    {
        for (int c = 0; c < buffer_.size(); ++c) {
            const RecordBuffer::Field& field = buffer_.field(c);
            const int at = c + 1;
            if (const auto* text = std::get_if<QString>(&field)) {
                const QByteArray bytes = text->toUtf8();
                sqlite3_bind_text(statement_, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            } else if (const auto* small = std::get_if<std::int16_t>(&field)) {
                sqlite3_bind_int(statement_, at, *small);
            } else if (const auto* whole = std::get_if<std::int32_t>(&field)) {
                sqlite3_bind_int(statement_, at, *whole);
            } else if (const auto* money = std::get_if<Currency>(&field)) {
                sqlite3_bind_double(statement_, at, db_.dialect().moneyValue(*money).toDouble());
            } else if (const auto* real = std::get_if<float>(&field)) {
                sqlite3_bind_double(statement_, at, static_cast<double>(*real));
            }
        }
        if (sqlite3_step(statement_) != SQLITE_DONE)
            die(QStringLiteral("writing %1 failed: %2").arg(db_.tableInfo(table_).SqlName, QString::fromUtf8(sqlite3_errmsg(sqlite_))));
        sqlite3_reset(statement_);
    }

private:
    zol::Database& db_;
    short table_;
    RecordBuffer& buffer_;
    sqlite3* sqlite_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

const char* const kLastNames[] = {
    "Alvarez", "Brennan", "Chen", "Dubois", "Eriksen", "Fitzgerald", "Gupta", "Hoffmann", "Ito", "Jones",
    "Kowalski", "O'Brien", "Abbott", "Barnes", "Castillo", "Dawson", "Ellis", "Foster", "Grant", "Hayes",
    "Irwin", "Jensen", "Keller", "Lopez", "Morgan", "Nolan", "Ortiz", "Price", "Quinn", "Reyes", "Stone",
    "Turner", "Underwood", "Vasquez", "Whitfield-Barrington", "Young", "Zimmerman", "Novak", "Lindqvist",
};
const char* const kFirstNames[] = {
    "Maria", "Tom", "Lily", "Marc", "Anna", "Sean", "Ravi", "Karl", "Yuki", "Megan", "Piotr", "Siobhan",
    "Grace", "Leo", "Rosa", "Neil", "Joan", "Ruth", "Owen", "Clara", "Paul", "Ida", "Max", "Ana", "Beth",
    "Jack", "Luis", "Nora", "Ted", "Eva", "Carl", "Amy", "Alexandrina-Rose",
};
const char* const kGoods[] = {"Denim jacket", "Wool socks", "Rain shell", "Canvas tote", "Leather belt",
                              "Fleece vest", "Trail cap", "Linen shirt", "Hiking boots", "Gift card"};

template <size_t N>
QString pick(const char* const (&list)[N], quint32 i)
{
    return QString::fromLatin1(list[i % N]);
}

// Employee i's payroll number; numbers 3i + 1 are left free for new hires in the import file.
QString employeeNumber(int i) { return QString::number(100000 + 3 * i); }
QString newHireNumber(int j) { return QString::number(100000 + 3 * j + 1); }
// Most employee accounts carry the payroll number as their code; a few older ones were opened
// by hand under a letter code, which sorts as 0 and makes the deductions of several
// employees interleave.
QString employeeCode(int i) { return i % 199 == 7 ? QStringLiteral("K") + employeeNumber(i) : employeeNumber(i); }
QString customerCode(int i) { return QString::number(2000000 + i); }
// Employees already marked as leavers by an earlier import.
bool alreadyLeft(int i) { return i % 100 == 50; }

void addAccounts(zol::Database& db, const Options& o, QRandomGenerator& random)
{
    using namespace zol::names_column;
    BulkInserter names(db, zol::table::Names);
    int nameId = 0;
    const auto account = [&](const QString& code, const QString& business, const QString& last,
                             const QString& first, const QString& mail, Currency balance, Currency limit) {
        RecordBuffer& r = names.row();
        r.clear();
        r.setInt32(NameID, ++nameId);
        r.setText(ARCode, code);
        r.setText(BUSINESS, business);
        r.setText(LASTNAME, last);
        r.setText(FIRSTNAME, first);
        r.setText(MAIL, mail);
        r.setMoney(BALANCE, balance);
        r.setMoney(LIMIT, limit);
        r.setText(CITY, QStringLiteral("Harbor Town"));
        r.setText(STATE, QStringLiteral("ME"));
        r.setText(ZIP, QStringLiteral("04%1").arg(random.bounded(100, 999)));
        r.setText(PHONE, QStringLiteral("207-555-%1").arg(random.bounded(1000, 9999)));
        r.setInt16(STORENUM, 1);
        return &r;
    };
    for (int i = 0; i < o.employees; ++i) {
        RecordBuffer* r = account(employeeCode(i), employeeNumber(i), pick(kLastNames, i * 7 + i / 39),
                                  pick(kFirstNames, i * 5 + i / 33), QStringLiteral("E "),
                                  Currency::fromCents(random.bounded(0, 80000)), Currency::fromWhole(250 + 50 * (i % 6)));
        if (alreadyLeft(i))
            r->setText(DELETEFLAG, QStringLiteral("D"));
        names.add();
    }
    for (int i = 0; i < o.customers; ++i) {
        account(customerCode(i), i % 10 == 0 ? QStringLiteral("Harbor Cafe %1").arg(i) : QString(),
                pick(kLastNames, i * 11 + i / 39), pick(kFirstNames, i * 3 + i / 33), QStringLiteral("  "),
                Currency::fromCents(random.bounded(0, 300000)), Currency::fromWhole(1000));
        names.add();
    }
}

// The sales of a busy store: account charges, split tenders, payments on account (with their
// item line 1), "payroll adj" payments, layaways, "ROAL", customers' charges, cash sales,
// earlier payroll payments, and a few voided sales.
void addSales(zol::Database& db, const Options& o, QRandomGenerator& random)
{
    BulkInserter heads(db, zol::table::SalesHead);
    BulkInserter items(db, zol::table::SalesItem);
    const int perDay = 2000;
    const QDate firstDay = QDate::currentDate().addDays(-(o.sales / perDay + 2));
    const auto employee = [&] { return employeeCode(random.bounded(o.employees)); };
    const auto customer = [&] { return customerCode(random.bounded(o.customers)); };

    for (int s = 1; s <= o.sales; ++s) {
        using namespace zol::sales_head_column;
        const QString invoice = zol::invoiceText(s);
        const int n = (s - 1) % perDay;
        const QString date = firstDay.addDays((s - 1) / perDay).toString(QStringLiteral("yyyyMMdd"));
        // A sale rung up while the till's clock was unset has no time.
        const short time = s % 211 == 0 ? 0 : static_cast<short>((9 + n * 12 / perDay) * 100 + random.bounded(60));
        const Currency amount = Currency::fromCents(random.bounded(300, 25000));

        struct Line {
            QString sl, description;
            int invUid;
            Currency total;
        };
        QList<Line> lines;
        QList<QPair<short, Currency>> tenders;
        QString arCode, description;
        Currency totalSale = amount;
        const auto goods = [&] {
            const int count = 1 + (random.bounded(3) == 0 ? 1 : 0);
            Currency left = amount;
            for (int l = 0; l < count; ++l) {
                const Currency part = l + 1 == count ? left : Currency::fromCents(random.bounded(100, 300));
                left -= part;
                lines.append({QStringLiteral("SKU%1").arg(random.bounded(10000, 99999)), pick(kGoods, random.generate()),
                              100 + random.bounded(5000), part});
            }
        };
        const auto payment = [&](const QString& itemDescription) {
            description = QStringLiteral("ROA");
            lines.append({QStringLiteral("~ROA"), itemDescription, 2, amount});
            tenders.append({1, amount});
        };

        const int kind = random.bounded(1000);
        if (kind < 330) {                       // cash or card, no account
            goods();
            tenders.append({static_cast<short>(random.bounded(1, 8)), amount});
        } else if (kind < 580) {                // an employee charges it to the own account
            arCode = employee();
            goods();
            tenders.append({0, amount});
        } else if (kind < 660) {                // part cash, the rest on account
            arCode = employee();
            goods();
            const Currency cash = Currency::fromCents(random.bounded(100, 300));
            tenders.append({1, cash});
            tenders.append({0, amount - cash});
        } else if (kind < 670) {                // gift card, then two account tenders
            arCode = employee();
            goods();
            const Currency card = Currency::fromCents(100);
            const Currency first = Currency::fromCents(100);
            tenders.append({3, card});
            tenders.append({0, first});
            tenders.append({0, amount - card - first});
        } else if (kind < 730) {                // an employee pays on account at the till
            arCode = employee();
            payment(QStringLiteral("Payment on account"));
        } else if (kind < 740) {                // a payroll adjustment, never deducted
            arCode = employee();
            payment(random.bounded(2) ? QStringLiteral("Payroll Adj") : QStringLiteral("PAYROLL ADJ"));
        } else if (kind < 770) {                // a layaway deposit or payment on the account
            arCode = employee();
            goods();
            description = random.bounded(2) ? QStringLiteral("Layaway deposit") : QStringLiteral("Layaway pmt");
            tenders.append({0, amount});
        } else if (kind < 780) {                // a payment on a layaway
            arCode = employee();
            description = QStringLiteral("ROAL");
            lines.append({QStringLiteral("~ROAL"), QStringLiteral("Layaway payment"), 3, amount});
            tenders.append({0, amount});
        } else if (kind < 960) {                // a customer's charge
            arCode = customer();
            goods();
            tenders.append({0, amount});
        } else if (kind < 985) {                // a customer pays on account
            arCode = customer();
            payment(QStringLiteral("Payment on account"));
        } else {                                // an earlier payroll payment: no tenders
            arCode = employee();
            description = QStringLiteral("PAYROL");
            totalSale = Currency();
            lines.append({QStringLiteral("~ROA"), QStringLiteral("Payroll Deduction"), 2, amount});
            lines.append({QStringLiteral("~PAYROL"), QStringLiteral("Payroll Deduction"), 5, -amount});
        }

        RecordBuffer& h = heads.row();
        h.clear();
        h.setInt32(SALEID, s);
        h.setText(SaleDate, date);
        h.setInt16(Time, time);
        h.setText(Scode, QStringLiteral("CLERK%1").arg(1 + s % 4));
        h.setText(Invoice, invoice);
        h.setInt16(Store, 1);
        h.setInt16(Station, static_cast<short>(1 + s % 3));
        h.setText(ARCode, arCode);
        h.setMoney(TotalSale, totalSale);
        h.setMoney(SubTotal, totalSale);
        h.setText(Poll, QStringLiteral("Y"));
        // A voided sale keeps its rows with a status letter.
        h.setText(Status, random.bounded(100) == 0 ? QStringLiteral("V") : QStringLiteral(" "));
        h.setInt16(Tenders, static_cast<short>(tenders.size()));
        for (int t = 0; t < tenders.size(); ++t) {
            h.setInt16(tendType(t + 1), tenders[t].first);
            h.setMoney(tendAmount(t + 1), tenders[t].second);
        }
        h.setText(Taxed, QStringLiteral("N"));
        h.setText(Description, description);
        heads.add();

        using namespace zol::sales_item_column;
        for (int l = 0; l < lines.size(); ++l) {
            RecordBuffer& it = items.row();
            it.clear();
            it.setInt32(SaleID, s);
            it.setInt16(StoreNum, 1);
            it.setText(zol::sales_item_column::Invoice, invoice);
            it.setValue(LineNum, l + 1);
            it.setText(SCode, QStringLiteral("CLERK%1").arg(1 + s % 4));
            it.setInt32(InvUID, lines[l].invUid);
            it.setText(SL, lines[l].sl);
            it.setText(zol::sales_item_column::Description, lines[l].description);
            it.setValue(Shipped, 1);
            it.setMoney(ItemPrice, lines[l].total);
            it.setMoney(ListPrice, lines[l].total);
            it.setMoney(LineTotal, lines[l].total);
            it.setText(zol::sales_item_column::SaleDate, date);
            items.add();
        }
    }
}

// The payroll system's employee list: most employees present (some renamed, some with a new
// limit, some who had left taken on again), a few new hires at the end, and the leavers
// missing, the one with the highest number among them.
void writeEmployeeFile(const QString& path, const Options& o)
{
    QStringList lines;
    const auto line = [&](const QString& number, const QString& last, const QString& first, int limit) {
        lines << QStringLiteral("%1,\"%2, %3\",%4").arg(number, last, first).arg(limit);
    };
    for (int i = 0; i < o.employees; ++i) {
        const bool leaver = i % 50 == 13 || i == o.employees - 1 || (alreadyLeft(i) && i % 200 != 50);
        if (leaver)
            continue;
        const QString last = i % 20 == 3 ? pick(kLastNames, i * 7 + i / 39 + 1) : pick(kLastNames, i * 7 + i / 39);
        line(employeeNumber(i), last, pick(kFirstNames, i * 5 + i / 33), 250 + 50 * ((i + (i % 7 == 2)) % 6));
    }
    for (int j = 0; j < o.employees - 1; ++j)
        if (j % 33 == 5)
            line(newHireNumber(j), pick(kLastNames, j * 13), pick(kFirstNames, j * 17), 300);
    const zol::TextFileResult written = zol::writeTextLines(path, lines);
    if (!written.ok)
        die(written.error);
}

void writeSettingsFile(const QString& dataFolder, const QString& exportFolder, const Options& o)
{
    // A settings file as the suite keeps it, with sections of other programs around ours.
    const QStringList lines = {
        QStringLiteral("[MISCELLANEOUS]"),
        QStringLiteral("Datapath=") + dataFolder,
        QString(),
        QStringLiteral("[PAYROLL]"),
        QStringLiteral("PayRoll Format=Kronos"),
        QStringLiteral("PayRoll Store Description=D"),
        QStringLiteral("CreateExport=Y"),
        QStringLiteral("SummarizeEmployee=") + (o.summarized ? QStringLiteral("Y") : QStringLiteral("N")),
        QStringLiteral("FileDelimiter=1"),
        QStringLiteral("PayRoll Export Path=") + exportFolder,
        QStringLiteral("PayRollFile=") + (o.summarized ? QStringLiteral("Summary.csv") : QString()),
        QStringLiteral("Last Invoice in Export Range="),
        QString(),
        QStringLiteral("[POS]"),
        QStringLiteral("DrawerKick=Y"),
    };
    const zol::TextFileResult written = zol::writeTextLines(zol::joinPath(dataFolder, QStringLiteral("ZOL.INI")), lines);
    if (!written.ok)
        die(written.error);
}

int sizeArgument(const QCommandLineParser& parser, const QString& name, int fallback)
{
    if (!parser.isSet(name))
        return fallback;
    QString text = parser.value(name).trimmed().toLower();
    int factor = 1;
    if (text.endsWith(u'k')) {
        factor = 1000;
        text.chop(1);
    } else if (text.endsWith(u'm')) {
        factor = 1000000;
        text.chop(1);
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0)
        die(QStringLiteral("--%1 takes a count such as 5000, 100k or 1m").arg(name));
    return value * factor;
}

Options parseOptions(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds a benchmark store: export (sales to deduct) or import "
                                                    "(accounts and the payroll system's qcemps.csv)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("export or import"));
    parser.addOptions({
        {QStringLiteral("out"), QStringLiteral("Folder of the store (data/ and config/ are made in it)."), QStringLiteral("dir")},
        {QStringLiteral("sales"), QStringLiteral("Sales (default 10k for export, 5k for import)."), QStringLiteral("n")},
        {QStringLiteral("employees"), QStringLiteral("Employee accounts (default 5000)."), QStringLiteral("n")},
        {QStringLiteral("customers"), QStringLiteral("Customer accounts (default 30000)."), QStringLiteral("n")},
        {QStringLiteral("summarized"), QStringLiteral("One export line per employee instead of one per deduction.")},
        {QStringLiteral("provider"), QStringLiteral("sqlite (default) or postgres."), QStringLiteral("name"), QStringLiteral("sqlite")},
        {QStringLiteral("server"), QStringLiteral("PostgreSQL host:port."), QStringLiteral("server")},
        {QStringLiteral("dbname"), QStringLiteral("Database name (an existing empty one on a server)."), QStringLiteral("name"),
         QStringLiteral("ZOLBench")},
        {QStringLiteral("user"), QStringLiteral("Database user."), QStringLiteral("user"), QStringLiteral("postgres")},
    });
    parser.process(app);
    Options o;
    if (parser.positionalArguments().size() != 1)
        die(QStringLiteral("name one kind: export or import"));
    o.kind = parser.positionalArguments().first();
    if (o.kind != QLatin1String("export") && o.kind != QLatin1String("import"))
        die(QStringLiteral("unknown kind %1").arg(o.kind));
    if (!parser.isSet(QStringLiteral("out")))
        die(QStringLiteral("--out is required"));
    o.out = QDir(parser.value(QStringLiteral("out"))).absolutePath();
    o.sales = sizeArgument(parser, QStringLiteral("sales"), o.kind == QLatin1String("export") ? 10000 : 5000);
    o.employees = sizeArgument(parser, QStringLiteral("employees"), 5000);
    o.customers = sizeArgument(parser, QStringLiteral("customers"), 30000);
    o.summarized = parser.isSet(QStringLiteral("summarized"));
    if (o.employees < 2)
        die(QStringLiteral("--employees must be at least 2"));
    bool known = false;
    o.connection.provider = zol::providerFromName(parser.value(QStringLiteral("provider")), &known);
    if (!known || o.connection.provider == zol::Provider::SqlServer)
        die(QStringLiteral("--provider is sqlite or postgres"));
    o.connection.DBName = parser.value(QStringLiteral("dbname"));
    if (o.connection.provider == zol::Provider::Postgres) {
        if (!parser.isSet(QStringLiteral("server")))
            die(QStringLiteral("--server host:port is required for postgres"));
        o.connection.Server = parser.value(QStringLiteral("server"));
        o.connection.UserName = parser.value(QStringLiteral("user"));
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options o = parseOptions(app);
    QElapsedTimer clock;
    clock.start();
    const QString dataFolder = zol::joinPath(o.out, QStringLiteral("data"));
    const QString exportFolder = zol::joinPath(dataFolder, QStringLiteral("export"));
    if (QFileInfo::exists(dataFolder))
        die(dataFolder + QStringLiteral(" already exists"));
    if (!QDir().mkpath(exportFolder))
        die(QStringLiteral("cannot create ") + exportFolder);
    if (o.connection.provider == zol::Provider::Sqlite)
        o.connection.Server = dataFolder;

    zol::UnattendedDialogs dialogs;
    zol::ProgramState state(dialogs, zol::UserSettings(zol::joinPath(o.out, QStringLiteral("config"))));
    zol::CompanySeed company;
    company.name = QStringLiteral("Harbor Street Outfitters");
    QString error;
    if (!zol::CreateStore(state, o.connection, dataFolder, company, &error))
        die(error);
    writeSettingsFile(dataFolder, exportFolder, o);

    zol::Database& db = *state.database;
    QRandomGenerator random(o.seed);
    // A server store gets its rows from the SQLite store of the same size and seed, copied
    // table by table with the database's own bulk loader (bench/run.sh does it).
    if (o.connection.provider == zol::Provider::Sqlite) {
        zol::TransactionGuard transaction(db);
        addAccounts(db, o, random);
        addSales(db, o, random);
        if (!transaction.commit())
            die(QStringLiteral("the store could not be saved: ") + db.lastError().text);
    }
    if (o.kind == QLatin1String("import"))
        writeEmployeeFile(zol::joinPath(exportFolder, QStringLiteral("qcemps.csv")), o);
    std::printf("%s store: %d sales, %d employees, %d customers in %s (%.1f s)\n", qPrintable(o.kind), o.sales,
                o.employees, o.customers, qPrintable(o.out), clock.elapsed() / 1000.0);
    return 0;
}
