/*
 * Implements StoreFixture. makeStore creates a SQLite store in the data folder, or, with the
 * Postgres provider, a fresh database on the shared test server, and then points the program state
 * at it. The add helpers fill seed records and pass them to AddAccount or AddSale, failing the
 * test with the database's last error. rows, money, file and writeIni read results back or prepare
 * files. makeStore must run first, since db() dereferences the database it leaves in state.
 */
#include "support/store_fixture.h"

#include "platform/paths.h"
#include "support/postgres_server.h"

#include <QFile>
#include <QSqlRecord>

namespace zol::testing {

void StoreFixture::makeStore(const CompanySeed& company)
{
    QString error;
    bool made = false;
    if (provider == Provider::Postgres) {
        // The shared server outlives single tests, so this counter gives every Postgres store in
        // the test program a new name: store1, store2 and so on.
        static int stores = 0;
        test::PostgresServer& server = test::PostgresServer::shared();
        // ASSERT_* returns only from makeStore, not from the calling test; the caller has to check
        // for a fatal failure before going on.
        ASSERT_TRUE(server.running()) << server.error().toStdString();
        ConnectionSettings settings;
        settings.provider = Provider::Postgres;
        settings.Server = server.server();
        settings.UserName = server.user();
        settings.DBName = QStringLiteral("store%1").arg(++stores);
        ASSERT_TRUE(server.createDatabase(settings.DBName, &error)) << error.toStdString();
        made = CreateStore(state, settings, dataFolder, company, &error);
    } else {
        made = CreateSqliteStore(state, dataFolder, QStringLiteral("store"), company, &error);
    }
    // The texts the scripted dialogs collected are added to the message next to error.
    ASSERT_TRUE(made) << error.toStdString() << " / " << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
    state.dataPath = dataFolder;
    state.userCode = QStringLiteral("MGR");
    state.payroll.format = QStringLiteral("Kronos");
    state.payroll.exportPath = dataFolder;
}

void StoreFixture::addEmployee(const char* arCode, const char* number, const char* last, const char* first,
                               std::int64_t balanceCents)
{
    AccountSeed account;
    account.arCode = QString::fromLatin1(arCode);
    account.business = QString::fromLatin1(number);
    account.lastName = QString::fromLatin1(last);
    account.firstName = QString::fromLatin1(first);
    account.mail = QStringLiteral("E ");
    // Balance comes in cents, so 12550 becomes 125.50; the limit is fixed at 500 whole units.
    account.balance = Currency::fromCents(balanceCents);
    account.limit = Currency::fromWhole(500);
    ASSERT_TRUE(AddAccount(db(), account)) << db().lastError().text.toStdString();
}

void StoreFixture::addCustomer(const char* arCode, const char* last)
{
    AccountSeed account;
    account.arCode = QString::fromLatin1(arCode);
    account.lastName = QString::fromLatin1(last);
    account.mail = QStringLiteral("  ");
    ASSERT_TRUE(AddAccount(db(), account)) << db().lastError().text.toStdString();
}

void StoreFixture::addCharge(int saleId, const char* arCode, std::initializer_list<std::pair<short, std::int64_t>> tenders,
                             const char* description, const char* status, short time, const char* date)
{
    SaleSeed sale;
    sale.saleId = saleId;
    // The invoice is the sale id zero-padded to seven digits: 42 becomes "0000042".
    sale.invoice = QStringLiteral("%1").arg(saleId, 7, 10, QLatin1Char('0'));
    sale.saleDate = QString::fromLatin1(date);
    sale.time = time;
    sale.arCode = QString::fromLatin1(arCode);
    sale.description = QString::fromLatin1(description);
    sale.status = QString::fromLatin1(status);
    Currency total;
    // The sale total is the sum of the tenders: {1, 1000} and {3, 250} give 12.50, which also
    // becomes the single shirt line's amount.
    for (const auto& [type, cents] : tenders) {
        sale.tenders.append({type, Currency::fromCents(cents)});
        total += Currency::fromCents(cents);
    }
    sale.totalSale = total;
    sale.items.append({QStringLiteral("SHIRT"), QStringLiteral("Shirt"), 100, total});
    ASSERT_TRUE(AddSale(db(), sale)) << db().lastError().text.toStdString();
}

void StoreFixture::addPaymentOnAccount(int saleId, const char* arCode, std::int64_t cents, const char* lineDescription)
{
    SaleSeed sale;
    sale.saleId = saleId;
    sale.invoice = QStringLiteral("%1").arg(saleId, 7, 10, QLatin1Char('0'));
    // Payments on account use a fixed date and time; one tender of type 1 and one "~ROA" line each
    // carry the full amount.
    sale.saleDate = QStringLiteral("20261202");
    sale.time = 1015;
    sale.arCode = QString::fromLatin1(arCode);
    sale.description = QStringLiteral("ROA");
    sale.totalSale = Currency::fromCents(cents);
    sale.tenders.append({1, Currency::fromCents(cents)});
    sale.items.append({QStringLiteral("~ROA"), QString::fromLatin1(lineDescription), 2, Currency::fromCents(cents)});
    ASSERT_TRUE(AddSale(db(), sale)) << db().lastError().text.toStdString();
}

QStringList StoreFixture::rows(const QString& sql, const QVariantList& binds)
{
    const StatementResult result = db().ExecuteStatement(sql, binds);
    // EXPECT rather than ASSERT lets the test go on and compare whatever rows come back.
    EXPECT_TRUE(result.ok) << result.error.text.toStdString();
    QStringList lines;
    RecordSet set = result.rows;
    for (set.moveFirst(); !set.eof(); set.moveNext()) {
        QStringList cells;
        for (int f = 0; f < set.fieldCount(); ++f) {
            const QVariant v = set.value(f);
            // Money comes back as a double from some drivers: shown with two decimals.
            cells << (v.typeId() == QMetaType::Double ? Currency::fromDouble(v.toDouble()).toText(2)
                                                      : v.toString().trimmed());
        }
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

QString StoreFixture::money(const QString& column) const
{
    // FM drops to_char's padding, so 0 gives "0.00" and 12.5 gives "12.50", the same as SQLite's
    // printf('%.2f').
    if (provider == Provider::Postgres)
        return QStringLiteral("to_char(%1, 'FM9999999990.00')").arg(column);
    return QStringLiteral("printf('%.2f', %1)").arg(column);
}

QString StoreFixture::file(const QString& name) const { return joinPath(dataFolder, name); }

QByteArray StoreFixture::fileBytes(const QString& name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void StoreFixture::writeIni(const QByteArray& text)
{
    // WriteOnly truncates any existing ZOL.INI; the bytes reach disk when f is closed at the end
    // of the function.
    QFile f(file(QStringLiteral("ZOL.INI")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace zol::testing
