/*
 * Checks the data-path holder (clsDataPath) and the start-up routine DataPathOpen against real
 * temporary folders. Each fixture test gets its own per-user store, a data folder and a station
 * folder that exist, and a path that does not. ScriptedDialogs records every message and question
 * shown and answers yes/no questions from a queue filled beforehand, so each test states both its
 * answers and the exact texts it expects. Validate, Read, Save and Delete are exercised directly.
 * DataPathOpen is then driven through its stored-path, network, safe-folder and define-a-path
 * branches, and finally through an unattended run where no one can answer.
 */
#include "config/data_path.h"
#include "config/ini_services.h"
#include "platform/paths.h"
#include "platform/scripted_dialogs.h"
#include "platform/unattended_dialogs.h"
#include "shell/program_state.h"
#include "data_path_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zol;
using namespace zoltest;

namespace {

// Used by the unattended test, which builds its own store outside the fixture.
const QString kDatabase = QStringLiteral("DATABASE");

struct DataPathTest : DataPathFixture {
    void SetUp() override
    {
        DataPathFixture::SetUp();
        // A program folder owned by the test, where DataPathOpen looks for upper.alt.
        state.programFolder = root.filePath(QStringLiteral("program"));
        QDir().mkpath(state.programFolder);
        // Starting from an existing data folder makes Validate pass unless a test breaks one
        // value.
        dp.DataPath = dataFolder;
        // The local safe folder of this test, absent until a test makes it.
        store.save(suiteApplication(), QStringLiteral("FOLDERS"), QStringLiteral("SafeFolder"),
                   root.filePath(QStringLiteral("zolsafe")));
    }
};

} // namespace

// Station 7 is above the limit of 4. Validate resets it to "1" and still passes, shows nothing,
// and FieldKey names STATION as the field it changed.
TEST_F(DataPathTest, AStationBeyondTheLimitIsCorrectedNotRefused)
{
    dp.Station = QStringLiteral("7");
    dp.MaxStations = 4;
    EXPECT_TRUE(dp.Validate(false));
    EXPECT_EQ(dp.Station, QStringLiteral("1"));
    EXPECT_EQ(dp.FieldKey(), QStringLiteral("STATION"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DataPathTest, AFailureShowsWhyAndPutsEveryValueBack)
{
    dp.Station = QStringLiteral("7");
    dp.MaxStations = 4;
    dp.DataPath = missing;
    dp.Network = true;
    // Validate fails on the missing data path. The station it had reset to "1" is put back to "7"
    // along with the other values, and FieldKey points to DATAPATH.
    EXPECT_FALSE(dp.Validate(false));
    EXPECT_FALSE(dp.Valid());
    EXPECT_EQ(dp.FieldKey(), QStringLiteral("DATAPATH"));
    EXPECT_EQ(dp.Station, QStringLiteral("7"));
    EXPECT_EQ(dp.DataPath, missing);
    EXPECT_TRUE(dp.Network);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Data Path Not Found.\r\rUse the Browse method to find a valid path."));
    EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("Validation"));

    dialogs.clear();
    // Passing true silences the Validation message, while the result stays a failure.
    EXPECT_FALSE(dp.Validate(true));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DataPathTest, StationAndPrimaryFileChecks)
{
    // Each case sets up the station folder and the data-path check file, then states the field
    // blamed (empty when valid) and the message expected (empty when none is shown).
    struct Case {
        const char* name;
        bool stationPathEnabled;
        bool stationPathExists;
        const char* fileInStationPath;
        const char* checkFile;
        bool suppress;
        const char* fieldKey;   // empty: valid
        const char* message;
    };
    const Case cases[] = {
        {"station file present", true, true, "STA12.ZOL", "", false, "", ""},
        {"station file missing", true, true, "STA1.ZOL", "", false, "STATIONPATH",
         "Station 12 not in Station Path.\r\rSelect another Station or change the Station Path."},
        {"station check suppressed", true, true, "", "", true, "", ""},
        {"station path unused", false, false, "", "", false, "", ""},
        {"station path missing", true, false, "", "", true, "STATIONPATH",
         "Station Path Not Found.\r\rUse the Browse method to find a valid path."},
        {"primary file missing", false, false, "", "ZOL.DAT", false, "DATAPATH",
         "Primary Data File Not Found.\r\rThere is no 'ZOL.DAT' file in the specified data path."},
        {"primary check suppressed", false, false, "", "ZOL.DAT", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        // A case without a station folder points the station path at the missing path instead.
        const QString stationPath = c.stationPathExists ? folder.path() : missing;
        if (*c.fileInStationPath)
            touch(joinPath(folder.path(), QString::fromLatin1(c.fileInStationPath)));
        // Clearing for each case means an empty lastText shows that no dialog appeared in that
        // case.
        dialogs.clear();
        // A limit of 50 keeps station 12 as it is, so its file name is STA12.ZOL. A STA1.ZOL in
        // the folder does not count for it.
        dp.MaxStations = 50;
        dp.Station = QStringLiteral("12");
        dp.StationPath = stationPath;
        dp.StationPathEnabled = c.stationPathEnabled;
        dp.CheckFile = QString::fromLatin1(c.checkFile);
        // Suppressing skips the file checks only: when the station folder itself is missing, the
        // case still fails.
        dp.SupressFileCheck = c.suppress;
        const bool valid = dp.Validate(false);
        EXPECT_EQ(valid, *c.fieldKey == 0);
        EXPECT_EQ(dp.FieldKey(), QString::fromLatin1(c.fieldKey));
        EXPECT_EQ(dialogs.lastText(), QString::fromLatin1(c.message));
    }
}

TEST_F(DataPathTest, AMissingFolderIsCreatedOnlyWhenAllowedAndAgreed)
{
    // The question names the missing path first, separated from the text by carriage returns.
    const QString question = missing + QStringLiteral("\rData Path Does Not Exist\rDo you want to create it?");
    dp.DataPath = missing;
    dp.CreatePath = true;
    // Answering No leaves the folder uncreated and Validate failing. The question is still asked
    // even though true silences the Validation message.
    dialogs.queueYesNo(false);
    EXPECT_FALSE(dp.Validate(true));
    EXPECT_EQ(dialogs.lastText(), question);
    EXPECT_EQ(dialogs.shown().last().title, programTitle());
    EXPECT_FALSE(folderExists(missing));

    dialogs.queueYesNo(true);
    EXPECT_TRUE(dp.Validate(true));
    EXPECT_TRUE(folderExists(missing));
}

// The default data folder lies in the user's data folder off Windows, which a fresh account
// does not have: agreeing to create it makes its parents too. Any other path gets one level.
TEST_F(DataPathTest, OnlyTheDefaultDataFolderIsCreatedWithItsParents)
{
    // Two levels are missing here (missing/VD), so one-level creation cannot make it. Validate
    // fails even after Yes and leaves missing uncreated as well.
    const QString deep = joinPath(missing, QStringLiteral("VD"));
    dp.CreatePath = true;
    dp.DataPath = deep;
    dialogs.queueYesNo(true);
    EXPECT_FALSE(dp.Validate(true));
    EXPECT_FALSE(folderExists(missing));

    // Once the same path is the stored default data folder, Yes creates it along with its parent.
    ASSERT_TRUE(store.save(suiteApplication(), QStringLiteral("FOLDERS"), QStringLiteral("DefaultDataFolder"), deep));
    dialogs.queueYesNo(true);
    EXPECT_TRUE(dp.Validate(true));
    EXPECT_TRUE(folderExists(deep));
}

TEST_F(DataPathTest, ReadWithAndWithoutDefaults)
{
    // Read() without arguments takes the holder's defaults for station, data path and network.
    dp.DefaultStation = QStringLiteral("2");
    dp.DefaultDataPath = QStringLiteral("/default");
    dp.DefaultNetwork = true;
    dp.TestPath = QStringLiteral("Y");
    dp.Read();
    EXPECT_EQ(dp.Station, QStringLiteral("2"));
    EXPECT_EQ(dp.DataPath, QStringLiteral("/default"));
    EXPECT_TRUE(dp.Network);
    EXPECT_EQ(dp.TestPath, QStringLiteral("Y"));   // not read in this form

    // Read(true) ignores those defaults and clears every value, TestPath included.
    dp.Read(true);
    EXPECT_EQ(dp.Station, QString());
    EXPECT_EQ(dp.DataPath, QString());
    EXPECT_FALSE(dp.Network);
    EXPECT_EQ(dp.TestPath, QString());

    storeValue(QStringLiteral("DATAPATH"), QStringLiteral("  /srv/vd  "));
    storeValue(QStringLiteral("STATION"), QStringLiteral("3"));
    // Only "True" and "1" read as a network. "false", blanks and any other text read as no
    // network.
    for (const auto& [stored, expected] : {std::pair{"True", true}, {"false", false}, {"1", true},
                                           {"0", false}, {"  ", false}, {"garbage", false}}) {
        storeValue(QStringLiteral("NETWORK"), QString::fromLatin1(stored));
        dp.Read(true, suiteApplication());
        EXPECT_EQ(dp.Network, expected) << stored;
    }
    // The stored data path comes back with its surrounding spaces trimmed.
    EXPECT_EQ(dp.DataPath, QStringLiteral("/srv/vd"));
    // The label joins the stored station with the holder's station limit, here 4.
    EXPECT_EQ(dp.StationLabel(), QStringLiteral("Station 3 of 4"));
}

TEST_F(DataPathTest, SaveWritesTheStoreAndTheBoundSettingsFileDeleteRemoves)
{
    const QString ini = joinPath(dataFolder, QStringLiteral("ZOL.INI"));
    // The settings file bound with File_Name holds an old Datapath among other lines. Save must
    // rewrite that one value and leave the comment, the other key and the CRLF line ends as they
    // were.
    ASSERT_TRUE(writeBytes(ini, "; suite\r\n[MISCELLANEOUS]\r\nDatapath=C:\\OLD\r\nOther=1\r\n"));
    state.ini().File_Name(ini);
    dp.Network = true;
    dp.Station = QStringLiteral("5");
    dp.StationPath = stationFolder;
    dp.TestPath = QStringLiteral("Y");
    EXPECT_TRUE(dp.Save());
    EXPECT_EQ(stored(QStringLiteral("NETWORK")), QStringLiteral("True"));
    EXPECT_EQ(stored(QStringLiteral("STATION")), QStringLiteral("5"));
    EXPECT_EQ(stored(QStringLiteral("STATIONPATH")), stationFolder);
    // DATAPATH holds the folder that SetUp gave the holder.
    EXPECT_EQ(stored(QStringLiteral("DATAPATH")), dataFolder);
    EXPECT_EQ(stored(QStringLiteral("TESTDATA")), QStringLiteral("Y"));
    EXPECT_EQ(readBytes(ini), "; suite\r\n[MISCELLANEOUS]\r\nDatapath=" + dataFolder.toLocal8Bit() + "\r\nOther=1\r\n");

    // After Delete each key reads as the fixture's "<absent>" fallback, so the key is gone rather
    // than blank.
    EXPECT_TRUE(dp.Delete());
    for (const char* key : {"NETWORK", "STATION", "STATIONPATH", "DATAPATH", "TESTDATA"})
        EXPECT_EQ(stored(QString::fromLatin1(key)), QStringLiteral("<absent>")) << key;
}

TEST_F(DataPathTest, DataPathOpenRaisesSmallStationLimitsTo50)
{
    storeValue(QStringLiteral("DATAPATH"), dataFolder);
    // Requested limits of 50 or less become 50. Larger ones are kept, so 51 stays 51.
    for (const auto& [requested, expected] : {std::pair<short, int>{0, 50}, {10, 50}, {50, 50}, {51, 51}, {80, 80}}) {
        ASSERT_TRUE(DataPathOpen(state, requested));
        EXPECT_EQ(dp.MaxStations, expected) << requested;
    }
    // DataPathOpen sets the holder's label to the suite application. With a valid stored path it
    // shows nothing.
    EXPECT_EQ(dp.AppLabel, suiteApplication());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DataPathTest, DataPathOpenDropsATrailingSeparatorAndBringsUpperAlt)
{
    // The stored path ends in a separator, which DataPathOpen drops. An upper.alt in the program
    // folder also ends up in the data folder.
    storeValue(QStringLiteral("DATAPATH"), dataFolder + QDir::separator());
    touch(joinPath(state.programFolder, QStringLiteral("upper.alt")));
    ASSERT_TRUE(DataPathOpen(state, 0));
    EXPECT_EQ(dp.DataPath, dataFolder);
    EXPECT_TRUE(fileExists(joinPath(dataFolder, QStringLiteral("upper.alt"))));
}

TEST_F(DataPathTest, DataPathOpenAsksForAPathWhenTheStoredOneFails)
{
    const QString question = QStringLiteral("A path to the ZOL Data Files has not been defined\r\nDo you want to define it now?");
    storeValue(QStringLiteral("DATAPATH"), missing);
    // Answering No to "define it now?" ends the start with that single question and an empty data
    // path.
    dialogs.queueYesNo(false);
    EXPECT_FALSE(DataPathOpen(state, 0));
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_TRUE(dp.DataPath.isEmpty());

    // Yes without the window is a Cancel.
    dialogs.queueYesNo(true);
    // showDataPathWindow is not set yet, so Yes has no window to open and fails like Cancel.
    EXPECT_FALSE(DataPathOpen(state, 0));

    bool createAllowed = false;
    // The window function records whether folder creation was allowed when it ran, picks the data
    // folder and reports acceptance.
    state.showDataPathWindow = [&] {
        createAllowed = state.dataPathObject().CreatePath;
        state.dataPathObject().DataPath = dataFolder;
        return true;
    };
    dialogs.queueYesNo(true);
    EXPECT_TRUE(DataPathOpen(state, 0));
    // DataPathOpen allows folder creation before it opens the window.
    EXPECT_TRUE(createAllowed);
    EXPECT_EQ(dp.DataPath, dataFolder);
}

TEST_F(DataPathTest, DataPathOpenOnANetworkReportsTheNetworkDown)
{
    storeValue(QStringLiteral("DATAPATH"), missing);
    // On a network, a missing path is reported as the network being down, in a plain message,
    // instead of a question asking to define a path.
    storeValue(QStringLiteral("NETWORK"), QStringLiteral("True"));
    EXPECT_FALSE(DataPathOpen(state, 0));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().kind, ScriptedDialogs::Kind::Message);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("The network is currently down or is not set up properly. "
                                                 "Please contact your network administrator for help."));
    EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("Network Not Found"));
}

TEST_F(DataPathTest, DataPathOpenChecksTheNetworkOnlyWhereASafeFolderIsKept)
{
    // While the local safe folder is absent, as SetUp leaves it, no network check happens and only
    // the define-a-path question appears.
    storeValue(QStringLiteral("DATAPATH"), missing);
    dialogs.queueYesNo(false);
    EXPECT_FALSE(DataPathOpen(state, 0));
    EXPECT_EQ(dialogs.shown().size(), 1);   // only the define-a-path question

    // Once the safe folder exists, a Network Error question comes first and a second question
    // follows. Both queued answers are No.
    ASSERT_TRUE(QDir().mkpath(safeFolder(state.userSettings)));
    dialogs.clear();
    dialogs.queueYesNo(false);
    dialogs.queueYesNo(false);
    EXPECT_FALSE(DataPathOpen(state, 0));
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("Network Error"));
}

TEST(DataPathOpenUnattended, SaysWhyAndEndsWithoutWaiting)
{
    QTemporaryDir root;
    // UnattendedDialogs answers questions itself and records each shown text as a string.
    UnattendedDialogs dialogs;
    UserSettings store(root.filePath(QStringLiteral("config")));
    const QString missing = root.filePath(QStringLiteral("missing"));
    ASSERT_TRUE(store.save(suiteApplication(), kDatabase, QStringLiteral("DATAPATH"), missing));
    ProgramState state{dialogs, store};
    // The window must never be opened when no one is there to use it.
    state.showDataPathWindow = [] {
        ADD_FAILURE() << "no window in an unattended run";
        return false;
    };
    EXPECT_FALSE(DataPathOpen(state, 0));
    ASSERT_EQ(dialogs.shown().size(), 2);
    // The first text names the path in native separators and says why it failed. The define
    // question is then answered No automatically.
    EXPECT_TRUE(dialogs.shown().first().contains(QDir::toNativeSeparators(missing)));
    EXPECT_TRUE(dialogs.shown().first().endsWith(QStringLiteral("is not usable: Data Path Not Found.")));
    EXPECT_TRUE(dialogs.shown().last().endsWith(QStringLiteral("[answered No: unattended]")));
}
