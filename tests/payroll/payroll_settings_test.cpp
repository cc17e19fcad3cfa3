/*
 * Exercises ReadPayrollSettings and SavePayrollSettings against a ZOL.INI in a temporary data
 * folder, with scripted dialogs capturing every message shown. Reading fills state.payroll from
 * the [PAYROLL] section and falls back to defaults when the section or the file is missing. It
 * prompts for configuration when the format is empty. Saving rewrites only its own keys and keeps
 * every other byte of the file. A missing or read-only file is reported with the same opening
 * message, and a relative export path is resolved against the data folder but saved as written.
 */
#include "platform/paths.h"
#include "platform/scripted_dialogs.h"
#include "payroll/payroll_settings.h"
#include "shell/program_state.h"
#include "support/fixture_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zol;
using namespace zoltest;

namespace {

// Several cases share this message; the read-only case only checks that the message starts with
// it, since more text follows there.
const QString kUnableToOpen = QStringLiteral("Unable to open ZOL Settings File, ZOL.INI.");

struct PayrollSettingsTest : ::testing::Test {
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    // state is built on the scripted dialogs and on a per-user settings store under root/config,
    // kept apart from ZOL.INI.
    ProgramState state{dialogs, UserSettings(root.filePath(QStringLiteral("config")))};
    QString ini = root.filePath(QStringLiteral("ZOL.INI"));

    // Pointing dataPath at the temporary root makes ZOL.INI be looked for there, and it is also
    // the value a defaulted export path takes.
    void SetUp() override { state.dataPath = root.path(); }
    void useFile(const QByteArray& bytes) { ASSERT_TRUE(writeBytes(ini, bytes)); }
};

} // namespace

TEST_F(PayrollSettingsTest, WithoutAPayrollSectionEverySettingHasItsDefault)
{
    useFile("[MISCELLANEOUS]\r\nDatapath=C:\\VD\r\n");
    state.payroll.summarizeEmployee = true;   // left from before: reading starts afresh
    EXPECT_TRUE(ReadPayrollSettings(state));
    const PayrollSettings& p = state.payroll;
    EXPECT_EQ(p.format, QStringLiteral("Kronos"));
    // With no export path key, the export path defaults to the data folder itself.
    EXPECT_EQ(p.exportPath, state.dataPath);
    EXPECT_FALSE(p.summarizeEmployee);
    EXPECT_FALSE(p.createExport);
    EXPECT_TRUE(p.lastInvoice.isEmpty());
    EXPECT_TRUE(p.fileDelimiter.isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PayrollSettingsTest, ReadsTheSectionSwitchesOnlyOnCapitalY)
{
    ASSERT_TRUE(copyFixture(QStringLiteral("ini/payroll.ini"), ini));
    EXPECT_TRUE(ReadPayrollSettings(state));
    const PayrollSettings& p = state.payroll;
    EXPECT_EQ(p.lastInvoice, QStringLiteral("0000100"));
    EXPECT_EQ(p.format, QStringLiteral("CRS"));
    EXPECT_EQ(p.storeDescription, QStringLiteral("Staff Purchase"));
    EXPECT_EQ(p.fileDelimiter, QStringLiteral("1"));
    EXPECT_FALSE(p.summarizeEmployee);   // stored as "y"
    EXPECT_TRUE(p.createExport);         // stored as "Y"
    EXPECT_EQ(p.exportPath, state.dataPath);
    EXPECT_EQ(p.payrollFile, QStringLiteral("deduct"));
}

TEST_F(PayrollSettingsTest, AnEmptyPayrollFormatAsksForConfigurationAndGoesOn)
{
    useFile("[PAYROLL]\r\nPayRoll Format=\r\nPayRoll Export Path=/exports\r\n");
    EXPECT_TRUE(ReadPayrollSettings(state));
    EXPECT_TRUE(state.payroll.format.isEmpty());
    EXPECT_EQ(state.payroll.exportPath, QStringLiteral("/exports"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Please select PayRoll Type in Configuration"));
    // The format prompt carries no title, unlike the message for an unusable file, which is titled
    // Error.
    EXPECT_TRUE(dialogs.shown().first().title.isEmpty());
}

TEST_F(PayrollSettingsTest, AnUnusableSettingsFileIsReportedAndDefaultsKept)
{
    // A data folder that does not exist makes ZOL.INI unopenable, yet reading still returns true
    // and keeps every default.
    state.dataPath = root.filePath(QStringLiteral("missing"));
    EXPECT_TRUE(ReadPayrollSettings(state));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.lastText(), kUnableToOpen);
    EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("Error"));
    EXPECT_EQ(state.payroll.exportPath, state.dataPath);

    dialogs.clear();
    // Saving to the same missing folder fails and shows that message a second time.
    EXPECT_FALSE(SavePayrollSettings(state));
    EXPECT_EQ(dialogs.texts(), QStringList{kUnableToOpen});
}

TEST_F(PayrollSettingsTest, SavingWritesItsOwnKeysAndKeepsEveryOtherByte)
{
    ASSERT_TRUE(copyFixture(QStringLiteral("ini/payroll.ini"), ini));
    const QByteArray original = readBytes(ini);
    ASSERT_TRUE(ReadPayrollSettings(state));
    state.payroll.lastInvoice = QStringLiteral("0000250");
    state.payroll.format = QStringLiteral("KC");                  // never written
    state.payroll.storeDescription = QStringLiteral("changed");   // never written
    EXPECT_TRUE(SavePayrollSettings(state));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Only three changes are expected. The invoice range takes the new value. SummarizeEmployee is
    // written as N, because the lowercase y was read as false. A PayRoll Export Path line holding
    // the data folder is added right after PayRollFile. Format and store description stay as they
    // were.
    QByteArray expected = original;
    expected.replace("Range=0000100\r\n", "Range=0000250\r\n");
    expected.replace("SummarizeEmployee=y\r\n", "SummarizeEmployee=N\r\n");
    expected.replace("PayRollFile=deduct\r\n",
                     "PayRollFile=deduct\r\nPayRoll Export Path=" + state.dataPath.toLocal8Bit() + "\r\n");
    EXPECT_EQ(readBytes(ini), expected);
}

TEST_F(PayrollSettingsTest, AReadOnlySettingsFileReadsButDoesNotSave)
{
    ASSERT_TRUE(copyFixture(QStringLiteral("ini/payroll.ini"), ini));
    const QByteArray original = readBytes(ini);
    // Read permission only, for owner, group and others: reading works, but saving cannot write
    // the file.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(ReadPayrollSettings(state));
    EXPECT_EQ(state.payroll.lastInvoice, QStringLiteral("0000100"));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    state.payroll.lastInvoice = QStringLiteral("0000250");
    EXPECT_FALSE(SavePayrollSettings(state));
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(kUnableToOpen)) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("read-only"))) << dialogs.lastText().toStdString();
    EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("Error"));
    EXPECT_EQ(readBytes(ini), original);
}

// A relative export folder was once taken from the working folder of whoever started the
// job, so a scheduled run wrote its file somewhere nobody looked.
TEST_F(PayrollSettingsTest, ARelativeExportPathStartsAtTheDataFolder)
{
    useFile("[PAYROLL]\r\nPayRoll Export Path=export\r\n");
    ASSERT_TRUE(ReadPayrollSettings(state));
    EXPECT_EQ(state.payroll.exportFolder(), root.filePath(QStringLiteral("export")));
    useFile("[PAYROLL]\r\nPayRoll Export Path=/srv/payroll\r\n");
    ASSERT_TRUE(ReadPayrollSettings(state));
    EXPECT_EQ(state.payroll.exportFolder(), QStringLiteral("/srv/payroll"));
    // Saved as it was given.
    ASSERT_TRUE(SavePayrollSettings(state));
    EXPECT_TRUE(readBytes(ini).contains("PayRoll Export Path=/srv/payroll\r\n"));
}
