/*
 * Exercises the report-specifications window and its file-exists question through their widgets,
 * keys and Accept handler, on top of a store fixture that supplies a settings file, a data folder
 * and scripted dialogs. Each window is built from the shared state and an Actions set whose
 * callbacks count runs and shutdowns, record each path asked about and return a preset answer.
 * Outcomes are read from those counters, from the state, from ZOL.INI and from the report file in
 * the program folder. Fault hooks make named file operations fail, and TearDown clears them after
 * each test.
 */
#include "payroll/report_specs.h"
#include "payroll/ui/frm_file_exist.h"
#include "payroll/ui/frm_report_specs.h"
#include "platform/fault_points.h"
#include "support/fixture_files.h"
#include "support/store_fixture.h"
#include "tables/common_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace zol;
using namespace zol::testing;

namespace {

// A report file line of bracketed tags. Loading takes the title from it as the window title and
// 03/01/2026 as the start date, but not [END]: the first test expects yesterday in the end picker.
const QByteArray kReportLine = "[ID][COMPANY][TITLE]PayRoll Deductions[START]03/01/2026[END]03/31/2026[DATES]2";

// On the indicator itself: a check box or option spans its row, and a click beside its
// caption misses it.
void clickBox(QAbstractButton* box)
{
    // The point is relative to the button, and the y value keeps it at mid-height whatever height
    // the style gives the row.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Each test starts from a Kronos settings file and an empty program folder, and reads what the
// window did through the counters and lists below.
struct FrmReportSpecsTest : StoreFixture {
    // SetUp creates this folder and points state.programFolder at it, so the report file of every
    // window lives here.
    QString program = root.filePath(QStringLiteral("program"));
    int runs = 0;
    int shutdowns = 0;
    QStringList asked;
    // Cancel by default, so a test that never sets an answer never overwrites, renames or appends
    // to an existing export.
    int answer = CancelAnswer;
    std::function<void()> duringRun;   // looks at what the run is handed

    // The settings file holds only the payroll format, so a key such as CreateExport shows up in
    // it only once an Accept has saved the choices.
    void SetUp() override
    {
        makeStore();
        ASSERT_TRUE(QDir().mkpath(program));
        state.programFolder = program;
        writeIni("[PAYROLL]\r\nPayRoll Format=Kronos\r\n");
    }
    // Clears any fault hook, even after a failed test, so a failure set up in one test cannot
    // reach the next.
    void TearDown() override { faults::installHook(nullptr); }

    // Each callback captures this and only updates fixture fields, so a test checks the counters
    // after driving the window.
    frmReportSpecs::Actions actions()
    {
        frmReportSpecs::Actions a;
        // The count goes up before duringRun is called, so a check inside duringRun sees the
        // state, settings and report file as they are at the moment of the run.
        a.runReport = [this] {
            ++runs;
            if (duringRun)
                duringRun();
        };
        a.shutdown = [this] { ++shutdowns; };
        // Receives the full path of the existing export file; the answer decides overwrite,
        // rename, append or cancel.
        a.askFileExists = [this](const QString& path) {
            asked << path;
            return answer;
        };
        return a;
    }

    QString reportFile() const { return program + QStringLiteral("/PayRollExport.RSF"); }
    // Each line is written with CRLF, the line ending the window's own rewrite also produces.
    void writeReportFile(const QByteArray& line = kReportLine)
    {
        ASSERT_TRUE(zoltest::writeBytes(reportFile(), line + "\r\n"));
    }
    // Latin-1 text of the settings file; tests look for whole "key=value\r\n" pairs in it.
    QString ini() const { return QString::fromLatin1(fileBytes(QStringLiteral("ZOL.INI"))); }
    void setDayFirst(bool dayFirst)
    {
        // "E" in the Common table's USEurope column turns on day-first dates; a blank turns them
        // off.
        db().buffer(table::Common).setText(common_column::USEurope, dayFirst ? QStringLiteral("E") : QStringLiteral(" "));
    }
    // An export of Ded with the comma into the data folder.
    void chooseExport(frmReportSpecs& window, const QString& folder, const QString& name = QStringLiteral("Ded"))
    {
        window.Check1->setChecked(true);
        window.CboDelimit->setCurrentIndex(CommaItem);
        window.Text2->setText(folder);
        window.Text1->setText(name);
    }
    // Reads "Status:" while idle and "Status: Setting Up Report" once an Accept has started and is
    // waiting.
    QString status(const frmReportSpecs& window) const { return window.sbrReportStatusPanel1->text(); }
};

TEST_F(FrmReportSpecsTest, ShowsEveryControlWithItsCaption)
{
    // The report file must exist before construction, since the title and start date are read from
    // it while the window is built.
    writeReportFile();
    frmReportSpecs window(state, actions());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("PayRoll Deductions"));
    EXPECT_EQ(window.Check1->text(), QStringLiteral("Create Export File"));
    EXPECT_EQ(window.Check2->text(), QStringLiteral("Summarize Charges for each employee"));
    const QStringList captions = {"Delimited by:", "Export File Name:", "Export File Path:", "Starting Date", "Ending Date"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(window.lblReport[i]->text(), captions[i]);
    QStringList items;
    for (int i = 0; i < window.CboDelimit->count(); ++i)
        items << window.CboDelimit->itemText(i);
    EXPECT_EQ(items, (QStringList{"| (pipe)", ", (comma)", "    (TAB)"}));
    EXPECT_EQ(window.CmdOKCancel[0]->text(), QStringLiteral("&Accept"));
    EXPECT_EQ(window.CmdOKCancel[1]->text(), QStringLiteral("Esc Cancel"));
    EXPECT_EQ(status(window), QStringLiteral("Status:"));
    EXPECT_TRUE(window.dtpStartDate->calendarPopup());
    EXPECT_EQ(window.dtpStartDate->displayFormat(), QStringLiteral("MM-dd-yyyy"));
    EXPECT_EQ(window.dtpEndDate->displayFormat(), QStringLiteral("MM-dd-yyyy"));
    EXPECT_EQ(window.dtpStartDate->date(), QDate(2026, 3, 1));
    // The end date is not taken from [END]: it is always yesterday on load.
    EXPECT_EQ(window.dtpEndDate->date(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(window.Text1->font().family(), QStringLiteral("Arial"));
}

// Each row gives the saved settings, then the boxes, list index and file name that loading must
// show. Kronos and KC check the export whatever CreateExport says; Kronos with no file name offers
// Deductions.csv; KC also checks the summary and picks TAB; CRS follows the settings, and a
// delimiter that is empty or out of range, such as 7, leaves the list with no selection.
TEST_F(FrmReportSpecsTest, LoadFollowsThePayrollFormat)
{
    const struct {
        const char* format;
        bool createExport;
        bool summarize;
        const char* fileDelimiter;
        const char* payrollFile;
        bool check1;
        bool check2;
        int delimiter;
        const char* text1;
    } cases[] = {
        {"Kronos", false, false, "0", "", true, false, CommaItem, "Deductions.csv"},
        {"Kronos", false, true, "2", "Ded.txt", true, true, CommaItem, "Ded.txt"},
        {"KC", false, false, "0", "kc.txt", true, true, TabItem, "kc.txt"},
        {"CRS", false, true, "2", "crs.txt", false, false, TabItem, ""},
        {"CRS", true, false, "", "crs.txt", true, false, -1, "crs.txt"},
        {"CRS", true, true, "7", "crs", true, true, -1, "crs"},
    };
    // Written once before the loop; each window in the loop reads the same file.
    writeReportFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.fileDelimiter + " " + c.payrollFile);
        state.payroll.format = QString::fromLatin1(c.format);
        state.payroll.createExport = c.createExport;
        state.payroll.summarizeEmployee = c.summarize;
        state.payroll.fileDelimiter = QString::fromLatin1(c.fileDelimiter);
        state.payroll.payrollFile = QString::fromLatin1(c.payrollFile);
        frmReportSpecs window(state, actions());
        EXPECT_EQ(window.Check1->isChecked(), c.check1);
        EXPECT_EQ(window.Check2->isChecked(), c.check2);
        EXPECT_EQ(window.CboDelimit->currentIndex(), c.delimiter);
        EXPECT_EQ(window.Text1->text(), QString::fromLatin1(c.text1));
        // The folder field is filled with the data folder only when the export box ends up
        // checked.
        EXPECT_EQ(window.Text2->text(), c.check1 ? dataFolder : QString());
        for (QWidget* w : std::initializer_list<QWidget*>{window.CboDelimit, window.Text1, window.Text2, window.Check2})
            EXPECT_EQ(w->isEnabled(), c.check1) << w->objectName().toStdString();
        // Loading writes the box's final state back into the settings, so a forced check also
        // turns CreateExport on.
        EXPECT_EQ(state.payroll.createExport, c.check1);
    }
}

// With no report file the title falls back to "Report Specifications" and both dates to yesterday.
TEST_F(FrmReportSpecsTest, WithoutTheReportFileOnlyTheSettingsDecide)
{
    state.payroll.createExport = false;
    frmReportSpecs window(state, actions());
    EXPECT_FALSE(window.Check1->isChecked());
    EXPECT_FALSE(window.Text1->isEnabled());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Report Specifications"));
    EXPECT_EQ(window.dtpStartDate->date(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(window.dtpEndDate->date(), QDate::currentDate().addDays(-1));
}

// The marker is the last invoice number. A marker hides the start date and renames both captions,
// except at a head office when it has no store part before a dash, where the start date stays
// available.
TEST_F(FrmReportSpecsTest, TheMarkerTakesThePlaceOfTheStartDate)
{
    const struct {
        const char* marker;
        bool headOffice;
        bool startShown;
        const char* startCaption;
        const char* endCaption;
    } cases[] = {
        {"", false, true, "Starting Date", "Ending Date"},
        {"0000123", false, false, "Last Invoice Processed", "Export Thru"},
        // A head office whose marker has no store part is offered the start date again.
        {"0000123", true, true, "Last Invoice Processed", "Export Thru"},
        {"2-0000123", true, false, "Last Invoice Processed", "Export Thru"},
    };
    writeReportFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + (c.headOffice ? " head office" : ""));
        state.payroll.lastInvoice = QString::fromLatin1(c.marker);
        state.headOffice = c.headOffice;
        frmReportSpecs window(state, actions());
        EXPECT_EQ(window.dtpStartDate->isHidden(), !c.startShown);
        // The first row has an empty marker, and only then is the invoice label hidden.
        EXPECT_EQ(window.lblInvoice->isHidden(), *c.marker == '\0');
        EXPECT_EQ(window.lblInvoice->text(), QString::fromLatin1(c.marker));
        EXPECT_EQ(window.lblReport[3]->text(), QString::fromLatin1(c.startCaption));
        EXPECT_EQ(window.lblReport[4]->text(), QString::fromLatin1(c.endCaption));
        EXPECT_FALSE(window.dtpEndDate->isHidden());
    }
}

// Day-first applies to the start picker only; the end picker keeps month-first. The dates handed
// to the run and written to the report file follow the company's order, while the keys are always
// yyyyMMdd.
TEST_F(FrmReportSpecsTest, DatesAreReadAndHandedOnInTheCompanysOrder)
{
    const struct {
        bool dayFirst;
        const char* startFormat;
        const char* start;
        const char* end;
    } cases[] = {
        {false, "MM-dd-yyyy", "03/05/2026", "03/06/2026"},
        {true, "dd/MM/yyyy", "05/03/2026", "06/03/2026"},
    };
    // CRS does not force the export on, so the run is not held up by an export-folder or file
    // question.
    state.payroll.format = QStringLiteral("CRS");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startFormat);
        setDayFirst(c.dayFirst);
        // Cleared so the second case cannot pass on values left by the first.
        state.reportSpec = {};
        // The same start date is written in each company's order, for example 05/03/2026 when
        // day-first, and must load as 5 March in both cases.
        writeReportFile("[TITLE]PayRoll Deductions[START]" + QByteArray(c.start));
        frmReportSpecs window(state, actions());
        window.show();
        EXPECT_EQ(window.dtpStartDate->displayFormat(), QString::fromLatin1(c.startFormat));
        EXPECT_EQ(window.dtpEndDate->displayFormat(), QStringLiteral("MM-dd-yyyy"));
        EXPECT_EQ(window.dtpStartDate->date(), QDate(2026, 3, 5));
        window.dtpEndDate->setDate(QDate(2026, 3, 6));

        // F10 accepts even while the date picker has the focus.
        QTest::keyClick(window.dtpStartDate, Qt::Key_F10);

        EXPECT_EQ(state.reportSpec.StartDate, QString::fromLatin1(c.start));
        EXPECT_EQ(state.reportSpec.EndDate, QString::fromLatin1(c.end));
        EXPECT_EQ(state.reportSpec.StartKey, QStringLiteral("20260305"));
        EXPECT_EQ(state.reportSpec.EndKey, QStringLiteral("20260306"));
        EXPECT_TRUE(zoltest::readBytes(reportFile()).contains("[START]" + QByteArray(c.start) + "[END]" + c.end))
            << zoltest::readBytes(reportFile()).toStdString();
    }
    // One run for each case.
    EXPECT_EQ(runs, 2);
}

// The list still shows the comma after the box is unchecked, but an unchecked export saves
// FileDelimiter as -1 and CreateExport as N, and asks no file question.
TEST_F(FrmReportSpecsTest, UncheckingTheExportStoresNoDelimiterWhateverTheListShows)
{
    state.payroll.createExport = true;
    state.payroll.fileDelimiter = QStringLiteral("1");
    writeReportFile();
    frmReportSpecs window(state, actions());
    window.show();
    ASSERT_TRUE(window.Check1->isChecked());

    // Unchecking updates the state at once, before any Accept.
    clickBox(window.Check1);
    EXPECT_FALSE(state.payroll.createExport);
    for (QWidget* w : std::initializer_list<QWidget*>{window.CboDelimit, window.Text1, window.Text2, window.Check2})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(window.CboDelimit->currentIndex(), CommaItem);

    QTest::keyClick(&window, Qt::Key_F10);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ini().contains(QStringLiteral("FileDelimiter=-1\r\n"))) << ini().toStdString();
    EXPECT_TRUE(ini().contains(QStringLiteral("CreateExport=N\r\n"))) << ini().toStdString();
    EXPECT_TRUE(asked.isEmpty());
}

// With no report file KC leaves the box unchecked. Checking it refills the name and folder from
// the settings and, in KC, checks and enables the summary.
TEST_F(FrmReportSpecsTest, CheckingTheExportRefillsItsFieldsAndInKcSummarizes)
{
    state.payroll.format = QStringLiteral("KC");
    state.payroll.createExport = false;
    state.payroll.payrollFile = QStringLiteral("kc.txt");
    frmReportSpecs window(state, actions());   // no report file: the box stays as the settings say
    window.show();
    ASSERT_FALSE(window.Check1->isChecked());
    ASSERT_FALSE(window.Check2->isChecked());

    clickBox(window.Check1);
    EXPECT_TRUE(state.payroll.createExport);
    EXPECT_TRUE(window.Check2->isChecked());
    EXPECT_TRUE(window.Check2->isEnabled());
    EXPECT_EQ(window.Text1->text(), QStringLiteral("kc.txt"));
    EXPECT_EQ(window.Text2->text(), dataFolder);

    // The summary is cleared and a name typed; turning the export off and on again refills both
    // from the settings, so edits made before unchecking are lost.
    clickBox(window.Check2);
    window.Text1->setText(QStringLiteral("typed.txt"));
    clickBox(window.Check1);
    clickBox(window.Check1);
    EXPECT_TRUE(window.Check2->isChecked());
    EXPECT_EQ(window.Text1->text(), QStringLiteral("kc.txt"));
}

// A missing export folder raises a Yes/No question before anything is saved or run.
TEST_F(FrmReportSpecsTest, AMissingFolderIsCreatedOnYesAndOnNoNothingGoesOn)
{
    const QString folder = root.filePath(QStringLiteral("newpay"));
    frmReportSpecs window(state, actions());
    window.show();
    chooseExport(window, folder);

    dialogs.queueYesNo(false);
    QTest::mouseClick(window.CmdOKCancel[0], Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Kind::YesNo);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Export Path Does not exist. Create?"));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Path Not Found"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Accept stays disabled after No, so only F10 can try again.
    EXPECT_FALSE(window.CmdOKCancel[0]->isEnabled());
    EXPECT_EQ(status(window), QStringLiteral("Status: Setting Up Report"));
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(QFile::exists(reportFile()));
    // Neither the choices nor the report file are saved while the folder is refused.
    EXPECT_FALSE(ini().contains(QStringLiteral("CreateExport")));
    EXPECT_TRUE(window.isVisible());

    // F10 works while the button stays disabled.
    dialogs.queueYesNo(true);
    // F10 from the name field repeats the question, and Yes creates the folder, saves the path and
    // runs.
    QTest::keyClick(window.Text1, Qt::Key_F10);
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ini().contains(QStringLiteral("PayRoll Export Path=") + folder + QStringLiteral("\r\n")));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(dialogs.unexpectedQuestions(), 0);
}

// Neither the folder nor its parent "missing" exists, and the test expects the creation to fail
// with a message naming the path.
TEST_F(FrmReportSpecsTest, AFolderThatCannotBeCreatedStopsWithItsName)
{
    const QString folder = root.filePath(QStringLiteral("missing/newpay"));
    frmReportSpecs window(state, actions());
    chooseExport(window, folder);
    dialogs.queueYesNo(true);
    // Calls the Accept handler directly; the window need not be shown for it.
    window.CmdOKCancel_Click(0);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("The export folder %1 could not be created.").arg(folder));
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(QFile::exists(reportFile()));
}

TEST_F(FrmReportSpecsTest, AnExistingExportFileGoesAsTheAnswerSays)
{
    // The renamed file's name is built by cutting the path at its first dot, so a dot in the data
    // folder would give a different name.
    ASSERT_FALSE(dataFolder.contains(u'.')) << "the rename cuts the path at its first dot";
    const QString existing = dataFolder + QStringLiteral("/Ded.csv");
    // Today's date in C-locale MMMdd goes between name and extension: on 5 March, Ded.csv becomes
    // DedMar05.csv.
    const QString renamed = dataFolder + QStringLiteral("/Ded") + QLocale::c().toString(QDate::currentDate(), QStringLiteral("MMMdd"))
                            + QStringLiteral(".csv");
    const struct {
        int answer;
        int runs;
        bool existingAtRun;
        bool renamedAtRun;
    } cases[] = {
        {OverwriteAnswer, 1, false, false},
        {RenameAnswer, 1, false, true},
        {AddAnswer, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // A file left by the previous case under the renamed name would make the rename fail, as
        // the next test shows.
        QFile::remove(renamed);
        ASSERT_TRUE(zoltest::writeBytes(existing, "old\r\n"));
        runs = 0;
        asked.clear();
        answer = c.answer;
        bool existingAtRun = false;
        bool renamedAtRun = false;
        // Captures locals by reference; it is called only during this case's Accept, while they
        // still exist.
        duringRun = [&] {
            existingAtRun = QFile::exists(existing);
            renamedAtRun = zoltest::readBytes(renamed) == "old\r\n";
        };
        frmReportSpecs window(state, actions());
        chooseExport(window, dataFolder);
        window.CmdOKCancel_Click(0);
        EXPECT_EQ(asked, QStringList{existing});
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(existingAtRun, c.existingAtRun);
        EXPECT_EQ(renamedAtRun, c.renamedAtRun);
    }
}

// Cancel returns the focus to the file name and leaves the window open, the old file untouched and
// no report file written.
TEST_F(FrmReportSpecsTest, CancellingTheFileQuestionGoesBackToTheFileName)
{
    ASSERT_TRUE(zoltest::writeBytes(dataFolder + QStringLiteral("/Ded.csv"), "old\r\n"));
    answer = CancelAnswer;
    frmReportSpecs window(state, actions());
    window.show();
    chooseExport(window, dataFolder);
    window.CboDelimit->setFocus();
    QTest::keyClick(window.CboDelimit, Qt::Key_F10);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(window.focusWidget(), window.Text1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(zoltest::readBytes(dataFolder + QStringLiteral("/Ded.csv")), QByteArray("old\r\n"));
    EXPECT_FALSE(QFile::exists(reportFile()));
}

// The old file could not be moved aside: the run would have added to it as if it were new.
TEST_F(FrmReportSpecsTest, AFileTheFileSystemKeepsStopsTheRunAndTheMarker)
{
    // The renamed name is taken before the run so the rename below has nowhere to go.
    const QString existing = dataFolder + QStringLiteral("/Ded.csv");
    const QString renamed = dataFolder + QStringLiteral("/Ded") + QLocale::c().toString(QDate::currentDate(), QStringLiteral("MMMdd"))
                            + QStringLiteral(".csv");
    ASSERT_TRUE(zoltest::writeBytes(existing, "old\r\n"));
    ASSERT_TRUE(zoltest::writeBytes(renamed, "this morning\r\n"));
    const QString iniBefore = ini();
    answer = RenameAnswer;
    frmReportSpecs window(state, actions());
    chooseExport(window, dataFolder);
    window.CmdOKCancel_Click(0);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("The export file %1 could not be renamed").arg(existing)))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(runs, 0);
    // Nothing is saved when the rename fails: settings, marker and report file stay as they were.
    EXPECT_EQ(ini(), iniBefore);
    EXPECT_EQ(state.payroll.lastInvoice, QString());
    EXPECT_FALSE(QFile::exists(reportFile()));

    // The same window is accepted again, this time with overwrite, and the hook makes only the
    // export file's removal fail with EPERM.
    faults::installHook([](const char* point) { return std::strcmp(point, "export file remove") == 0 ? EPERM : 0; });
    answer = OverwriteAnswer;
    window.CmdOKCancel_Click(0);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("The export file %1 could not be deleted").arg(existing)))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(zoltest::readBytes(existing), QByteArray("old\r\n"));
}

// Two sales, invoices 7 and 8 on 2 and 6 March, with a range starting 4 March: the marker becomes
// 7, the last sale before the start, zero-padded to seven digits.
TEST_F(FrmReportSpecsTest, TheRunIsStartedOnceWithTheSavedChoices)
{
    addEmployee("E1", "1001", "Doe", "John");
    addCharge(7, "E1", {{0, 100}}, "", " ", 930, "20260302");
    addCharge(8, "E1", {{0, 100}}, "", " ", 930, "20260306");
    writeReportFile();
    frmReportSpecs window(state, actions());
    window.show();
    chooseExport(window, dataFolder);
    window.Check2->setChecked(true);
    window.dtpStartDate->setDate(QDate(2026, 3, 4));
    window.dtpEndDate->setDate(QDate(2026, 3, 10));

    // Runs inside the run callback, so it checks what the run is handed rather than what is left
    // afterwards.
    duringRun = [&] {
        EXPECT_EQ(state.startMode, StartMode::Export);
        EXPECT_EQ(state.reportSpec.Title, QStringLiteral("PayRoll Deductions"));
        EXPECT_EQ(state.reportSpec.StartKey, QStringLiteral("20260304"));
        EXPECT_EQ(state.reportSpec.EndKey, QStringLiteral("20260310"));
        EXPECT_EQ(state.payroll.lastInvoice, QStringLiteral("0000007"));   // the last sale before the 4th
        EXPECT_EQ(state.payroll.fileDelimiter, QStringLiteral("1"));
        EXPECT_TRUE(state.payroll.summarizeEmployee);
        EXPECT_TRUE(state.payroll.createExport);
        EXPECT_EQ(state.payroll.payrollFile, QStringLiteral("Ded"));
        // The report file is rewritten whole: tags not in kReportLine, such as SUBTITLE and
        // FILENAME, appear with empty values and PRIORS is N.
        EXPECT_EQ(zoltest::readBytes(reportFile()),
                  QByteArray("[ID][COMPANY][TITLE]PayRoll Deductions[SUBTITLE][START]03/04/2026[END]03/10/2026[DATES]2"
                             "[SPEC3LABEL][SPEC3][SPEC4LABEL][SPEC4][PRIORS]N[REG][FILENAME]\r\n"));
        for (const char* line : {"Last Invoice in Export Range=0000007\r\n", "FileDelimiter=1\r\n",
                                 "SummarizeEmployee=Y\r\n", "CreateExport=Y\r\n", "PayRollFile=Ded\r\n"})
            EXPECT_TRUE(ini().contains(QString::fromLatin1(line))) << line << "\n" << ini().toStdString();
    };
    QTest::mouseClick(window.CmdOKCancel[0], Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // Kronos does not shut down after a run.
    EXPECT_EQ(shutdowns, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
}

// A marker already set is kept; "0000000" counts as unset, as does an empty one, and both are
// replaced by the last sale before the start, invoice 7.
TEST_F(FrmReportSpecsTest, AMarkerAlreadySetIsKept)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"0000100", "0000100"}, {"0000000", "0000007"}, {"", "0000007"}};
    addEmployee("E1", "1001", "Doe", "John");
    addCharge(7, "E1", {{0, 100}}, "", " ", 930, "20260302");
    state.payroll.format = QStringLiteral("CRS");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        state.payroll.lastInvoice = QString::fromLatin1(c.before);
        frmReportSpecs window(state, actions());
        window.dtpStartDate->setDate(QDate(2026, 3, 4));
        window.CmdOKCancel_Click(0);
        EXPECT_EQ(state.payroll.lastInvoice, QString::fromLatin1(c.after));
    }
}

// Read-only settings stop the Accept with one message before the marker, the start mode or the
// settings change.
TEST_F(FrmReportSpecsTest, ASettingsFileThatCannotBeWrittenRunsNothing)
{
    QFile::setPermissions(file(QStringLiteral("ZOL.INI")), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QString iniBefore = ini();
    frmReportSpecs window(state, actions());
    window.CmdOKCancel_Click(0);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Unable to open ZOL Settings File, ZOL.INI."))) << dialogs.lastText().toStdString();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(state.payroll.lastInvoice, QString()) << "the marker is as it was";
    EXPECT_EQ(state.startMode, StartMode::Interactive);
    EXPECT_EQ(ini(), iniBefore);
}

TEST_F(FrmReportSpecsTest, AReportFileThatCannotBeWrittenSavesAndRunsNothing)
{
    const QString iniBefore = ini();
    frmReportSpecs window(state, actions());
    // The hook goes in after construction so the window loads normally, and comes out right after
    // the click so only the Accept's writes fail.
    faults::installHook([](const char* point) { return std::strcmp(point, "file write") == 0 ? ENOSPC : 0; });
    window.CmdOKCancel_Click(0);
    faults::installHook(nullptr);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("The report specifications could not be saved: ")))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(state.payroll.lastInvoice, QString());
    EXPECT_EQ(ini(), iniBefore);
}

// Both refusals come before the Accept button is disabled or the status changes.
TEST_F(FrmReportSpecsTest, ChoicesThatCannotBeRightAreRefusedBeforeAnythingChanges)
{
    frmReportSpecs window(state, actions());
    window.show();
    window.dtpStartDate->setDate(QDate(2026, 3, 6));
    window.dtpEndDate->setDate(QDate(2026, 3, 5));
    window.CmdOKCancel_Click(0);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("The starting date is after the ending date."));

    window.dtpStartDate->setDate(QDate(2026, 3, 5));
    // A name of only a space counts as no name.
    chooseExport(window, dataFolder, QStringLiteral(" "));
    window.CmdOKCancel_Click(0);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Enter the name of the export file."));

    EXPECT_TRUE(window.CmdOKCancel[0]->isEnabled());
    EXPECT_EQ(status(window), QStringLiteral("Status:"));
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(QFile::exists(reportFile()));
}

// KC shuts the program down however the window is closed; the other formats do not.
TEST_F(FrmReportSpecsTest, ClosingEndsTheProgramOnlyInKc)
{
    const struct {
        const char* format;
        const char* how;
        int shutdowns;
    } cases[] = {
        {"KC", "escape", 1}, {"KC", "cancel", 1}, {"KC", "run", 1},
        {"Kronos", "escape", 0}, {"CRS", "run", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.how);
        state.payroll.format = QString::fromLatin1(c.format);
        // A marker already set is kept on Accept, so no sale search is needed for it.
        state.payroll.lastInvoice = QStringLiteral("0000100");
        shutdowns = 0;
        frmReportSpecs window(state, actions());
        // Unchecked after loading, since KC checks the export on load; this keeps folder and file
        // questions out of the run case.
        window.Check1->setChecked(false);
        window.show();
        const std::string how = c.how;
        if (how == "escape")
            QTest::keyClick(window.Text1, Qt::Key_Escape);
        else if (how == "cancel")
            QTest::mouseClick(window.CmdOKCancel[1], Qt::LeftButton);
        else
            QTest::keyClick(&window, Qt::Key_F10);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(shutdowns, c.shutdowns);
    }
}

// Before any choice the answer is Rename.
TEST(FrmFileExistWindow, ShowsTheFileTheQuestionAndTheChoices)
{
    FrmFileExist window(QStringLiteral("/srv/pay/Ded.txt"));
    EXPECT_TRUE(window.lblFile->text().contains(QStringLiteral("/srv/pay/Ded.txt")));
    EXPECT_EQ(window.Label1[0]->text(), QStringLiteral("already exists."));
    EXPECT_EQ(window.Label1[1]->text(), QStringLiteral("Do you want to:"));
    EXPECT_EQ(window.Option1[0]->text(), QStringLiteral("Overwrite"));
    EXPECT_EQ(window.Option1[1]->text(), QStringLiteral("Rename Existing File"));
    EXPECT_EQ(window.Option1[2]->text(), QStringLiteral("Add New Data to Existing File"));
    EXPECT_EQ(window.Command1[0]->text(), QStringLiteral("Esc"));
    EXPECT_EQ(window.Command1[1]->text(), QStringLiteral("Accept"));
    EXPECT_EQ(window.answer(), RenameAnswer);
}

// Clicking an option answers and closes at once. Accept returns the default Rename, and both Esc
// ways return Cancel.
TEST(FrmFileExistWindow, AnOptionAnswersAtOnceAndEscCancels)
{
    const struct {
        const char* how;
        int answer;
    } cases[] = {
        {"option 0", OverwriteAnswer}, {"option 1", RenameAnswer}, {"option 2", AddAnswer},
        {"accept", RenameAnswer}, {"esc button", CancelAnswer}, {"escape key", CancelAnswer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        FrmFileExist window(QStringLiteral("/srv/pay/Ded.txt"));
        window.show();
        const std::string how = c.how;
        if (how.rfind("option ", 0) == 0)
            clickBox(window.Option1[how.back() - '0']);
        else if (how == "accept")
            QTest::mouseClick(window.Command1[1], Qt::LeftButton);
        else if (how == "esc button")
            QTest::mouseClick(window.Command1[0], Qt::LeftButton);
        else
            QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.answer(), c.answer);
    }
}

} // namespace
