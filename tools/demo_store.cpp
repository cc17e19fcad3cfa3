/*
 * Builds a demo store: a SQLite database with employee and customer accounts and four weeks of
 * random sales, a ZOL.INI settings file, and a payroll employee list in an export subfolder.
 * RunDemoCommand makes the folder absolute and refuses one that already holds ZOLDemo.sqlite. It
 * then calls BuildDemoStore, which creates the export folder, the database, and the two text
 * files, then writes all rows in one transaction. A fixed random seed repeats amounts and the sale
 * mix between runs. Sale dates follow the current date.
 */
#include "demo_store.h"

#include "db/database.h"
#include "payroll/deduction.h"
#include "platform/currency.h"
#include "platform/dates.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "platform/unattended_dialogs.h"
#include "shell/program_state.h"
#include "tables/store_seed.h"

#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <cstdio>

namespace zol {

namespace {

struct Person {
    const char* last;
    const char* first;
};

// There are twelve employees; writeEmployeeFile leaves the last of them out of the payroll list.
const Person kEmployees[] = {
    {"Alvarez", "Maria"}, {"Brennan", "Tom"},   {"Chen", "Lily"},     {"Dubois", "Marc"},
    {"Eriksen", "Anna"},  {"Fitzgerald", "Sean"}, {"Gupta", "Ravi"},  {"Hoffmann", "Karl"},
    {"Ito", "Yuki"},      {"Jones", "Megan"},   {"Kowalski", "Piotr"}, {"O'Brien", "Siobhan"},
};

const Person kCustomers[] = {
    {"Abbott", "Grace"}, {"Barnes", "Leo"},   {"Castillo", "Rosa"}, {"Dawson", "Neil"},
    {"Ellis", "Joan"},   {"Foster", "Ruth"},  {"Grant", "Owen"},    {"Hayes", "Clara"},
    {"Irwin", "Paul"},   {"Jensen", "Ida"},   {"Keller", "Max"},    {"Lopez", "Ana"},
    {"Morgan", "Beth"},  {"Nolan", "Jack"},   {"Ortiz", "Luis"},    {"Price", "Nora"},
    {"Quinn", "Ted"},    {"Reyes", "Eva"},    {"Stone", "Carl"},    {"Turner", "Amy"},
};

// Index 0 gives employee code 1001, employee number 204510 and customer code 5001. Employee
// numbers step by 7, so index 2 gives 204524.
QString employeeCode(int i) { return QString::number(1001 + i); }
QString employeeNumber(int i) { return QString::number(204510 + 7 * i); }
QString customerCode(int i) { return QString::number(5001 + i); }

// Datapath points back at the store folder, and the payroll export path points at exportFolder.
// *error is set only when a pointer is given and the write fails.
bool writeSettingsFile(const QString& folder, const QString& exportFolder, QString* error)
{
    // A settings file as the suite keeps it, with sections of other programs around ours.
    const QStringList lines = {
        QStringLiteral("; ZOL suite settings"),
        QStringLiteral("[MISCELLANEOUS]"),
        QStringLiteral("Datapath=") + folder,
        QStringLiteral("Receipt Footer=Thank you for shopping with us!"),
        QString(),
        QStringLiteral("[PAYROLL]"),
        QStringLiteral("PayRoll Format=Kronos"),
        QStringLiteral("PayRoll Store Description=D"),
        QStringLiteral("CreateExport=Y"),
        QStringLiteral("SummarizeEmployee=N"),
        QStringLiteral("FileDelimiter=1"),
        QStringLiteral("PayRoll Export Path=") + exportFolder,
        QStringLiteral("PayRollFile="),
        QStringLiteral("Last Invoice in Export Range="),
        QString(),
        QStringLiteral("[POS]"),
        QStringLiteral("DrawerKick=Y"),
    };
    const TextFileResult written = writeTextLines(joinPath(folder, QStringLiteral("ZOL.INI")), lines);
    if (!written.ok && error)
        *error = written.error;
    return written.ok;
}

bool writeEmployeeFile(const QString& exportFolder, QString* error)
{
    // The payroll system's list: everyone but the last employee (who has left), plus a new hire.
    QStringList lines;
    const int count = static_cast<int>(std::size(kEmployees));
    // The loop stops at count - 1, so only indices 0 to 10 appear. The third column cycles 250,
    // 300, 350, 400 by i % 4, the same whole value given to each employee account. For example,
    // index 0 writes: 204510,"Alvarez, Maria",250.
    for (int i = 0; i < count - 1; ++i)
        lines << QStringLiteral("%1,\"%2, %3\",%4")
                     .arg(employeeNumber(i), QString::fromLatin1(kEmployees[i].last),
                          QString::fromLatin1(kEmployees[i].first))
                     .arg(250 + 50 * (i % 4));
    // 204599 is no employeeNumber result: 204599 - 204510 = 89 is not a multiple of 7. So this
    // person has no account in the store.
    lines << QStringLiteral("204599,\"Novak, Eva\",300");
    const TextFileResult written = writeTextLines(joinPath(exportFolder, QStringLiteral("qcemps.csv")), lines);
    if (!written.ok && error)
        *error = written.error;
    return written.ok;
}

} // namespace

// The export folder must exist before the employee file is written. state.database is used only
// after CreateSqliteStore has returned true.
bool BuildDemoStore(ProgramState& state, const QString& folder, QString* error)
{
    const QString exportFolder = joinPath(folder, QStringLiteral("export"));
    // mkpath also creates the store folder if it is missing, and succeeds when the path already
    // exists.
    if (!QDir().mkpath(exportFolder)) {
        if (error)
            *error = QStringLiteral("Cannot create %1").arg(exportFolder);
        return false;
    }
    CompanySeed company;
    company.name = QStringLiteral("Harbor Street Outfitters");
    if (!CreateSqliteStore(state, folder, QStringLiteral("ZOLDemo"), company, error))
        return false;
    if (!writeSettingsFile(folder, exportFolder, error) || !writeEmployeeFile(exportFolder, error))
        return false;
    Database& db = *state.database;
    // One transaction for the whole store: a few hundred rows, written at once.
    TransactionGuard transaction(db);

    const int employees = static_cast<int>(std::size(kEmployees));
    const int customers = static_cast<int>(std::size(kCustomers));
    // With a fixed seed, every run draws the same sequence of numbers.
    QRandomGenerator random(20261213);
    // Failures after the transaction starts report the failing step followed by the database's
    // last error text.
    auto fail = [&](const QString& what) {
        if (error)
            *error = what + QStringLiteral(": ") + db.lastError().text;
        return false;
    };
    for (int i = 0; i < employees; ++i) {
        // Employee accounts get type "E ", a random amount of 0 to 7999 cents, and a whole value
        // of 250 to 400. Customers below get "  ", no employee number, and a value of 1000.
        AccountSeed a{employeeCode(i), employeeNumber(i), QString::fromLatin1(kEmployees[i].last),
                      QString::fromLatin1(kEmployees[i].first), QStringLiteral("E "),
                      Currency::fromCents(random.bounded(0, 8000)), Currency::fromWhole(250 + 50 * (i % 4)), {}};
        if (!AddAccount(db, a))
            return fail(QStringLiteral("Cannot add employee ") + a.arCode);
    }
    for (int i = 0; i < customers; ++i) {
        AccountSeed a{customerCode(i), {}, QString::fromLatin1(kCustomers[i].last),
                      QString::fromLatin1(kCustomers[i].first), QStringLiteral("  "),
                      Currency::fromCents(random.bounded(0, 30000)), Currency::fromWhole(1000), {}};
        if (!AddAccount(db, a))
            return fail(QStringLiteral("Cannot add customer ") + a.arCode);
    }

    // About three hundred sales over the last four weeks.
    const QDate firstDay = QDate::currentDate().addDays(-28);
    int saleId = 0;
    const QStringList goods = {"Denim jacket", "Wool socks", "Rain shell", "Canvas tote", "Leather belt",
                               "Fleece vest", "Trail cap", "Linen shirt"};
    for (int day = 0; day < 28; ++day) {
        const QDate date = firstDay.addDays(day);
        // Each day has 8 to 13 sales, because bounded(6) gives 0 to 5. Over 28 days that makes 224
        // to 364 sales.
        const int salesToday = 8 + random.bounded(6);
        for (int n = 0; n < salesToday; ++n) {
            SaleSeed sale;
            sale.saleId = ++saleId;
            sale.invoice = invoiceText(saleId);
            sale.saleDate = toYmd(date);
            // Times are HHMM from 09 onward. With 10 sales, n = 5 gives hour 9 + 45/10 = 13, plus
            // a minute of 0 to 59, for example 1342. n*9/salesToday stays below 9, so the hour
            // never reaches 18.
            sale.time = static_cast<short>((9 + n * 9 / salesToday) * 100 + random.bounded(60));
            const Currency amount = Currency::fromCents(random.bounded(500, 12000));
            // kind splits sales by percent: 40 plain tender, 22 employee charge, 8 split, 6
            // payment on account, 4 layaway, 20 customer charge.
            const int kind = random.bounded(100);
            const QString item = goods[random.bounded(static_cast<int>(goods.size()))];
            sale.totalSale = amount;
            sale.items.append({QStringLiteral("SKU%1").arg(random.bounded(1000, 9999)), item, 100 + n, amount});
            if (kind < 40) {              // cash or card, no account
                // Sales without an account draw a tender type from 1 to 7; every charge to an
                // account below uses type 0.
                sale.tenders.append({static_cast<short>(random.bounded(1, 8)), amount});
            } else if (kind < 62) {       // an employee charges it to the own account
                sale.arCode = employeeCode(random.bounded(employees));
                sale.tenders.append({0, amount});
            } else if (kind < 70) {       // an employee pays part cash, the rest on account
                sale.arCode = employeeCode(random.bounded(employees));
                const Currency cash = Currency::fromCents(500);
                sale.tenders.append({1, cash});
                // amount is at least 500 cents, so the charged remainder after 5.00 cash is never
                // negative.
                sale.tenders.append({0, amount - cash});
            } else if (kind < 76) {       // an employee pays on account at the till
                sale.arCode = employeeCode(random.bounded(employees));
                sale.description = QStringLiteral("ROA");
                // A payment on account replaces the random item with a single ~ROA line for the
                // same amount.
                sale.items = {{QStringLiteral("~ROA"), QStringLiteral("Payment on account"), 2, amount}};
                sale.tenders.append({1, amount});
            } else if (kind < 80) {       // a layaway deposit
                sale.arCode = employeeCode(random.bounded(employees));
                sale.description = QStringLiteral("Layaway deposit");
                sale.tenders.append({0, amount});
            } else {                      // a customer's charge
                sale.arCode = customerCode(random.bounded(customers));
                sale.tenders.append({0, amount});
            }
            if (!AddSale(db, sale))
                return fail(QStringLiteral("Cannot add sale ") + sale.invoice);
        }
    }
    if (!transaction.commit())
        return fail(QStringLiteral("Cannot save the demo store"));
    return true;
}

int RunDemoCommand(const QStringList& arguments)
{
    if (arguments.size() != 1) {
        std::fputs("usage: zol-dbconfig demo DIR\n", stderr);
        return 64;
    }
    // A relative DIR is resolved against the current directory, so the Datapath written and the
    // messages show a full path.
    const QString folder = QDir(arguments.first()).absolutePath();
    // Only an existing ZOLDemo.sqlite stops the command; other files already in the folder do not.
    if (QFileInfo::exists(joinPath(folder, QStringLiteral("ZOLDemo.sqlite")))) {
        std::fprintf(stderr, "%s already holds a demo store; remove the folder to build a new one.\n",
                     qPrintable(folder));
        return 1;
    }
    UnattendedDialogs dialogs;
    ProgramState state(dialogs);
    QString error;
    if (!BuildDemoStore(state, folder, &error)) {
        std::fprintf(stderr, "The demo store could not be built: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("Demo store built in %s\n", qPrintable(folder));
    std::printf("  database:       %s\n", qPrintable(joinPath(folder, QStringLiteral("ZOLDemo.sqlite"))));
    std::printf("  settings file:  %s\n", qPrintable(joinPath(folder, QStringLiteral("ZOL.INI"))));
    std::printf("  employee list:  %s\n", qPrintable(joinPath(folder, QStringLiteral("export/qcemps.csv"))));
    // The per-user settings location is taken from the same ProgramState that BuildDemoStore was
    // given.
    std::printf("  per-user store: %s\n", qPrintable(state.userSettings.location(suiteApplication())));
    return 0;
}

} // namespace zol
