/*
 * Builds one fixture store with four employees, a plain customer and several charges, then gives
 * every run its own copy of it. A copy is a copied data folder and config, plus either a new
 * PostgreSQL database made from the fixture's or a SQLite Server setting pointing at the copied
 * folder. The built program runs against a copy through XDG variables, and outcome() gathers the
 * export file, ZOL.INI, PayRoll.log, payments and balances into one comparable value. Because
 * trialDatabase follows the trial counter, outcome must read a trial before the next newTrial is
 * made.
 */
#include "db/database.h"
#include "platform/paths.h"
#include "platform/user_settings.h"
#include "support/postgres_server.h"
#include "support/program_runner.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>

// The promise the program exists for, tried the hard way: a run of the real program is
// killed, or has one of its writes fail, at every durable write it makes (each file write,
// fsync, truncation, rename and database commit); then the program is run again as the
// next night would, until a run succeeds. The store must end exactly as after one
// undisturbed run: every charge exported once, every employee posted once, no torn line,
// ZOL.INI byte for byte the same.

using namespace zol;
using namespace zol::testing;

namespace {

// Each instantiation picks the database provider and whether the settings summarize by employee,
// which also decides which export file outcome reads.
struct FaultCase {
    Provider provider;
    bool summarized;
};

// What a store looks like after its runs: what a doubled or lost deduction would change.
struct Outcome {
    QByteArray exportFile;
    QByteArray ini;
    QStringList payments;     // account | amount of each payment sale
    QStringList balances;     // account | balance
    QStringList logAccounts;  // the account lines of PayRoll.log, sorted
    int tornLines = 0;        // export lines cut short or glued to the next one
    // The defaulted comparison checks every field, so a doubled payment, a changed balance, an
    // extra log line, a torn line or one changed INI byte fails EXPECT_EQ.
    bool operator==(const Outcome&) const = default;
};

// Lets googletest print a whole Outcome when a comparison fails or when one is streamed into a
// message.
std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << "export:\n" << o.exportFile.toStdString() << "payments: " << o.payments.join(", ").toStdString()
               << "\nbalances: " << o.balances.join(", ").toStdString()
               << "\nlog accounts: " << o.logAccounts.join(", ").toStdString() << "\ntorn lines: " << o.tornLines
               << "\nZOL.INI:\n"
               << o.ini.toStdString();
}

// Copies a tree by rebuilding each entry's path under the target: from /a/data and entry
// /a/data/export/x.csv, the copy is to plus /export/x.csv. It stops with false at the first
// directory it cannot make or file QFile::copy refuses, which includes a file already present at
// the target.
bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(source, target))
            return false;
    }
    return true;
}

// baseDatabase keeps the fixture database's name for cloning and naming trials, trials counts the
// copies made, and accounts lists the employee codes picked out of PayRoll.log.
struct FaultInjectionTest : StoreFixture, ::testing::WithParamInterface<FaultCase> {
    QString baseDatabase;
    int trials = 0;
    QStringList accounts = {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"),
                            QStringLiteral("1004")};

    void SetUp() override
    {
        // The provider must be set before makeStore so the fixture store is built on it.
        provider = GetParam().provider;
        makeStore();
        QDir().mkpath(file(QStringLiteral("export")));
        const QByteArray summarized = GetParam().summarized ? "Y" : "N";
        // A comment and sections besides PAYROLL are included, so the byte comparison of ZOL.INI
        // also covers text outside the payroll section.
        writeIni("; shared by the suite\r\n[MISCELLANEOUS]\r\nReceipt Footer=Thanks!\r\n\r\n[PAYROLL]\r\n"
                 "PayRoll Format=Kronos\r\nPayRoll Store Description=D\r\nCreateExport=Y\r\nSummarizeEmployee="
                 + summarized + "\r\nFileDelimiter=1\r\nPayRoll Export Path=export\r\nPayRollFile=Payroll.csv\r\n"
                 "Last Invoice in Export Range=\r\n\r\n[POS]\r\nDrawerKick=Y\r\n");
        addEmployee("1001", "555001", "Doe", "John", 10000);
        addEmployee("1002", "555002", "Roe", "Ann", 5000);
        addEmployee("1003", "555003", "Poe", "Edgar", 0);
        addEmployee("1004", "555004", "Loe", "Lou", 2500);
        addCustomer("2001", "Shopper");
        // The runs meet two charges for one employee, a charge of two lines, and a charge on a
        // customer account that is not an employee's.
        addCharge(1, "1001", {{0, 2500}});
        addCharge(2, "1002", {{0, 1000}, {1, 500}});
        addCharge(3, "2001", {{0, 4000}});
        addPaymentOnAccount(4, "1003", 2000);
        addCharge(5, "1004", {{0, 1234}}, "", " ", 1745);
        addCharge(6, "1001", {{0, 990}});
        addCharge(7, "1003", {{0, 5050}});
        baseDatabase = db().settings().DBName;
        // The fixture's connection is closed before any trial copies the store or clones its
        // database.
        db().disconnect();
    }

    // A fresh copy of the store: its own data folder, database and per-user settings.
    QString newTrial()
    {
        // Incrementing first makes the first copy trial1, the same number trialDatabase uses.
        const QString trial = root.filePath(QStringLiteral("trial%1").arg(++trials));
        const QString data = trial + QStringLiteral("/data");
        EXPECT_TRUE(copyFolder(dataFolder, data));
        EXPECT_TRUE(copyFolder(root.filePath(QStringLiteral("config")), trial + QStringLiteral("/config")));
        UserSettings settings(trial + QStringLiteral("/config"));
        // The copied settings point at the copy's own data folder, so the program never touches
        // the fixture's.
        settings.save(suiteApplication(), QStringLiteral("DATABASE"), QStringLiteral("DATAPATH"), data);
        if (provider == Provider::Postgres) {
            const QString name = trialDatabase();
            QString why;
            // A database for this trial is created from the fixture's, and on failure why carries
            // the reason.
            EXPECT_TRUE(test::PostgresServer::shared().createDatabase(name, &why, baseDatabase)) << why.toStdString();
            settings.save(suiteApplication(), QStringLiteral("DATABASE"), QStringLiteral("DBName"), name);
        } else {
            settings.save(suiteApplication(), QStringLiteral("DATABASE"), QStringLiteral("Server"), data);
        }
        return trial;
    }

    // The database of the newest trial (named after the store's, which is unique on the server).
    QString trialDatabase() const { return baseDatabase + QStringLiteral("_trial%1").arg(trials); }

    QMap<QString, QString> environment(const QString& trial) const
    {
        // XDG_CONFIG_HOME makes the program read the settings newTrial saved, and XDG_DATA_HOME
        // keeps whatever it writes there inside the trial.
        return {{QStringLiteral("XDG_CONFIG_HOME"), trial + QStringLiteral("/config")},
                {QStringLiteral("XDG_DATA_HOME"), trial + QStringLiteral("/xdg")}};
    }

    ProcessRun exportJob(const QString& trial, QMap<QString, QString> faults = {})
    {
        QMap<QString, QString> env = environment(trial);
        env.insert(faults);
        // Any fault variable selects the zolpayroll-faulty build, and every run is given the
        // single argument E.
        return runBuiltProgram(faults.isEmpty() ? QStringLiteral("zolpayroll") : QStringLiteral("zolpayroll-faulty"),
                               {QStringLiteral("E")}, env);
    }

    Outcome outcome(const QString& trial)
    {
        Outcome o;
        const QString data = trial + QStringLiteral("/data");
        QFile exported(data + QStringLiteral("/export/") + (GetParam().summarized ? "Payroll.csv" : "Deductions.csv"));
        if (exported.open(QIODevice::ReadOnly))
            o.exportFile = exported.readAll();
        // Torn lines are counted before sorting, because sorting would change which line ends the
        // file, and the count checks that line's ending.
        o.tornLines = tornLines(o.exportFile);
        // A summarized run whose posting failed exports that employee once the next run has
        // posted him: the same lines, his later.
        if (GetParam().summarized) {
            QList<QByteArray> lines = o.exportFile.split('\n');
            std::sort(lines.begin(), lines.end());
            o.exportFile = lines.join('\n');
        }
        QFile ini(data + QStringLiteral("/ZOL.INI"));
        if (ini.open(QIODevice::ReadOnly))
            o.ini = ini.readAll();
        // Only lines whose trimmed text is exactly one of the four account codes are kept, so the
        // list shows how many times each employee was logged.
        QFile log(data + QStringLiteral("/PayRoll.log"));
        if (log.open(QIODevice::ReadOnly))
            for (const QByteArray& line : log.readAll().split('\n'))
                if (accounts.contains(QString::fromLatin1(line.trimmed())))
                    o.logAccounts << QString::fromLatin1(line.trimmed());
        o.logAccounts.sort();

        // The test's own connection is pointed at this trial's store, which for PostgreSQL is the
        // newest trial's database.
        ConnectionSettings settings = db().settings();
        if (provider == Provider::Postgres)
            settings.DBName = trialDatabase();
        else
            settings.Server = data;
        db().setSettings(settings);
        EXPECT_TRUE(db().ConnectDatabase()) << db().lastError().text.toStdString();
        o.payments = rows(QStringLiteral("SELECT h.ARCode, ") + money(QStringLiteral("i.LineTotal"))
                          + QStringLiteral(" FROM SALESHEAD1 h JOIN SALESITEM1 i ON i.SaleID = h.SALEID AND i.LineNum = 1 "
                                           "WHERE h.Description = 'PAYROL' ORDER BY h.ARCode, h.SALEID"));
        o.balances = rows(QStringLiteral("SELECT ARCode, ") + money(QStringLiteral("BALANCE"))
                          + QStringLiteral(" FROM Names ORDER BY ARCode"));
        db().disconnect();
        return o;
    }

    // Lines of the export file that are not whole: cut short, or glued to the next one.
    static int tornLines(const QByteArray& bytes)
    {
        // A non-empty file that does not end in CRLF adds one for its last line, and each
        // non-empty piece between newlines must end in its only CR. For example, a\r\nb counts 2
        // (no final CRLF, and b has no CR), and a\rb\r\n counts 1 (two CRs in one piece).
        int torn = bytes.isEmpty() || bytes.endsWith("\r\n") ? 0 : 1;
        for (const QByteArray& line : bytes.split('\n'))
            if (!line.isEmpty() && (!line.endsWith('\r') || line.count('\r') != 1))
                ++torn;
        return torn;
    }
};

} // namespace

TEST_P(FaultInjectionTest, EveryWritePointKilledOrFailedEndsAsOneUndisturbedRun)
{
    // The undisturbed run.
    const QString reference = newTrial();
    // The reference run must succeed, post four payments and leave no torn line, or there is
    // nothing sound to compare the faulty runs to.
    const ProcessRun clean = exportJob(reference);
    ASSERT_EQ(clean.status, 0) << clean.err.toStdString() << clean.out.toStdString();
    const Outcome expected = outcome(reference);
    ASSERT_EQ(expected.payments.size(), 4) << expected;
    ASSERT_EQ(expected.tornLines, 0) << expected;

    // The write points of a run, counted by the driver on a run it does not disturb.
    const QString counted = newTrial();
    const QString tracePath = root.filePath(QStringLiteral("trace.txt"));
    // ZOL_FAULT_TRACE makes the faulty build list one write point per line in the trace file, and
    // this run's outcome must still match the reference.
    const ProcessRun traced = exportJob(counted, {{QStringLiteral("ZOL_FAULT_TRACE"), tracePath}});
    ASSERT_EQ(traced.status, 0) << traced.err.toStdString();
    EXPECT_EQ(outcome(counted), expected);
    QFile trace(tracePath);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QStringList points = QString::fromLatin1(trace.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(points.size(), 10);

    int injected = 0, doubled = 0, lost = 0, torn = 0, unfinished = 0;
    // ZOL_FAULT_AT counts write points from 1, so point at is named by points[at - 1].
    for (int at = 1; at <= points.size(); ++at) {
        // Each point is tried with each of the three actions, every time on a fresh copy of the
        // store.
        for (const char* action : {"kill", "eio", "full"}) {
            const QString trial = newTrial();
            const ProcessRun faulty = exportJob(trial, {{QStringLiteral("ZOL_FAULT_AT"), QString::number(at)},
                                                        {QStringLiteral("ZOL_FAULT_ACTION"), QString::fromLatin1(action)}});
            ++injected;
            const std::string where = points[at - 1].toStdString() + " / " + action;
            // A run that did not do all it should says so.
            if (faulty.status == 0)
                EXPECT_EQ(outcome(trial), expected) << where << " reported success";

            // The next nights, with the disk freed and nobody killing anything.
            ProcessRun next;
            // Up to three plain runs follow, stopping at the first that exits 0.
            for (int night = 0; night < 3 && next.status != 0; ++night)
                next = exportJob(trial);
            if (next.status != 0) {
                ++unfinished;
                ADD_FAILURE() << where << ": no later run succeeded: " << next.err.toStdString();
                continue;
            }
            const Outcome got = outcome(trial);
            // Each comparison is a bool added as 0 or 1. More payments or a longer export counts
            // as doubled, fewer or shorter counts as lost, and one trial can add to both.
            doubled += got.payments.size() > expected.payments.size() || got.exportFile.size() > expected.exportFile.size();
            lost += got.payments.size() < expected.payments.size() || got.exportFile.size() < expected.exportFile.size();
            torn += got.tornLines > 0;
            EXPECT_EQ(got, expected) << where << "\nfaulty run: " << faulty.err.toStdString();
        }
    }
    std::printf("write points: %lld, faults injected: %d, doubled: %d, lost: %d, torn: %d, unfinished: %d\n",
                static_cast<long long>(points.size()), injected, doubled, lost, torn, unfinished);
    EXPECT_EQ(doubled + lost + torn + unfinished, 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultInjectionTest,
                         ::testing::Values(FaultCase{Provider::Sqlite, false}, FaultCase{Provider::Sqlite, true},
                                           FaultCase{Provider::Postgres, false}, FaultCase{Provider::Postgres, true}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.provider == Provider::Postgres ? "PostgreSQL" : "SQLite")
                                 + (info.param.summarized ? "Summarized" : "Detailed");
                         });

namespace {

// The QProcess is held by pointer because a QObject cannot be copied or moved into the array;
// result is filled in only after the process ends.
struct Started {
    std::unique_ptr<QProcess> process;
    ProcessRun result;
};

} // namespace

// Two runs started at the same moment once deducted everything twice.
TEST_P(FaultInjectionTest, TwoRunsStartedTogetherDeductOnce)
{
    const QString reference = newTrial();
    ASSERT_EQ(exportJob(reference).status, 0);
    const Outcome expected = outcome(reference);

    // When waiting, both runs are expected to succeed; with LockWaitSeconds 0, a run that loses is
    // expected to exit 1 with a message. Each mode is tried four times because which run wins
    // depends on timing.
    for (const bool waitForTheOther : {true, false}) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            const QString trial = newTrial();
            if (!waitForTheOther)
                UserSettings(trial + QStringLiteral("/config"))
                    .save(suiteApplication(), QStringLiteral("PAYROLL"), QStringLiteral("LockWaitSeconds"), QStringLiteral("0"));
            Started runs[2];
            for (Started& run : runs) {
                run.process = std::make_unique<QProcess>();
                // DISPLAY is removed and standard input is the null device, so the runs get no X
                // display and read end-of-file from input.
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.remove(QStringLiteral("DISPLAY"));
                const QMap<QString, QString> ours = environment(trial);
                for (auto it = ours.begin(); it != ours.end(); ++it)
                    env.insert(it.key(), it.value());
                run.process->setProcessEnvironment(env);
                run.process->setStandardInputFile(QProcess::nullDevice());
            }
            // Both runs are started before either is waited on, so they overlap.
            for (Started& run : runs)
                run.process->start(QStringLiteral(ZOL_BINARY_DIR) + QStringLiteral("/zolpayroll"), {QStringLiteral("E")});
            for (Started& run : runs) {
                ASSERT_TRUE(run.process->waitForFinished(120000));
                run.result = {run.process->exitCode(), QString::fromLocal8Bit(run.process->readAllStandardOutput()),
                              QString::fromLocal8Bit(run.process->readAllStandardError())};
            }
            int succeeded = 0;
            for (const Started& run : runs) {
                if (run.result.status == 0) {
                    ++succeeded;
                    continue;
                }
                // The one that lost says why, and changed nothing.
                EXPECT_FALSE(waitForTheOther) << run.result.err.toStdString();
                EXPECT_EQ(run.result.status, 1);
                EXPECT_TRUE(run.result.err.contains(QStringLiteral("Another payroll export or import is running")))
                    << run.result.err.toStdString();
            }
            EXPECT_GE(succeeded, 1);
            // Whichever run won, the copy must end as it does after a single undisturbed run.
            EXPECT_EQ(outcome(trial), expected) << (waitForTheOther ? "waiting" : "not waiting");
        }
    }
}
