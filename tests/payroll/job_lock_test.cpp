/*
 * Checks that PayrollJobLock lets only one payroll job hold the lock at a time and tells the
 * refused caller which process holds it. It also checks that an employee import refused for that
 * reason leaves Names untouched, and that jobLockWaitSeconds reads its wait from the per-user
 * settings, falling back to 60.
 */
#include "payroll/employee_import.h"
#include "payroll/job_lock.h"
#include "support/store_fixture.h"

#include <QFile>

using namespace zol;
using namespace zol::testing;

namespace {

struct JobLockTest : StoreFixture {
    void SetUp() override
    {
        makeStore();
        // Nobody waits in these tests.
        state.userSettings.save(suiteApplication(), QStringLiteral("PAYROLL"), QStringLiteral("LockWaitSeconds"),
                                QStringLiteral("0"));
    }
};

} // namespace

TEST_F(JobLockTest, ASecondJobIsRefusedUntilTheFirstLetsGo)
{
    QString error;
    // The wait passed here is the 0 saved in SetUp, so the second call fails at once instead of
    // blocking the test.
    auto first = PayrollJobLock::acquire(dataFolder, db(), jobLockWaitSeconds(state.userSettings), error);
    ASSERT_TRUE(first) << error.toStdString();
    auto second = PayrollJobLock::acquire(dataFolder, db(), jobLockWaitSeconds(state.userSettings), error);
    EXPECT_FALSE(second);
    EXPECT_TRUE(error.contains(QStringLiteral("Another payroll export or import is running"))) << error.toStdString();
    // Who holds it, for the administrator.
    EXPECT_TRUE(error.contains(QStringLiteral("process "))) << error.toStdString();
    // Dropping the handle through reset frees the lock, so a fresh acquire with no wait then
    // succeeds.
    first.reset();
    EXPECT_TRUE(PayrollJobLock::acquire(dataFolder, db(), 0, error)) << error.toStdString();
}

TEST_F(JobLockTest, AnImportWhileAnExportRunsChangesNothing)
{
    addEmployee("1001", "555001", "Doe", "John");
    QFile csv(file(QStringLiteral("qcemps.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("555002,\"Roe, Ann\",250\r\n");
    csv.close();
    QString error;
    const auto exportRunning = PayrollJobLock::acquire(dataFolder, db(), 0, error);
    ASSERT_TRUE(exportRunning) << error.toStdString();

    const ImportSummary summary = ImportEmployees(state, file(QStringLiteral("qcemps.csv")));
    EXPECT_FALSE(summary.ok);
    EXPECT_TRUE(summary.error.contains(QStringLiteral("Another payroll export or import is running")));
    // Names still holds only 1001 with an empty DELETEFLAG: the refused import neither added
    // 555002 nor marked the existing employee.
    EXPECT_EQ(rows(QStringLiteral("SELECT ARCode, DELETEFLAG FROM Names ORDER BY ARCode")), QStringList{"1001|"});
}

TEST(JobLockWait, ComesFromThePerUserStoreWithASaneDefault)
{
    QTemporaryDir dir;
    UserSettings settings(dir.path());
    EXPECT_EQ(jobLockWaitSeconds(settings), 60);
    // Zero and positive numbers are taken as stored; a negative or non-numeric value falls back to
    // 60, the same as having nothing stored.
    for (const auto& [stored, seconds] : {std::pair{"5", 5}, {"0", 0}, {"-3", 60}, {"soon", 60}}) {
        settings.save(suiteApplication(), QStringLiteral("PAYROLL"), QStringLiteral("LockWaitSeconds"), QString::fromLatin1(stored));
        EXPECT_EQ(jobLockWaitSeconds(settings), seconds) << stored;
    }
}
