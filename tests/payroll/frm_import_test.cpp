/*
 * Tests the import window against a fixture store that already holds one account, C1, which the
 * employees query never returns. The tests cover which CSV files the window offers, that Accept
 * imports each selected file in list order, how a failing file or an empty selection is reported,
 * and the F10 and Escape keys. Files are written straight into the data folder, and results are
 * read back as the Names rows whose MAIL is 'E '.
 */
#include "payroll/ui/frm_import.h"
#include "platform/paths.h"
#include "support/fixture_files.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace zol;
using namespace zol::testing;

namespace {

struct FrmImportTest : StoreFixture {
    void SetUp() override
    {
        makeStore();
        AccountSeed kept;
        kept.arCode = QStringLiteral("C1");
        kept.lastName = QStringLiteral("Shopper");
        // A MAIL of two spaces keeps this account out of employees(), so the expected rows below
        // list imported accounts only.
        kept.mail = QStringLiteral("  ");
        ASSERT_TRUE(AddAccount(db(), kept));
    }

    void write(const char* name, const QByteArray& bytes)
    {
        ASSERT_TRUE(zoltest::writeBytes(file(QString::fromLatin1(name)), bytes));
    }

    static QStringList listed(const FrmImport& window)
    {
        QStringList names;
        for (int row = 0; row < window.File1->count(); ++row)
            names << window.File1->item(row)->text();
        return names;
    }

    // Clears the default selection first, and requires exactly one list entry for each name before
    // selecting it.
    static void select(FrmImport& window, const QStringList& names)
    {
        window.File1->clearSelection();
        for (const QString& name : names) {
            const auto found = window.File1->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << name.toStdString();
            found.first()->setSelected(true);
        }
    }

    // What was shown, each message by its first line ("Import Completed" goes on with counts).
    QStringList shownFirstLines() const
    {
        QStringList lines;
        for (const QString& text : dialogs.texts())
            lines << text.section(u'\n', 0, 0);
        return lines;
    }

    QStringList employees()
    {
        // printf shows the limit with two decimals, and LIMIT is quoted because it is an SQL
        // keyword; each row reads code|business|limit|delete flag.
        return rows(QStringLiteral("SELECT ARCode, BUSINESS, printf('%.2f', \"LIMIT\"), DELETEFLAG FROM Names "
                                   "WHERE MAIL = 'E ' ORDER BY ARCode"));
    }
};

TEST_F(FrmImportTest, ShowsTheExportFoldersCsvFilesAndTheDefaultFile)
{
    write("qcemps.csv", "1001,\"Doe, John\",250\r\n");
    write("b.csv", "");
    write("Upper.CSV", "");
    write("notes.txt", "");
    write("qcemps.csv.bak", "");
    // A folder named like a CSV file, a .txt file and a .csv.bak file must all stay out of the
    // list.
    ASSERT_TRUE(QDir(dataFolder).mkdir(QStringLiteral("folder.csv")));

    FrmImport window(state);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Import"));
    EXPECT_EQ(window.Text1->text(), joinPath(dataFolder, QStringLiteral("qcemps.csv")));
    EXPECT_TRUE(window.Text1->isReadOnly());
    // Only names ending in .csv in any case are listed, ordered without regard to case, and
    // qcemps.csv is selected as the default file.
    EXPECT_EQ(listed(window), (QStringList{"b.csv", "qcemps.csv", "Upper.CSV"}));
    EXPECT_EQ(window.File1->selectionMode(), QAbstractItemView::ExtendedSelection);
    ASSERT_EQ(window.File1->selectedItems().size(), 1);
    EXPECT_EQ(window.File1->selectedItems().first()->text(), QStringLiteral("qcemps.csv"));
    EXPECT_EQ(window.CmdOKCancel[0]->text(), QStringLiteral("&Accept"));
    EXPECT_EQ(window.CmdOKCancel[1]->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(window.CmdOKCancel[0]->font().family(), QStringLiteral("Arial"));
}

// The program's own export file was offered, and importing it read every deduction as an
// unreadable employee line.
TEST_F(FrmImportTest, TheProgramsOwnExportFileIsNotOffered)
{
    // The file a run would write is left out only with createExport on, compared without regard to
    // case after its extension is settled: Export with delimiter 1 becomes Export.csv, and with 0
    // it becomes Export.txt. Deductions.csv is written in every case and listed in none of them.
    const struct {
        const char* payrollFile;
        const char* fileDelimiter;
        bool createExport;
        QStringList listed;
    } cases[] = {
        {"", "1", false, {"a.csv", "Export.csv", "qcemps.csv"}},
        {"Export", "1", true, {"a.csv", "qcemps.csv"}},       // the run writes Export.csv
        {"export.CSV", "1", true, {"a.csv", "qcemps.csv"}},
        {"Export", "0", true, {"a.csv", "Export.csv", "qcemps.csv"}},  // the run writes Export.txt
    };
    for (const char* name : {"qcemps.csv", "a.csv", "Deductions.csv", "Export.csv"})
        write(name, "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payrollFile);
        // The same state is changed for each case and a new window is built, because the list is
        // checked straight after construction.
        state.payroll.payrollFile = QString::fromLatin1(c.payrollFile);
        state.payroll.fileDelimiter = QString::fromLatin1(c.fileDelimiter);
        state.payroll.createExport = c.createExport;
        FrmImport window(state);
        EXPECT_EQ(listed(window), c.listed);
    }
}

TEST_F(FrmImportTest, AcceptImportsEverySelectedFileInListOrder)
{
    // In list order the second file's run finds 1001 missing: a leaver before its last
    // number, so its limit goes to 0. The other way round 1002 would end deleted instead.
    write("a.csv", "1001,\"Doe, John\",250\r\n");
    write("b.csv", "1002,\"Roe, Ann\",300\r\n");
    write("c.csv", "1003,\"Lee, Kim\",5\r\n");
    FrmImport window(state);
    window.show();
    select(window, {"b.csv", "a.csv"});

    QTest::mouseClick(window.CmdOKCancel[0], Qt::LeftButton);

    // After the second file's run, 1001 ends with limit 0 and delete flag D while 1002 keeps its
    // 300 limit; each BUSINESS column holds the account code.
    EXPECT_EQ(employees(), (QStringList{"1001|1001|0.00|D", "1002|1002|300.00|"}));
    EXPECT_EQ(shownFirstLines(), (QStringList{"Import Completed", "Import Completed"}));
    EXPECT_TRUE(window.isVisible()) << "the window stays open after an import";
    // Every busy indicator the imports opened has been closed again.
    EXPECT_EQ(dialogs.busyDepth(), 0);
}

TEST_F(FrmImportTest, AFileThatFailsSaysSoAndTheNextStillRuns)
{
    write("a.csv", "");
    write("b.csv", "1002,\"Roe, Ann\",300\r\n");
    FrmImport window(state);
    select(window, {"a.csv", "b.csv"});

    // Calling the click handler with index 0 takes the same path as pressing Accept.
    window.CmdOKCancel_Click(0);

    ASSERT_EQ(dialogs.texts().size(), 2);
    // The empty a.csv fails first with its own message, yet b.csv is still imported after it.
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Import Unsuccessful "))) << dialogs.texts()[0].toStdString();
    EXPECT_EQ(shownFirstLines()[1], QStringLiteral("Import Completed"));
    EXPECT_EQ(employees(), QStringList{"1002|1002|300.00|"});
}

TEST_F(FrmImportTest, AcceptWithNothingSelectedAsksForAFile)
{
    write("a.csv", "1001,\"Doe, John\",250\r\n");
    FrmImport window(state);
    window.File1->clearSelection();
    window.CmdOKCancel_Click(0);
    // With nothing selected, only a prompt is shown and no account is written.
    EXPECT_EQ(dialogs.texts(), QStringList{"Select the employee file to import."});
    EXPECT_TRUE(employees().isEmpty());
}

TEST_F(FrmImportTest, F10AcceptsAndEscapeCancelsWhereverTheFocusIs)
{
    ASSERT_TRUE(zoltest::copyFixture(QStringLiteral("import/qcemps.csv"), file(QStringLiteral("qcemps.csv"))));
    FrmImport window(state);
    window.show();
    window.File1->setFocus();

    // F10 pressed on the list rather than on the button still imports; the fixture file holds five
    // employees.
    QTest::keyClick(window.File1, Qt::Key_F10);
    EXPECT_EQ(employees().size(), 5);
    EXPECT_EQ(shownFirstLines(), QStringList{"Import Completed"});
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("accounts added: 5"))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(window.isVisible());

    QTest::keyClick(window.File1, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);

    FrmImport again(state);
    again.show();
    // Escape sent to the dialog itself, with no child focused, also closes it, and the message
    // count stays at the one from the first import.
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(dialogs.texts().size(), 1) << "Escape imports nothing";
}

} // namespace
