/*
 * Drives the Set Data Path window (frmSM_DATAPATH2) through its widgets over the DataPathFixture
 * folders. Each window is built from the fixture's ConfigContext, so it loads from and saves to
 * the shared holder dp and the per-user store. Accept validates through the holder: it either
 * saves and closes, or shows why it refused and focuses the box to mend. Cancel leaves both the
 * holder and the store untouched. Browsing opens frmSMFILE_PATH, which WhenShown operates as it
 * appears, and the last tests install the window as DataPathOpen's define-a-path step.
 */
#include "config/ui/frm_sm_datapath2.h"
#include "config/ui/frm_smfile_path.h"
#include "platform/paths.h"
#include "data_path_fixture.h"
#include "support/when_shown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace zol;
using zoltest::WhenShown;

namespace {

// Section of the per-user store that holds the five data-path keys.
const QString kDatabase = QStringLiteral("DATABASE");

struct DataPathWindowTest : zoltest::DataPathFixture {
    // Under folders that do not exist yet, as the user's data folder of a fresh account.
    QString defaultFolder = QDir::toNativeSeparators(root.filePath(QStringLiteral("share/zol/VD")));

    void SetUp() override
    {
        DataPathFixture::SetUp();
        // The default folder is stored here, where both the window and DataPathOpen read it, but
        // it is not created.
        store.save(suiteApplication(), QStringLiteral("FOLDERS"), QStringLiteral("DefaultDataFolder"), defaultFolder);
        // A limit of 4 gives the station list four entries, "1" to "4".
        dp.MaxStations = 4;
    }

    // Checks presence, not value, so a key saved even as blank counts as stored.
    bool nothingStored() const
    {
        for (const char* key : {"NETWORK", "STATION", "STATIONPATH", "DATAPATH", "TESTDATA"})
            if (store.contains(suiteApplication(), kDatabase, QString::fromLatin1(key)))
                return false;
        return true;
    }
};

TEST_F(DataPathWindowTest, ShowsEveryControlWithItsTextsAndTips)
{
    frmSM_DATAPATH2 window(state);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Set Data Path"));
    EXPECT_EQ(window.fraDataPath->title(), QStringLiteral("Select Data Path"));
    EXPECT_EQ(window.txtEdit[0]->toolTip(), QStringLiteral("Location of Data Files (*.ZOL)"));
    EXPECT_EQ(window.txtEdit[1]->toolTip(), QStringLiteral("Location of Station File (STA##.ZOL)"));
    EXPECT_EQ(window.chkNetwork->text(), QStringLiteral("Network"));
    EXPECT_EQ(window.lblNetworkNote->text(),
              QStringLiteral("( If your data is to be kept on a networked computer, check Network. )"));
    EXPECT_EQ(window.cboEdit->toolTip(), QStringLiteral("Select WorkStation's Number"));
    EXPECT_EQ(window.CkTest->text(), QStringLiteral("Flag as Training Data"));
    for (QPushButton* browse : {window.cmdBrowse, window.cmdBrowsePath}) {
        EXPECT_EQ(browse->text(), QStringLiteral("F2 Browse"));
        EXPECT_EQ(browse->toolTip(), QStringLiteral("Look for Folder with Files for Path"));
    }
    EXPECT_EQ(window.cmdHelp->text(), QStringLiteral("F1 Help"));
    EXPECT_EQ(window.cmdHelp->toolTip(), QStringLiteral("Show Help"));
    EXPECT_EQ(window.CmdOKCancel[0]->text(), QStringLiteral("F10 Accept"));
    EXPECT_EQ(window.CmdOKCancel[0]->toolTip(), QStringLiteral("Save and Close"));
    EXPECT_EQ(window.CmdOKCancel[1]->text(), QStringLiteral("Esc Cancel"));
    EXPECT_EQ(window.CmdOKCancel[1]->toolTip(), QStringLiteral("Discard and Close"));
    // The plain labels have no members of their own, so their texts are gathered from every QLabel
    // child.
    const QStringList labels = [&] {
        QStringList texts;
        for (const QLabel* label : window.findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }();
    for (const char* label : {"Data Path", "Station Number", "Import/Export Path"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(label))) << label;
    EXPECT_EQ(window.cmdBrowse->font().family(), QStringLiteral("Arial"));
    // The buttons carry a true styledButton property as well as the Arial font.
    EXPECT_TRUE(window.cmdBrowse->property("styledButton").toBool());
    EXPECT_TRUE(window.CmdOKCancel[0]->property("styledButton").toBool());
}

TEST_F(DataPathWindowTest, LoadsTheHoldersValues)
{
    const struct {
        const char* name;
        const char* dataPath;   // empty: none set
        bool network;
        const char* station;
        const char* testPath;
        const char* shownStation;
        bool shownNetwork;
        bool training;
    } cases[] = {
        {"stored values", "data", true, "3", "Y", "3", true, true},
        {"station above the list shows the last", "data", false, "7", "", "4", false, false},
        {"no station number shows the first", "data", false, "", "N", "1", false, false},
        {"no data path: the default folder, network unticked", "", true, "2", "", "2", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's data path text only says whether to set one. The path set is always the
        // fixture's data folder.
        dp.DataPath = *c.dataPath ? dataFolder : QString();
        dp.StationPath = stationFolder;
        dp.Network = c.network;
        dp.Station = QString::fromLatin1(c.station);
        dp.TestPath = QString::fromLatin1(c.testPath);
        frmSM_DATAPATH2 window(state);
        // With no data path both boxes show the stored default folder, ignoring the station path
        // set on the holder.
        EXPECT_EQ(window.txtEdit[0]->text(), *c.dataPath ? dataFolder : defaultFolder);
        EXPECT_EQ(window.txtEdit[1]->text(), *c.dataPath ? stationFolder : defaultFolder);
        // Station 7 is past the four entries and shows the last, "4". An empty station shows "1".
        EXPECT_EQ(window.cboEdit->currentText(), QString::fromLatin1(c.shownStation));
        EXPECT_EQ(window.cboEdit->count(), 4);
        // With no data path the network box stays unticked even when the holder says network.
        // TestPath "Y" ticks training and "N" does not.
        EXPECT_EQ(window.chkNetwork->isChecked(), c.shownNetwork);
        EXPECT_EQ(window.CkTest->isChecked(), c.training);
    }
}

TEST_F(DataPathWindowTest, WhatTheHolderUsesDecidesWhatCanBeEdited)
{
    for (bool used : {false, true}) {
        SCOPED_TRACE(used);
        // Both flags change together, so this checks the three station controls as a group rather
        // than which flag governs each.
        dp.StationPathEnabled = used;
        dp.StationNumberEnabled = used;
        frmSM_DATAPATH2 window(state);
        EXPECT_TRUE(window.txtEdit[0]->isEnabled()) << "the data path can always be typed";
        EXPECT_FALSE(window.txtEdit[0]->isReadOnly());
        EXPECT_TRUE(window.cmdBrowse->isEnabled()) << "and browsed for";
        EXPECT_EQ(window.txtEdit[1]->isEnabled(), used);
        EXPECT_EQ(window.cmdBrowsePath->isEnabled(), used);
        EXPECT_EQ(window.cboEdit->isEnabled(), used);
    }
}

TEST_F(DataPathWindowTest, AcceptSavesTheValuesAndSetsTheProgramsDataPath)
{
    dp.StationPathEnabled = true;
    dp.StationNumberEnabled = true;
    // The station file check is suppressed, so the station folder needs no STA3.ZOL.
    dp.SupressFileCheck = true;
    frmSM_DATAPATH2 window(state);
    window.show();
    // The trailing separator is typed on purpose: it is stored as typed but dropped from the
    // program's data path.
    window.txtEdit[0]->setText(dataFolder + QDir::separator());
    window.txtEdit[1]->setText(stationFolder);
    window.chkNetwork->setChecked(true);
    // Index 2 of the list "1" to "4" is station 3.
    window.cboEdit->setCurrentIndex(2);

    // F10 pressed in a text box reaches the window's Accept.
    QTest::keyClick(window.txtEdit[0], Qt::Key_F10);

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(stored("DATAPATH"), dataFolder + QDir::separator());
    EXPECT_EQ(stored("STATIONPATH"), stationFolder);
    EXPECT_EQ(stored("STATION"), QStringLiteral("3"));
    EXPECT_EQ(stored("NETWORK"), QStringLiteral("True"));
    // Training is unticked, so TESTDATA is saved as empty rather than left out.
    EXPECT_EQ(stored("TESTDATA"), QString());
    EXPECT_EQ(state.dataPath, dataFolder) << "the program's data path has no trailing separator";
    EXPECT_FALSE(dp.Cancelled);
}

TEST_F(DataPathWindowTest, TheTrainingFlagAndAnEmptyStationPath)
{
    const struct {
        bool training;
        const char* stationPath;   // "data" or "station" or empty
        const char* testData;
        const char* storedStationPath;
    } cases[] = {
        {true, "", "Y", "data"},
        {false, "", "", "data"},
        {true, "station", "Y", "station"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.training);
        frmSM_DATAPATH2 window(state);
        window.txtEdit[0]->setText(dataFolder);
        // An empty station path box is saved as the data path.
        window.txtEdit[1]->setText(*c.stationPath == 0 ? QString()
                                   : QLatin1String(c.stationPath) == QLatin1String("data") ? dataFolder
                                                                                          : stationFolder);
        window.CkTest->setChecked(c.training);
        // Calling the Accept handler directly works without showing the window.
        window.CmdOKCancel_Click(0);
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(stored("TESTDATA"), QString::fromLatin1(c.testData));
        EXPECT_EQ(stored("STATIONPATH"),
                  QLatin1String(c.storedStationPath) == QLatin1String("data") ? dataFolder : stationFolder);
    }
}

// Every refused Accept says why, keeps the window, saves nothing, leaves the holder as it was
// and puts the focus on the box to mend.
TEST_F(DataPathWindowTest, ARefusedAcceptSaysWhyAndGoesToTheBox)
{
    enum Box { DataBox, StationBox };
    // Each case breaks one check and names the message expected and the box that should get the
    // focus.
    const struct {
        const char* name;
        bool dataPathExists;
        bool stationPathEnabled;
        bool stationPathExists;
        bool stationFilePresent;
        const char* checkFile;
        const char* message;
        Box focus;
    } cases[] = {
        {"station path missing", true, true, false, false, "",
         "Station Path Not Found.\r\rUse the Browse method to find a valid path.", StationBox},
        {"data path missing", false, false, true, false, "",
         "Data Path Not Found.\r\rUse the Browse method to find a valid path.", DataBox},
        {"station file missing", true, true, true, false, "",
         "Station 2 not in Station Path.\r\rSelect another Station or change the Station Path.", StationBox},
        {"check file missing", true, true, true, true, "ZOL.DAT",
         "Primary Data File Not Found.\r\rThere is no 'ZOL.DAT' file in the specified data path.", DataBox},
    };
    touch(joinPath(stationFolder, QStringLiteral("STA1.ZOL")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        dp.StationPathEnabled = c.stationPathEnabled;
        dp.StationNumberEnabled = true;
        dp.CheckFile = QString::fromLatin1(c.checkFile);
        // The holder starts with no data path and station 1, so the test can see that both stay
        // that way after the refusal.
        dp.DataPath.clear();
        dp.Station = QStringLiteral("1");
        // A fresh folder for each case, holding STA2.ZOL only when the case wants the station file
        // present.
        QTemporaryDir stationPath;
        if (c.stationFilePresent)
            touch(joinPath(stationPath.path(), QStringLiteral("STA2.ZOL")));
        frmSM_DATAPATH2 window(state);
        window.show();
        window.txtEdit[0]->setText(c.dataPathExists ? dataFolder : missing);
        window.txtEdit[1]->setText(c.stationPathExists ? stationPath.path() : missing);
        // Index 1 is station 2, whose file, STA2.ZOL, the station path must hold.
        window.cboEdit->setCurrentIndex(1);

        QTest::mouseClick(window.CmdOKCancel[0], Qt::LeftButton);

        EXPECT_TRUE(window.isVisible());
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.lastText(), QString::fromLatin1(c.message));
        EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("Validation"));
        EXPECT_EQ(window.focusWidget(), c.focus == DataBox ? window.txtEdit[0] : window.txtEdit[1]);
        EXPECT_TRUE(nothingStored());
        EXPECT_TRUE(dp.DataPath.isEmpty());
        EXPECT_EQ(dp.Station, QStringLiteral("1"));
        EXPECT_TRUE(state.dataPath.isEmpty());
    }
}

TEST_F(DataPathWindowTest, AStationBeyondTheLimitIsSavedAsOneUnlessAnotherCheckFails)
{
    dp.StationNumberEnabled = true;
    // Station 2 is what the holder must keep through the refused Accept.
    dp.Station = QStringLiteral("2");
    {
        frmSM_DATAPATH2 window(state);
        window.show();
        window.txtEdit[0]->setText(missing);
        // 7 is typed into the editable list, beyond the limit of 4.
        window.cboEdit->setEditText(QStringLiteral("7"));
        window.CmdOKCancel_Click(0);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Data Path Not Found.\r\rUse the Browse method to find a valid path."));
        EXPECT_EQ(window.focusWidget(), window.txtEdit[0]);
        // Validation had reset 7 to 1; the refusal restores both the box and the holder.
        EXPECT_EQ(window.cboEdit->currentText(), QStringLiteral("7")) << "the correction is undone";
        EXPECT_EQ(dp.Station, QStringLiteral("2"));
        EXPECT_TRUE(nothingStored());

        window.txtEdit[0]->setText(dataFolder);
        // With the data path fixed, the same 7 passes and is saved as 1 without any further
        // message, so the only dialog is the earlier data path one.
        window.CmdOKCancel_Click(0);
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    EXPECT_EQ(stored("STATION"), QStringLiteral("1"));
    EXPECT_EQ(dp.Station, QStringLiteral("1"));
    EXPECT_EQ(dp.FieldKey(), QStringLiteral("STATION"));
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(DataPathWindowTest, CancelSavesNothingAndKeepsTheHoldersValues)
{
    dp.DataPath = dataFolder;
    dp.Station = QStringLiteral("2");
    // The unary + turns each capture-less lambda into a plain function pointer, so all three share
    // one type and fit in one initializer list.
    for (auto leave : {+[](frmSM_DATAPATH2& w) { QTest::keyClick(w.txtEdit[0], Qt::Key_Escape); },
                       +[](frmSM_DATAPATH2& w) { QTest::mouseClick(w.CmdOKCancel[1], Qt::LeftButton); },
                       +[](frmSM_DATAPATH2& w) { w.close(); }}) {
        // Reset on each pass, so each way of leaving has to set Cancelled itself.
        dp.Cancelled = false;
        frmSM_DATAPATH2 window(state);
        window.show();
        // A refused Accept first must not leave its values behind either.
        window.txtEdit[0]->setText(missing);
        // Index 3 is station 4, within the limit, so only the data path fails.
        window.cboEdit->setCurrentIndex(3);
        window.CmdOKCancel_Click(0);
        // Escape, the Cancel button and closing the window must all reject alike.
        leave(window);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_TRUE(dp.Cancelled);
        EXPECT_EQ(dp.DataPath, dataFolder);
        EXPECT_EQ(dp.Station, QStringLiteral("2"));
        EXPECT_TRUE(nothingStored());
    }
}

TEST_F(DataPathWindowTest, EnterInAPathBoxEnablesItsBrowseAndAcceptsNothing)
{
    // Enables the station path box so that Return can be sent to it as well.
    dp.StationPathEnabled = true;
    frmSM_DATAPATH2 window(state);
    window.show();
    for (int box = 0; box < 2; ++box) {
        QPushButton* browse = box == 0 ? window.cmdBrowse : window.cmdBrowsePath;
        // Disabling first shows that Return itself re-enables the browse button.
        browse->setEnabled(false);
        window.txtEdit[box]->setText(dataFolder);
        QTest::keyClick(window.txtEdit[box], Qt::Key_Return);
        EXPECT_TRUE(browse->isEnabled()) << box;
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(nothingStored());
}

TEST_F(DataPathWindowTest, HelpAndTheTrainingCaution)
{
    frmSM_DATAPATH2 window(state);
    window.show();
    // F1 pressed in a box shows the help as one message of fifteen newline-separated lines.
    QTest::keyClick(window.txtEdit[0], Qt::Key_F1);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Station and Data Path Help"));
    const QStringList lines = dialogs.lastText().split(u'\n');
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines.first(), QStringLiteral("A valid data path is necessary before an application can run."));
    // The help names the default data folder read from the store, followed by a full stop.
    EXPECT_EQ(lines[2], QStringLiteral("DATA PATH - The location of the ZOL database files, usually ") + defaultFolder
                            + QLatin1Char('.'));
    EXPECT_EQ(lines.last(), QStringLiteral("CANCEL - Discards changes and exits."));

    // Ticking training shows a caution but still leaves the box ticked.
    window.CkTest->click();
    EXPECT_TRUE(window.CkTest->isChecked());
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Caution"));
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Checking this box does not set up a traning directory or change your data path \r"
                             "It is a manual switch that turns on or off the training flag on the main screen "));
    EXPECT_EQ(dialogs.shown().size(), 2);
}

TEST_F(DataPathWindowTest, BrowseOpensTheBrowserAtTheBoxAndTakesTheChosenFolder)
{
    const QString chosen = joinPath(dataFolder, QStringLiteral("store"));
    QDir().mkpath(chosen);
    dp.StationPathEnabled = true;
    frmSM_DATAPATH2 window(state);
    window.show();
    window.txtEdit[0]->setText(dataFolder);
    window.txtEdit[1]->setText(stationFolder);
    struct Seen {
        QString folder;
        bool files = false;
        QString spec;
    } seen;
    // Records the folder the browser opened at, whether its file-spec box is shown and with what
    // text. It then selects the chosen folder in the browser's tree and accepts with F10.
    auto pick = [&](frmSMFILE_PATH& browser) {
        seen = {browser.selectedFolder(), browser.txtFileSpec->isVisibleTo(&browser), browser.txtFileSpec->text()};
        // The tree's model is used as a QFileSystemModel to turn a path into an index, with the
        // path converted to forward slashes.
        auto* model = static_cast<QFileSystemModel*>(browser.dirBrowse->model());
        browser.dirBrowse->setCurrentIndex(model->index(QDir::fromNativeSeparators(chosen)));
        QTest::keyClick(&browser, Qt::Key_F10);
    };

    {
        // WhenShown runs pick on the browser once it appears, and called() confirms that it did.
        WhenShown<frmSMFILE_PATH> browse(pick);
        QTest::mouseClick(window.cmdBrowse, Qt::LeftButton);
        ASSERT_TRUE(browse.called());
    }
    EXPECT_EQ(seen.folder, dataFolder);
    EXPECT_FALSE(seen.files) << "any folder can hold the data";
    EXPECT_EQ(window.txtEdit[0]->text(), chosen);

    // F2 browses for the box with the focus; the station path must hold a station file.
    touch(joinPath(chosen, QStringLiteral("STA1.ZOL")));
    {
        WhenShown<frmSMFILE_PATH> browse(pick);
        // The focus decides which box F2 browses for, so it is set on the station box first.
        window.txtEdit[1]->setFocus();
        QTest::keyClick(window.txtEdit[1], Qt::Key_F2);
        ASSERT_TRUE(browse.called());
    }
    EXPECT_EQ(seen.folder, stationFolder);
    EXPECT_TRUE(seen.files);
    EXPECT_EQ(seen.spec, QStringLiteral("STA*.ZOL"));
    EXPECT_EQ(window.txtEdit[1]->text(), chosen);

    // Cancel in the browser leaves the box as it was.
    {
        // Escape cancels the browser. cmdBrowse_Click(0) opens it for the data box as a click
        // would.
        WhenShown<frmSMFILE_PATH> browse([](frmSMFILE_PATH& browser) { QTest::keyClick(&browser, Qt::Key_Escape); });
        window.cmdBrowse_Click(0);
        ASSERT_TRUE(browse.called());
    }
    EXPECT_EQ(window.txtEdit[0]->text(), chosen);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Answering Yes to "define it now?" opens the window through the installed function; the
// accepted path is the one start-up goes on with.
TEST_F(DataPathWindowTest, DataPathOpenYesOpensTheWindowAndTakesItsPath)
{
    // Makes DataPathOpen's define step open this window.
    installDataPathWindow(state);
    // A stored path that does not exist makes DataPathOpen ask to define one.
    store.save(suiteApplication(), kDatabase, QStringLiteral("DATAPATH"), missing);
    dialogs.queueYesNo(true);   // define it now
    dialogs.queueYesNo(true);   // create the default folder, with its parents
    WhenShown<frmSM_DATAPATH2> accept([&](frmSM_DATAPATH2& window) {
        // The window opens on the default folder because the holder has no usable data path.
        EXPECT_EQ(window.txtEdit[0]->text(), defaultFolder);
        QTest::keyClick(&window, Qt::Key_F10);
    });

    EXPECT_TRUE(DataPathOpen(state, 0));

    EXPECT_TRUE(accept.called());
    // Accepting created the default folder together with its missing parent folders and saved it,
    // with station 1. Start-up goes on with that path.
    EXPECT_TRUE(folderExists(defaultFolder));
    EXPECT_EQ(dp.DataPath, defaultFolder);
    EXPECT_EQ(stored("DATAPATH"), defaultFolder);
    EXPECT_EQ(stored("STATION"), QStringLiteral("1"));
    EXPECT_EQ(state.dataPath, defaultFolder);
    // No question was asked beyond the two queued answers.
    EXPECT_EQ(dialogs.unexpectedQuestions(), 0);
}

TEST_F(DataPathWindowTest, DataPathOpenWithTheWindowCancelledEndsTheStart)
{
    installDataPathWindow(state);
    // With no DATAPATH stored at all, DataPathOpen also reaches the define question, answered Yes
    // here.
    dialogs.queueYesNo(true);
    WhenShown<frmSM_DATAPATH2> cancel([](frmSM_DATAPATH2& window) {
        // Text that is typed but never accepted must not reach the holder or the store.
        window.txtEdit[0]->setText(QStringLiteral("typed but not accepted"));
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_FALSE(DataPathOpen(state, 0));
    EXPECT_TRUE(cancel.called());
    EXPECT_TRUE(dp.DataPath.isEmpty());
    EXPECT_TRUE(nothingStored());
}

} // namespace
