/*
 * Drives the path browser dialog the way a user would, and checks the free helper functions it
 * rests on. Each fixture test builds a frmSMFILE_PATH from the fixture's state, a starting folder,
 * a flag that picks the file-picking layout over the folder-only one, and an optional file
 * pattern. It then moves the folder tree's current index, types into the pattern box, or sends F1,
 * F10, Esc and mouse clicks, and reads back the Accept button's enabled state, the selected folder
 * and the returned choice. The PathBrowserLogic tests call fileSpecFilters, driveOfPath,
 * browserDrives and nearestExistingFolder directly, with no window.
 */
#include "config/path_browser.h"
#include "config/ui/frm_smfile_path.h"
#include "platform/paths.h"
#include "data_path_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace zol;

namespace {

// The browser opens on the fixture's data folder; a second folder stays empty.
struct PathBrowserTest : zoltest::DataPathFixture {
    // Cleaned so that, once passed through native(), it matches the folder the browser reports
    // without differing by a trailing or doubled separator.
    QString folder = QDir::cleanPath(dataFolder);
    QString empty = root.filePath(QStringLiteral("empty"));

    void SetUp() override
    {
        DataPathFixture::SetUp();
        // Made after the base SetUp has prepared root; the tests use it as a folder with no files,
        // where a pattern can never be met.
        QDir().mkpath(empty);
    }
    // The browser's label, drive combo and choice hold paths in the platform's separator form, so
    // expected values are converted the same way.
    static QString native(const QString& path) { return QDir::toNativeSeparators(path); }
    static void choose(frmSMFILE_PATH& browser, const QString& path)
    {
        // The tree's model is a QFileSystemModel, so a path maps straight to an index; setting the
        // current index stands in for a user's click and needs no layout or painting.
        auto* model = static_cast<QFileSystemModel*>(browser.dirBrowse->model());
        browser.dirBrowse->setCurrentIndex(model->index(path));
    }
};

TEST_F(PathBrowserTest, TheTwoLayouts)
{
    // True selects the file layout, which shows the pattern box and the file list; the pattern box
    // starts with the given "*.ZOL".
    frmSMFILE_PATH files(state, folder, true, QStringLiteral("*.ZOL"));
    files.show();
    EXPECT_EQ(files.windowTitle(), QStringLiteral("Path Browser"));
    EXPECT_TRUE(files.txtFileSpec->isVisible());
    EXPECT_TRUE(files.fileBrowse->isVisible());
    EXPECT_EQ(files.txtFileSpec->text(), QStringLiteral("*.ZOL"));
    EXPECT_EQ(files.fileBrowse->toolTip(), QStringLiteral("Shows Data Files in Selected Path"));
    // This test creates no .ZOL file, so nothing in the data folder meets the pattern yet.
    EXPECT_FALSE(files.CmdOKCancel[0]->isEnabled()) << "no .ZOL file in the folder";

    // The folder layout has no pattern to meet, so Accept is enabled even in the empty folder.
    frmSMFILE_PATH folders(state, empty, false);
    folders.show();
    EXPECT_FALSE(folders.txtFileSpec->isVisible());
    EXPECT_FALSE(folders.fileBrowse->isVisible());
    EXPECT_TRUE(folders.CmdOKCancel[0]->isEnabled()) << "any folder will do";
    choose(folders, folder);
    EXPECT_TRUE(folders.CmdOKCancel[0]->isEnabled());

    // Both layouts share the same button captions and tooltips.
    for (frmSMFILE_PATH* browser : {&files, &folders}) {
        EXPECT_EQ(browser->CmdOKCancel[0]->text(), QStringLiteral("F10  Accept"));
        EXPECT_EQ(browser->CmdOKCancel[0]->toolTip(), QStringLiteral("Set Path and Close"));
        EXPECT_EQ(browser->CmdOKCancel[1]->text(), QStringLiteral("Esc  Cancel"));
        EXPECT_EQ(browser->CmdOKCancel[1]->toolTip(), QStringLiteral("Discard and Close"));
        EXPECT_EQ(browser->cmdHelp->text(), QStringLiteral("F1  Help"));
    }
}

TEST_F(PathBrowserTest, OpensAtTheNearestFolderThatExistsOnItsDrive)
{
    // Two levels below the data folder, neither of which exists; the browser walks up to the data
    // folder.
    const QString deeper = joinPath(folder, QStringLiteral("not/there"));
    frmSMFILE_PATH browser(state, native(deeper), false);
    EXPECT_EQ(browser.selectedFolder(), native(folder));
    EXPECT_EQ(browser.lblSelectedPath->text(), native(folder));
    // The drive combo shows the entry that driveOfPath picks for the folder out of the same
    // browserDrives list.
    EXPECT_EQ(browser.drvBrowse->currentText(), native(driveOfPath(folder, browserDrives())));
    EXPECT_TRUE(browser.findChildren<QLabel*>().size() >= 2);
    bool labelled = false;
    for (const QLabel* label : browser.findChildren<QLabel*>())
        labelled = labelled || label->text() == QLatin1String("Selected Path");
    EXPECT_TRUE(labelled);
}

TEST_F(PathBrowserTest, AcceptNeedsAFileMatchingThePattern)
{
    // One file that "*.ZOL" patterns can match and one with no extension at all.
    touch(joinPath(folder, QStringLiteral("STA1.ZOL")));
    touch(joinPath(folder, QStringLiteral("README")));
    // Each row sets the pattern and expects Accept enabled exactly when a file in the folder
    // matches it; "" counts as "*", and "*.DAT; *.ZOL" is split at the semicolon so its second
    // part matches STA1.ZOL.
    const struct {
        const char* spec;
        bool enabled;
    } cases[] = {
        {"*.*", true},            // every file, one without an extension too
        {"STA*.ZOL", true},
        {"sta*.zol", true},       // letter case does not matter
        {"*.DAT", false},
        {"*.DAT; *.ZOL", true},
        {"README", true},
        {"", true},
    };
    frmSMFILE_PATH browser(state, folder, true);
    browser.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        browser.txtFileSpec->setText(QString::fromLatin1(c.spec));
        EXPECT_EQ(browser.CmdOKCancel[0]->isEnabled(), c.enabled);
    }
    // Reset to match-all so that it is the move to the empty folder, and not the pattern, that
    // disables Accept.
    browser.txtFileSpec->setText(QStringLiteral("*.*"));
    choose(browser, empty);
    EXPECT_EQ(browser.selectedFolder(), native(empty));
    EXPECT_FALSE(browser.CmdOKCancel[0]->isEnabled()) << "an empty folder holds nothing";
    // F10 triggers Accept only while the button is enabled; here the dialog stays open.
    QTest::keyClick(&browser, Qt::Key_F10);
    EXPECT_TRUE(browser.isVisible()) << "F10 does nothing while Accept is disabled";
    choose(browser, folder);
    EXPECT_TRUE(browser.CmdOKCancel[0]->isEnabled());
}

TEST_F(PathBrowserTest, DoubleClickingAFileAccepts)
{
    touch(joinPath(folder, QStringLiteral("STA1.ZOL")));
    frmSMFILE_PATH browser(state, folder, true, QStringLiteral("*.ZOL"));
    browser.show();
    // QFileSystemModel fills in the background, so the test waits until the one file matching
    // "*.ZOL" appears under the list's root.
    auto* files = static_cast<QFileSystemModel*>(browser.fileBrowse->model());
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowCount(browser.fileBrowse->rootIndex()) == 1; }));
    const QModelIndex file = files->index(0, 0, browser.fileBrowse->rootIndex());
    // The row may exist before the view has laid it out; clicking needs a valid rectangle first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.fileBrowse->visualRect(file).isValid(); }));
    const QPoint at = browser.fileBrowse->visualRect(file).center();
    // A single click selects the file first, then the double click on the same point accepts.
    QTest::mouseClick(browser.fileBrowse->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(browser.fileBrowse->viewport(), Qt::LeftButton, {}, at);

    EXPECT_FALSE(browser.isVisible());
    EXPECT_EQ(browser.result(), QDialog::Accepted);
    // The choice splits into folder, bare file name and the drive text shown in the combo at that
    // moment.
    EXPECT_EQ(browser.choice().folder, native(folder));
    EXPECT_EQ(browser.choice().file, QStringLiteral("STA1.ZOL"));
    EXPECT_EQ(browser.choice().drive, browser.drvBrowse->currentText());
}

TEST_F(PathBrowserTest, CancelDiscardsAndHelpExplains)
{
    frmSMFILE_PATH browser(state, folder, false);
    browser.show();
    // F1 asks the dialogs object for help text; ScriptedDialogs records it rather than showing it.
    QTest::keyClick(&browser, Qt::Key_F1);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("Path Browser Help"));
    const QStringList lines = dialogs.lastText().split(u'\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral("A path is sometimes refered to as a folder or a directory."));
    EXPECT_EQ(lines[3], QStringLiteral("ZOL database files are usually located in ")
                            + native(defaultDataFolder(store)) + QLatin1Char('.'));
    EXPECT_TRUE(lines[4].contains(QStringLiteral("zol-dbconfig demo"))) << lines[4].toStdString();
    EXPECT_EQ(lines[10], QStringLiteral("CANCEL - Discards changes and exits."));

    // Esc rejects, and since nothing was accepted the choice's folder stays empty.
    QTest::keyClick(&browser, Qt::Key_Escape);
    EXPECT_EQ(browser.result(), QDialog::Rejected);
    EXPECT_TRUE(browser.choice().folder.isEmpty());
}

TEST_F(PathBrowserTest, ChoosingADriveMovesTheFolderList)
{
    frmSMFILE_PATH browser(state, folder, false);
    // browserDrives offers the home folder and the root as entries of their own.
    const int home = browser.drvBrowse->findText(native(QDir::homePath()));
    ASSERT_GE(home, 0) << "the home folder is offered";
    const int rootDrive = browser.drvBrowse->findText(native(QDir::rootPath()));
    ASSERT_GE(rootDrive, 0);
    // Choosing a drive entry sets both the selected folder and the tree's root to that entry's
    // text.
    for (int drive : {home, rootDrive}) {
        browser.drvBrowse->setCurrentIndex(drive);
        EXPECT_EQ(browser.selectedFolder(), browser.drvBrowse->itemText(drive));
        auto* model = static_cast<QFileSystemModel*>(browser.dirBrowse->model());
        EXPECT_EQ(native(model->filePath(browser.dirBrowse->rootIndex())), browser.drvBrowse->itemText(drive));
    }
}

// Rows show the rules: the spec splits at ";", each part is trimmed, "*.*" becomes "*", and a spec
// with nothing left gives the single filter "*".
TEST(PathBrowserLogic, FileSpecFilters)
{
    const struct {
        const char* spec;
        QStringList filters;
    } cases[] = {
        {"*.*", {"*"}},
        {"", {"*"}},
        {" ; ", {"*"}},
        {"STA*.ZOL", {"STA*.ZOL"}},
        {"*.DAT; *.*", {"*.DAT", "*"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileSpecFilters(QString::fromLatin1(c.spec)), c.filters) << c.spec;
}

// The drive chosen is the longest one that equals the path or is a whole-folder prefix of it; a
// trailing separator on the path is ignored.
TEST(PathBrowserLogic, TheDriveOfAPathIsTheLongestThatHoldsIt)
{
    const QStringList drives{"/", "/home/ann", "/mnt/usb"};
    const struct {
        const char* path;
        const char* drive;
    } cases[] = {
        {"/home/ann/store", "/home/ann"},
        {"/home/ann", "/home/ann"},
        {"/home/anna/store", "/"},    // a name that only begins like the drive
        {"/mnt/usb/", "/mnt/usb"},
        {"/srv", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(driveOfPath(QString::fromLatin1(c.path), drives), QString::fromLatin1(c.drive)) << c.path;
    // When no drive holds the path the result is an empty string.
    EXPECT_EQ(driveOfPath(QStringLiteral("/srv"), {QStringLiteral("/mnt/usb")}), QString());
}

TEST(PathBrowserLogic, DrivesAndTheNearestExistingFolder)
{
    // The list holds the cleaned home path; removeDuplicates returning 0 shows no entry is listed
    // twice.
    const QStringList drives = browserDrives();
    EXPECT_TRUE(drives.contains(QDir::cleanPath(QDir::homePath())));
    QStringList once = drives;
    EXPECT_EQ(once.removeDuplicates(), 0);
    QTemporaryDir root;
    // For a missing a/b/c under a real folder the walk stops at that folder; a relative path or an
    // empty one falls back to the home folder.
    EXPECT_EQ(nearestExistingFolder(root.filePath(QStringLiteral("a/b/c"))), QDir::cleanPath(root.path()));
    EXPECT_EQ(nearestExistingFolder(QStringLiteral("relative/path")), QDir::homePath());
    EXPECT_EQ(nearestExistingFolder(QString()), QDir::homePath());
}

} // namespace
