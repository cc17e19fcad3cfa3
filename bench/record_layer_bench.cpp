// How the record layer and the deduction run compare with plain SQL on the same SQLite store.
// Run with bench/run.sh; never part of the tests.
#include "db/database.h"
#include "db/record_ops.h"
#include "payroll/deduction_gathering.h"
#include "platform/unattended_dialogs.h"
#include "shell/program_state.h"
#include "tables/names_table.h"
#include "tables/store_seed.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Account codes run from 10000 to 10000 + kAccounts - 1; the key formulas below and the seeding
// both rely on this range.
constexpr int kAccounts = 2000;
constexpr int kSales = 10000;

// One store for every benchmark: 2,000 accounts (a quarter of them employees) and 10,000
// sales, half of them charged to an account.
struct BenchStore {
    QTemporaryDir root;
    zol::UnattendedDialogs dialogs;
    // Members are built in declaration order, so root and dialogs must stay above state: state
    // takes a path inside root and a reference to dialogs.
    zol::ProgramState state{dialogs, zol::UserSettings(root.filePath(QStringLiteral("config")))};

    BenchStore()
    {
        QString error;
        // A store that cannot be created ends the process through qFatal, since no benchmark can
        // run without it.
        if (!zol::CreateSqliteStore(state, root.filePath(QStringLiteral("data")), QStringLiteral("bench"), {}, &error))
            qFatal("%s", qPrintable(error));
        zol::Database& db = *state.database;
        // All seeding runs in one transaction, committed at the end of the constructor.
        zol::TransactionGuard transaction(db);
        for (int i = 0; i < kAccounts; ++i) {
            // Account i gets code 10000 + i and number 500000 + i; every fourth account (i = 0, 4,
            // 8, ...) gets MAIL "E ", which PlainJoinGather's n.MAIL = 'E ' test selects, so 500
            // of the 2,000 are employees.
            zol::AccountSeed a{QString::number(10000 + i), QString::number(500000 + i), QStringLiteral("Last"),
                               QStringLiteral("First"), i % 4 == 0 ? QStringLiteral("E ") : QStringLiteral("  "),
                               zol::Currency::fromWhole(100), zol::Currency::fromWhole(500), {}};
            zol::AddAccount(db, a);
        }
        // The fixed seed gives every run the same amounts and account choices, so timings compare
        // across runs.
        QRandomGenerator random(7);
        for (int s = 1; s <= kSales; ++s) {
            zol::SaleSeed sale;
            sale.saleId = s;
            // Invoices are zero-padded to seven digits, e.g. sale 42 becomes "0000042", so their
            // text order matches their numeric order.
            sale.invoice = QStringLiteral("%1").arg(s, 7, 10, QLatin1Char('0'));
            sale.saleDate = QStringLiteral("20261201");
            sale.time = 1200;
            // bounded excludes its upper limit, so amounts run from 100 to 9,999 cents.
            const zol::Currency amount = zol::Currency::fromCents(random.bounded(100, 10000));
            sale.totalSale = amount;
            // Only even sales are charged, each to a random existing account; odd sales keep an
            // empty ARCode.
            if (s % 2 == 0)
                sale.arCode = QString::number(10000 + random.bounded(kAccounts));
            // A single tender carries the whole amount: type 0 on charged sales, 1 on the others.
            sale.tenders.append({static_cast<short>(s % 2 == 0 ? 0 : 1), amount});
            sale.items.append({QStringLiteral("SKU"), QStringLiteral("Goods"), 100, amount});
            zol::AddSale(db, sale);
        }
        transaction.commit();
    }
};

// The store is built on the first call, which each benchmark makes before its timed loop, so
// seeding is never timed and all benchmarks share one store.
BenchStore& store()
{
    static BenchStore instance;
    return instance;
}

// Each iteration puts an account code into the Names record buffer and runs RecordOp with
// op::Equal against it; DoNotOptimize keeps the result from being discarded.
void RecordOpKeyedRead(benchmark::State& run)
{
    zol::Database& db = *store().state.database;
    zol::RecordBuffer& names = db.buffer(zol::table::Names);
    int i = 0;
    for (auto _ : run) {
        // Stepping by 7919 modulo kAccounts scatters the keys: i = 1 gives 7919 % 2000 = 1919,
        // code "11919"; i = 2 gives 1838, code "11838". Every key names a seeded account.
        names.setText(zol::names_column::ARCode, QString::number(10000 + (i++ * 7919) % kAccounts));
        benchmark::DoNotOptimize(zol::RecordOp(db, zol::table::Names, zol::op::Equal, 1));
    }
}
BENCHMARK(RecordOpKeyedRead);

// The same read as plain SQL: one prepared statement, every column read.
void PlainPreparedRead(benchmark::State& run)
{
    zol::Database& db = *store().state.database;
    QSqlQuery query(db.connection());
    // The statement is prepared once, outside the loop, so only bind, execute and reading are
    // timed.
    query.prepare(QStringLiteral("SELECT * FROM Names WHERE ARCode = ? LIMIT 1"));
    int i = 0;
    for (auto _ : run) {
        query.bindValue(0, QString::number(10000 + (i++ * 7919) % kAccounts));
        query.exec();
        if (query.next()) {
            const QSqlRecord record = query.record();
            // Every column is read so the work matches filling a whole record, not just finding
            // the row.
            for (int c = 0; c < record.count(); ++c)
                benchmark::DoNotOptimize(query.value(c));
        }
    }
}
BENCHMARK(PlainPreparedRead);

// Gathering every employee charge of the store (the read side of a run; nothing is posted).
void GatherDeductions(benchmark::State& run)
{
    zol::ProgramState& state = store().state;
    // An empty last invoice matches the empty lower bound PlainJoinGather binds for Invoice > ?.
    state.payroll.lastInvoice.clear();
    for (auto _ : run) {
        const zol::GatheredDeductions gathered = zol::GatherStoreDeductions(state);
        benchmark::DoNotOptimize(gathered.deductions.size());
    }
    // The counter comes from one extra call after the loop, so it is not timed.
    run.counters["deductions"] = static_cast<double>(zol::GatherStoreDeductions(state).deductions.size());
}
BENCHMARK(GatherDeductions)->Unit(benchmark::kMillisecond);

// The same selection and account test as one plain SQL join.
void PlainJoinGather(benchmark::State& run)
{
    zol::Database& db = *store().state.database;
    QSqlQuery query(db.connection());
    query.prepare(QStringLiteral("SELECT h.*, n.BUSINESS FROM SALESHEAD1 h JOIN Names n ON n.ARCode = h.ARCode "
                                 "WHERE h.Invoice > ? AND h.Status = ' ' AND n.MAIL = 'E ' ORDER BY h.SALEID"));
    for (auto _ : run) {
        // The empty string is bound as the lower invoice bound; every seeded invoice, being seven
        // digits, compares greater.
        query.bindValue(0, QStringLiteral(""));
        query.exec();
        int rows = 0;
        // Rows are only counted here, not read column by column as in PlainPreparedRead.
        while (query.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(PlainJoinGather)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object exists so Qt sees it when it starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    // Removes the benchmark library's own flags from argc and argv before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
