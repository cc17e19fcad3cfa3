/*
 * Drives the report preview window frmSMPRNT_PREVIEW through its controls, keys and menu: paging,
 * zoom, find, printing, saving as PDF or as a price-level CSV, and mailing the report. PreviewTest
 * builds a ReportsContext on ScriptedDialogs inside a temporary folder, together with a sample
 * report. open() then creates the window with its PDF name prompt, printer factory and mail
 * program set by the test. Every message box and input goes through dialogs, which records what
 * was shown and hands out the answers queued beforehand, in order. PreviewPrintTest prints to a
 * PDF read back with pdftotext, and PreviewMailTest points ZOL_MAIL_PROGRAM at a shell script that
 * records how it was called.
 */
#include "platform/mail_client.h"
#include "platform/scripted_dialogs.h"
#include "reports/preview_actions.h"
#include "reports/report_document.h"
#include "reports/reports_context.h"
#include "reports/ui/frm_smprnt_preview.h"
#include "reports/ui/report_page_view.h"
#include "support/fixture_files.h"
#include "support/qt_printers.h"
#include "support/report_samples.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zol;

namespace {

using zoltest::pdfText;
using zoltest::readBytes;
using zoltest::writeBytes;

// The pages of a PDF as pdftotext gives them.
QStringList pdfPages(const QString& pdf) { return pdfText(pdf).split(u'\f', Qt::SkipEmptyParts); }

// The blank-separated words of a page's text.
QStringList words(const QString& text) { return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts); }

// Members are built in declaration order, so root exists before context keeps its settings under
// root/config. The 150-row sample must span more than two pages, which the first test asserts.
struct PreviewTest : ::testing::Test {
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    ReportsContext context{dialogs, UserSettings(root.filePath(QStringLiteral("config")))};
    ReportDocument document = zoltest::sampleReport(150);
    std::unique_ptr<frmSMPRNT_PREVIEW> window;
    QStringList askedPdfFolders;
    // What the PDF name prompt returns. An empty answer means the prompt was cancelled, and then
    // nothing is saved.
    QString pdfAnswer;

    void SetUp() override
    {
        // The data folder is created up front because save and mail write their files there.
        // AnUnwritableDataFolderIsTold points it at a folder that is never created.
        context.dataPath = root.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(context.dataPath));
        context.companyName = QStringLiteral("ACME Stores");
    }

    frmSMPRNT_PREVIEW& open()
    {
        // Assigning window destroys any earlier one, so a test may call open() more than once, as
        // the cancelled-CSV test does in its loop.
        window = std::make_unique<frmSMPRNT_PREVIEW>(context, document);
        window->askPdfFileName = [this](const QString& folder) {
            askedPdfFolders << folder;
            return pdfAnswer;
        };
        // By default no printer can be made, which the window reports as "No printer is set up".
        // Only PreviewPrintTest supplies a real PDF printer.
        window->currentPrinter = [] { return std::unique_ptr<QPrinter>(); };
        // No mail program by default; PreviewMailTest sets it from the environment.
        window->mailProgram = QString();
        return *window;
    }

    QString data(const QString& name) const { return QDir(context.dataPath).filePath(name); }
    // Where the row that begins "E<n>" was laid out (1-based page), 0 when nowhere.
    int pageOfRow(int n) const
    {
        // QStringList::contains compares whole items, so "E12" matches only the item E12 and not
        // E120.
        const QString row = QStringLiteral("E%1").arg(n);
        for (int page = 0; page < window->layout().pageCount(); ++page)
            if (window->layout().pageTexts(page).contains(row))
                return page + 1;
        return 0;
    }
};

} // namespace

TEST_F(PreviewTest, StartsOnPageOneAtHundredPercentWithTheControlsOfTheWindow)
{
    frmSMPRNT_PREVIEW& w = open();
    // The paging tests below rely on at least three pages.
    ASSERT_GT(w.pages().count(), 2);
    EXPECT_EQ(w.lblPageOf->text(), QStringLiteral("Page 1 of %1").arg(w.pages().count()));
    EXPECT_EQ(w.cboZoom->currentText(), QStringLiteral("100%"));
    QStringList items;
    for (int i = 0; i < w.cboZoom->count(); ++i)
        items << w.cboZoom->itemText(i);
    EXPECT_EQ(items, (QStringList{"25%", "50%", "75%", "100%", "125%", "150%", "175%", "200%"}));
    // cmdMove holds First, Next, Previous and Last at indices 0 to 3. MoveTo takes the same
    // indices.
    EXPECT_EQ((QStringList{w.cmdMove[0]->text(), w.cmdMove[1]->text(), w.cmdMove[2]->text(), w.cmdMove[3]->text()}),
              (QStringList{"&First", "&Next", "Pre&vious", "&Last"}));
    EXPECT_EQ((QStringList{w.cmdPrint->text(), w.cmdSave->text(), w.cmdSendMail->text(), w.cmdClose->text()}),
              (QStringList{"F9 &Print", "F7 &Save", "F8 Email", "Esc Cancel"}));
    QStringList menu;
    for (QAction* action : w.mnuPrint->actions())
        menu << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(menu, (QStringList{"Printer &Setup", "&All Pages", "&Current Page", "&Save As", "Send &E-Mail", "-", "E&xit"}));
    // Only the first two find buttons are used. Find and find-next stay disabled while the find
    // box is empty.
    EXPECT_TRUE(w.cmdFind[2]->isHidden());
    EXPECT_TRUE(w.cmdFind[3]->isHidden());
    EXPECT_FALSE(w.cmdFind[0]->isEnabled());
    EXPECT_FALSE(w.cmdFind[1]->isEnabled());
}

// Typed into the zoom box, then Enter: the zoom applied and the text the box shows then.
TEST_F(PreviewTest, TypedZoomIsKeptBetweenTenAndThreeHundredPercent)
{
    // Typed values are clamped to 10..300, so 500 gives 300 and both 5 and 0 give 10. The box
    // shows the zoom right-aligned in three characters, so 10 shows as " 10%".
    const struct {
        const char* typed;
        double zoom;
        const char* shown;
    } cases[] = {
        {"500", 300, "300%"},
        {"5", 10, " 10%"},
        {"75", 75, " 75%"},
        {"150", 150, "150%"},
        {"0", 10, " 10%"},
        {"x1y2z", 12, " 12%"},       // letters are ignored, the digits typed
        {"abc", 100, "100%"},        // nothing typed: the box still shows a zoom
    };
    frmSMPRNT_PREVIEW& w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The box text and the page zoom are both reset, so each row starts from 100% whatever the
        // row before left.
        w.cboZoom->setEditText(QStringLiteral("100%"));
        w.vsvPrinter->setZoom(100);
        QTest::keyClicks(w.cboZoom, QString::fromLatin1(c.typed));
        // Enter applies the typed value. Applying it by leaving the box is checked in the next
        // test but one.
        QTest::keyClick(w.cboZoom, Qt::Key_Return);
        EXPECT_EQ(w.vsvPrinter->zoom(), c.zoom);
        EXPECT_EQ(w.cboZoom->currentText(), QString::fromLatin1(c.shown));
    }
}

TEST_F(PreviewTest, ChoosingAZoomItemScalesThePage)
{
    frmSMPRNT_PREVIEW& w = open();
    // The drawn page excludes a margin on each side, so doubling the zoom doubles this width,
    // within two pixels of rounding.
    const int width100 = w.vsvPrinter->width() - 2 * ReportPageView::kMargin;
    // Emitting activated stands for picking an item from the list. Index 7 is the eighth item.
    Q_EMIT w.cboZoom->activated(7);   // "200%"
    EXPECT_EQ(w.vsvPrinter->zoom(), 200);
    EXPECT_NEAR(w.vsvPrinter->width() - 2 * ReportPageView::kMargin, 2 * width100, 2);
    Q_EMIT w.cboZoom->activated(0);   // "25%"
    EXPECT_EQ(w.vsvPrinter->zoom(), 25);
    // A zoom set on the page itself shows in the box.
    w.vsvPrinter->setZoom(60);
    EXPECT_EQ(w.cboZoom->currentText(), QStringLiteral(" 60%"));
}

TEST_F(PreviewTest, LeavingTheZoomBoxAppliesWhatWasTyped)
{
    frmSMPRNT_PREVIEW& w = open();
    w.show();
    // Focus only moves within a shown, active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.cboZoom->setFocus();
    QTest::keyClicks(w.cboZoom, QStringLiteral("60"));
    // Moving focus to the find box, without Enter, applies the typed 60.
    w.txtFind->setFocus();
    EXPECT_EQ(w.vsvPrinter->zoom(), 60);
    EXPECT_EQ(w.cboZoom->currentText(), QStringLiteral(" 60%"));
}

TEST_F(PreviewTest, OnePageDocumentHasNoPaging)
{
    // Three rows fit on one page, so every move button is disabled and page keys leave the view on
    // page index 0.
    document = zoltest::sampleReport(3);
    frmSMPRNT_PREVIEW& w = open();
    for (QPushButton* move : w.cmdMove)
        EXPECT_FALSE(move->isEnabled());
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home}) {
        QTest::keyClick(w.txtFind, key);
        EXPECT_EQ(w.lblPageOf->text(), QStringLiteral("Page 1 of 1"));
        EXPECT_EQ(w.vsvPrinter->page(), 0);
    }
}

TEST_F(PreviewTest, KeysAndButtonsMoveThroughThePages)
{
    frmSMPRNT_PREVIEW& w = open();
    const int last = w.pages().count();
    for (QPushButton* move : w.cmdMove)
        EXPECT_TRUE(move->isEnabled());
    // Each step acts, then expects the 1-based number in the label and the 0-based page in the
    // view. Keys sent to the find box, to the window itself and to the zoom box all move the page.
    const struct {
        std::function<void()> act;
        int page;
    } steps[] = {
        {[&] { QTest::keyClick(w.txtFind, Qt::Key_PageDown); }, 2},
        {[&] { QTest::keyClick(&w, Qt::Key_End); }, last},
        {[&] { QTest::mouseClick(w.cmdMove[1], Qt::LeftButton); }, last},   // nothing after the last
        {[&] { QTest::keyClick(w.cboZoom, Qt::Key_PageUp); }, last - 1},
        {[&] { QTest::keyClick(w.txtFind, Qt::Key_Home); }, 1},
        {[&] { QTest::mouseClick(w.cmdMove[2], Qt::LeftButton); }, 1},      // nothing before the first
        {[&] { QTest::mouseClick(w.cmdMove[3], Qt::LeftButton); }, last},
        {[&] { QTest::mouseClick(w.cmdMove[0], Qt::LeftButton); }, 1},
        {[&] { QTest::mouseClick(w.cmdMove[1], Qt::LeftButton); }, 2},
    };
    int n = 0;
    for (const auto& step : steps) {
        // Steps are traced from 1, so a failure names the step.
        SCOPED_TRACE(++n);
        step.act();
        EXPECT_EQ(w.lblPageOf->text(), QStringLiteral("Page %1 of %2").arg(step.page).arg(last));
        EXPECT_EQ(w.vsvPrinter->page(), step.page - 1);
    }
}

TEST_F(PreviewTest, FindShowsTheHitsPageAndFindNextGoesOn)
{
    // This row is appended last, so "Total" has exactly one hit, on the last page, which the end
    // of this test relies on.
    document.AddReportRow(QStringLiteral("<2000|^1500|>1500;Total|03/01/2026|7.77"));
    frmSMPRNT_PREVIEW& w = open();
    const int hitPage = pageOfRow(120);
    // E120 must lie beyond page 1, or finding it would not show that the page moved.
    ASSERT_GT(hitPage, 1);

    // The lower-case "e120" still finds row E120.
    QTest::keyClicks(w.txtFind, QStringLiteral("e120"));
    EXPECT_TRUE(w.cmdFind[0]->isEnabled());
    EXPECT_TRUE(w.cmdFind[1]->isEnabled());
    QTest::mouseClick(w.cmdFind[0], Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(w.lblPageOf->text(), QStringLiteral("Page %1 of %2").arg(hitPage).arg(w.pages().count()));

    // The hit is marked on the page on screen: red ink around it, none without the mark.
    const QRect box = w.vsvPrinter->widgetRect(w.search().hit()->box).adjusted(-3, -3, 3, 3);
    auto reddish = [&](const QImage& image) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A pixel counts as red when red is above 150 and green and blue are both below
                // 110.
                if (c.red() > 150 && c.green() < 110 && c.blue() < 110)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(reddish(w.vsvPrinter->grab().toImage()));
    // With the highlight cleared, the same area must hold no red, so the red came from the mark
    // and not from the page itself.
    w.vsvPrinter->setHighlight(std::nullopt);
    EXPECT_FALSE(reddish(w.vsvPrinter->grab().toImage()));

    // "Amount" is found in the heading of each page in turn; F3 goes on from the last hit.
    w.txtFind->setText(QStringLiteral("Amount"));
    // Find starts at page 1, while F3 and cmdFind[1] go on from the current hit. The trace is
    // pages 1, 2, 3, then Find again returns to 1.
    QTest::mouseClick(w.cmdFind[0], Qt::LeftButton);
    EXPECT_EQ(w.pages().current(), 1);
    QTest::keyClick(w.txtFind, Qt::Key_F3);
    EXPECT_EQ(w.pages().current(), 2);
    QTest::mouseClick(w.cmdFind[1], Qt::LeftButton);
    EXPECT_EQ(w.pages().current(), 3);
    QTest::mouseClick(w.cmdFind[0], Qt::LeftButton);
    EXPECT_EQ(w.pages().current(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Past the last hit: the document has been searched, and the next search starts over.
    w.txtFind->setText(QStringLiteral("Total"));
    QTest::mouseClick(w.cmdFind[0], Qt::LeftButton);
    EXPECT_EQ(w.pages().current(), w.pages().count());
    // The only "Total" is already shown, so F3 reports the document searched. The next F3 starts
    // over, finds the same hit on the last page and shows no new dialog.
    QTest::keyClick(w.txtFind, Qt::Key_F3);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("The document has been searched.\nCannot find the string 'Total'"));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Not Found"));
    QTest::keyClick(w.txtFind, Qt::Key_F3);
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(w.pages().current(), w.pages().count());
}

TEST_F(PreviewTest, EmptyOrMissingSearchTextOnlyTellsSo)
{
    frmSMPRNT_PREVIEW& w = open();
    // MoveTo(1) is Next, so the window is now on page 2.
    w.MoveTo(1);
    // Called directly because the button is disabled while the box is empty. The empty search only
    // prompts and stays on page 2.
    w.cmdFind_Click(0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Please enter value for which to search"));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Search for ???"));
    EXPECT_EQ(w.pages().current(), 2);

    QTest::keyClicks(w.txtFind, QStringLiteral("nowhere"));
    // The F key is typed as a letter, so the search text becomes "nowheref".
    QTest::keyClick(w.txtFind, Qt::Key_F);   // typing goes on; only the button finds
    QTest::mouseClick(w.cmdFind[0], Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("The document has been searched.\nCannot find the string 'nowheref'"));
    EXPECT_EQ(w.pages().current(), 2);
    w.txtFind->clear();
    EXPECT_FALSE(w.cmdFind[0]->isEnabled());
    EXPECT_FALSE(w.cmdFind[1]->isEnabled());
}

// Counts the printers the factory made. The whole fixture is skipped when pdftotext, which reads
// the printed pages back, is missing.
struct PreviewPrintTest : PreviewTest {
    QString output;
    int printersMade = 0;
    void SetUp() override
    {
        PreviewTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        output = root.filePath(QStringLiteral("printed.pdf"));
    }
    frmSMPRNT_PREVIEW& openWithPdfPrinter()
    {
        frmSMPRNT_PREVIEW& w = open();
        // The factory reads output when it runs, so a test may change output after opening, as the
        // failing-printer test does.
        w.currentPrinter = [this] {
            ++printersMade;
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(output);
            return printer;
        };
        return w;
    }
};

TEST_F(PreviewPrintTest, CurrentPagePrintsOnlyThePageShown)
{
    frmSMPRNT_PREVIEW& w = openWithPdfPrinter();
    w.MoveTo(1);
    // Two Next moves from page 1 reach page 3.
    w.MoveTo(1);
    ASSERT_EQ(w.pages().current(), 3);
    // mnuPrint_item[1] prints only the current page.
    w.mnuPrint_item[1]->trigger();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    const QStringList printed = pdfPages(output);
    ASSERT_EQ(printed.size(), 1);
    // The first body row of each page: the third page's and no other.
    const auto firstRow = [&](int page) {
        const QStringList texts = w.layout().pageTexts(page);
        // A page's first body row is the text item right after its "Amount" heading. Comparing
        // whole words keeps E1 from matching inside E10.
        return texts.at(texts.indexOf(QStringLiteral("Amount")) + 1);
    };
    const QStringList onSheet = words(printed[0]);
    EXPECT_TRUE(onSheet.contains(firstRow(2))) << printed[0].toStdString();
    EXPECT_FALSE(onSheet.contains(firstRow(0)));
    EXPECT_FALSE(onSheet.contains(firstRow(1)));
    // The footer on the sheet gives the page's number in the document, not its position among the
    // sheets printed.
    EXPECT_TRUE(printed[0].contains(QStringLiteral("Page 3")));
    // After printing, the print button and both print items are enabled again.
    EXPECT_TRUE(w.cmdPrint->isEnabled());
    EXPECT_TRUE(w.mnuPrint_item[0]->isEnabled());
    EXPECT_TRUE(w.mnuPrint_item[1]->isEnabled());
}

TEST_F(PreviewPrintTest, F9PrintsEveryPage)
{
    frmSMPRNT_PREVIEW& w = openWithPdfPrinter();
    w.MoveTo(3);
    // F9 prints all pages from any current page, here the last one, with a single printer.
    QTest::keyClick(w.txtFind, Qt::Key_F9);
    EXPECT_EQ(printersMade, 1);
    const QStringList printed = pdfPages(output);
    ASSERT_EQ(printed.size(), w.pages().count());
    EXPECT_TRUE(words(printed[0]).contains(QStringLiteral("E1")));
}

TEST_F(PreviewPrintTest, AFailingOrMissingPrinterIsToldAndPrintingComesBack)
{
    frmSMPRNT_PREVIEW& w = openWithPdfPrinter();
    // The printer now targets a folder that does not exist, so the print cannot start.
    output = root.filePath(QStringLiteral("no-such-folder/printed.pdf"));
    w.CmdPrint_Click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("The report could not be started on the printer or file."));
    EXPECT_TRUE(w.cmdPrint->isEnabled());

    // A factory that makes no printer gives the no-printer message. Both failures leave printing
    // enabled.
    w.currentPrinter = [] { return std::unique_ptr<QPrinter>(); };
    w.mnuPrint_item[0]->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("No printer is set up. Set up a printer, or save the report as a PDF file."));
    EXPECT_TRUE(w.cmdPrint->isEnabled());
}

TEST_F(PreviewPrintTest, PrinterSetupChoiceHoldsForLaterPrints)
{
    frmSMPRNT_PREVIEW& w = openWithPdfPrinter();
    const QString chosen = root.filePath(QStringLiteral("chosen.pdf"));
    // The setup dialog's answer: a PDF file and pages 2 to 3. Printer Setup prints at once with
    // that choice, giving two pages. A later Current Page print goes to the same file with one
    // page and does not touch output.
    w.printerDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(chosen);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return true;
    };
    w.mnuPrinterSetup->trigger();
    EXPECT_EQ(pdfPages(chosen).size(), 2);
    // The file is removed, so the next check sees only the second print.
    QFile::remove(chosen);
    w.MoveTo(3);
    w.mnuPrint_item[1]->trigger();
    EXPECT_EQ(pdfPages(chosen).size(), 1);
    EXPECT_EQ(printersMade, 1);   // asked once, for the setup dialog's start
    EXPECT_FALSE(QFile::exists(output));
}

// Save with the price-level CSV of another program in the data folder.
TEST_F(PreviewTest, PriceLevelCsvSavedUnderTheChosenName)
{
    frmSMPRNT_PREVIEW& w = open();
    // A priceLevel.tmp in the data folder makes Save first ask whether to save it as CSV.
    ASSERT_TRUE(writeBytes(data("priceLevel.tmp"), "A,1\r\n"));
    dialogs.queueYesNo(true);
    dialogs.queueInput(data("prices.csv"));
    // F7 is Save. With Yes and a name, the CSV ends up under that name, the tmp file is gone and
    // no PDF name is asked.
    QTest::keyClick(w.txtFind, Qt::Key_F7);

    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Save as csv file for import into Excel"));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Save Option"));
    EXPECT_EQ(dialogs.shown()[1].kind, ScriptedDialogs::Kind::Input);
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Save file as:"));
    EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("Save as"));
    EXPECT_EQ(readBytes(data("prices.csv")), QByteArray("A,1\r\n"));
    EXPECT_FALSE(QFile::exists(data("priceLevel.tmp")));
    EXPECT_TRUE(askedPdfFolders.isEmpty());   // the CSV was the save
}

TEST_F(PreviewTest, PriceLevelCsvOverwriteAskedAgainUntilYes)
{
    frmSMPRNT_PREVIEW& w = open();
    ASSERT_TRUE(writeBytes(data("priceLevel.tmp"), "new\r\n"));
    ASSERT_TRUE(writeBytes(data("priceLevel.csv"), "old\r\n"));
    // The overwrite question quotes the name in native separators, so the expected texts use the
    // same form.
    const QString proposal = QDir::toNativeSeparators(data("priceLevel.csv"));
    dialogs.queueYesNo(true);
    dialogs.queueInput(proposal);
    dialogs.queueYesNo(false);   // do not overwrite: the name is asked again
    dialogs.queueInput(proposal);
    dialogs.queueYesNo(true);
    // Answers are taken in order: Yes to CSV, a name, No to overwrite, the same name again, then
    // Yes. That gives the five dialogs listed below.
    w.cmdSave_Click();

    QStringList texts;
    for (const auto& shown : dialogs.shown())
        texts << shown.text + u'/' + shown.title;
    EXPECT_EQ(texts, (QStringList{"Save as csv file for import into Excel/Save Option", "Save file as:/Save as",
                                  proposal + " already exists. Overwrite?/File save error", "Save file as:/Save as",
                                  proposal + " already exists. Overwrite?/File save error"}));
    EXPECT_EQ(readBytes(data("priceLevel.csv")), QByteArray("new\r\n"));
    EXPECT_FALSE(QFile::exists(data("priceLevel.tmp")));
    // No question was asked beyond the queued answers.
    EXPECT_EQ(dialogs.unexpectedQuestions(), 0);
}

TEST_F(PreviewTest, PriceLevelCsvNameCancelledOrEmptyKeepsTheCsv)
{
    // Both a cancelled input and a blank name leave priceLevel.tmp as it was, write no other file
    // and skip the PDF. Each pass opens a fresh window.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QStringLiteral("  "))}) {
        frmSMPRNT_PREVIEW& w = open();
        ASSERT_TRUE(writeBytes(data("priceLevel.tmp"), "A,1\r\n"));
        dialogs.queueYesNo(true);
        dialogs.queueInput(answer);
        w.mnuPrint_Save->trigger();
        EXPECT_EQ(readBytes(data("priceLevel.tmp")), QByteArray("A,1\r\n"));
        EXPECT_TRUE(askedPdfFolders.isEmpty());
        EXPECT_EQ(QDir(context.dataPath).entryList(QDir::Files), QStringList{"priceLevel.tmp"});
    }
}

TEST_F(PreviewTest, PriceLevelCsvRefusedIsDeletedAndThePdfSaved)
{
    frmSMPRNT_PREVIEW& w = open();
    ASSERT_TRUE(writeBytes(data("priceLevel.tmp"), "A,1\r\n"));
    // Answering No deletes the tmp file and goes on to the PDF save. Its prompt is given the data
    // folder.
    dialogs.queueYesNo(false);
    // A name without an extension. The saved file gets .pdf added, as report.pdf below shows.
    pdfAnswer = root.filePath(QStringLiteral("report"));
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);

    EXPECT_FALSE(QFile::exists(data("priceLevel.tmp")));
    EXPECT_EQ(askedPdfFolders, QStringList{context.dataPath});
    EXPECT_TRUE(readBytes(root.filePath(QStringLiteral("report.pdf"))).startsWith("%PDF"));
    EXPECT_EQ(dialogs.shown().size(), 1);
    // The busy indicator was used at least once and was balanced back to depth zero.
    EXPECT_EQ(dialogs.busyDepth(), 0);
    EXPECT_GT(dialogs.busyCalls(), 0);
}

TEST_F(PreviewTest, SaveToAnUnwritablePlaceIsTold)
{
    frmSMPRNT_PREVIEW& w = open();
    pdfAnswer = root.filePath(QStringLiteral("no-such-folder/report.pdf"));
    w.cmdSave_Click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(QStringLiteral("The report could not be saved as")))
        << dialogs.lastText().toStdString();
    pdfAnswer.clear();   // cancelled: nothing at all
    w.cmdSave_Click();
    EXPECT_EQ(dialogs.shown().size(), 1);
}

// A stand-in for xdg-email that records its arguments, whether the attachment was there
// while it ran, and a copy of it.
struct PreviewMailTest : PreviewTest {
    QString script;
    void SetUp() override
    {
        PreviewTest::SetUp();
        script = root.filePath(QStringLiteral("mail-stand-in"));
        // The script writes each argument followed by a NUL byte to arguments in its own folder.
        // It writes yes or no to attached depending on whether the --attach file exists while it
        // runs, and copies that file to copy.pdf. It exits with STAND_IN_EXIT, or 0 when that is
        // unset.
        const QByteArray body =
            "#!/bin/sh\n"
            "dir=$(dirname \"$0\")\n"
            ": > \"$dir/arguments\"\n"
            "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$dir/arguments\"; done\n"
            "while [ $# -gt 0 ]; do\n"
            "  if [ \"$1\" = --attach ]; then\n"
            "    if [ -f \"$2\" ]; then echo yes > \"$dir/attached\"; cp \"$2\" \"$dir/copy.pdf\"; else echo no > \"$dir/attached\"; fi\n"
            "  fi\n"
            "  shift\n"
            "done\n"
            "exit ${STAND_IN_EXIT:-0}\n";
        ASSERT_TRUE(writeBytes(script, body));
        // Only the owner may read, write and run it; without the execute bit it could not be
        // started.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // mailProgram() reads this variable. TearDown unsets it and STAND_IN_EXIT, so later tests
        // start without them.
        qputenv("ZOL_MAIL_PROGRAM", script.toLocal8Bit());
    }
    void TearDown() override
    {
        qunsetenv("ZOL_MAIL_PROGRAM");
        qunsetenv("STAND_IN_EXIT");
    }
    // The window as the program makes it: the mail program from the environment.
    frmSMPRNT_PREVIEW& openForMail()
    {
        frmSMPRNT_PREVIEW& w = open();
        w.mailProgram = mailProgram();
        return w;
    }
    QStringList arguments()
    {
        QStringList list;
        // Each argument ends in a NUL, so splitting leaves one empty part after the last argument,
        // which removeLast drops.
        for (const QByteArray& part : readBytes(root.filePath(QStringLiteral("arguments"))).split('\0'))
            list << QString::fromUtf8(part);
        list.removeLast();
        return list;
    }
};

TEST_F(PreviewMailTest, F8MailsTheReportAsDoc1AndRemovesItWhenTheWindowCloses)
{
    // The earlier Doc1.pdf is replaced by the report, as the copy starting with %PDF shows.
    ASSERT_TRUE(writeBytes(data("Doc1.pdf"), "an earlier attachment"));
    frmSMPRNT_PREVIEW& w = openForMail();
    QSignalSpy finished(&w, &QDialog::finished);
    w.show();
    QTest::keyClick(w.txtFind, Qt::Key_F8);

    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    // The subject is the company name followed by one space, and the attachment is given in native
    // separators.
    EXPECT_EQ(arguments(), (QStringList{"--utf8", "--subject", "ACME Stores ", "--body",
                                        "See Attachment for Detail\r\n------------------------------", "--attach",
                                        QDir::toNativeSeparators(data("Doc1.pdf"))}));
    EXPECT_EQ(readBytes(root.filePath(QStringLiteral("attached"))), QByteArray("yes\n"));
    EXPECT_TRUE(readBytes(root.filePath(QStringLiteral("copy.pdf"))).startsWith("%PDF"));
    // The composer reads the attachment after the mail program has returned.
    EXPECT_TRUE(QFile::exists(data("Doc1.pdf")));

    // Escape closes the window once, and closing removes Doc1.pdf.
    QTest::keyClick(w.txtFind, Qt::Key_Escape);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(QFile::exists(data("Doc1.pdf")));
}

TEST_F(PreviewMailTest, BlankCompanyNameSendsSubjectNone)
{
    // A name of only spaces counts as blank, so the third argument, the subject, is None.
    context.companyName = QStringLiteral("   ");
    frmSMPRNT_PREVIEW& w = openForMail();
    w.mnuPrint_Mail->trigger();
    const QStringList sent = arguments();
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent[2], QStringLiteral("None"));
}

TEST_F(PreviewMailTest, MailOnActivationSendsOnceWhenShown)
{
    frmSMPRNT_PREVIEW& w = openForMail();
    // With mailOnActivation set, the first activation after present mails the report once. A later
    // activation writes no new arguments file.
    w.mailOnActivation = true;
    w.present(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    w.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(arguments().count(QStringLiteral("--attach")), 1);
    QFile::remove(root.filePath(QStringLiteral("arguments")));
    w.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("arguments"))));
}

TEST_F(PreviewMailTest, NoMailProgramOrAFailingOneIsToldAndLeavesNoAttachment)
{
    // A program path that does not exist gives the not-set-up message and leaves no Doc1.pdf.
    qputenv("ZOL_MAIL_PROGRAM", root.filePath(QStringLiteral("no-such-program")).toLocal8Bit());
    frmSMPRNT_PREVIEW& w = openForMail();
    w.cmdSendMail_Click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(QStringLiteral("No mail program is set up on this computer")));
    EXPECT_FALSE(QFile::exists(data("Doc1.pdf")));

    // The script now runs but exits with 3. The window reports the quoted message and again
    // removes Doc1.pdf.
    qputenv("STAND_IN_EXIT", "3");
    w.mailProgram = script;
    w.cmdSendMail_Click();
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].text,
              QStringLiteral("The mail program could not open the message: no mail program is set up for this desktop."));
    EXPECT_FALSE(QFile::exists(data("Doc1.pdf")));
}

TEST_F(PreviewMailTest, AnUnwritableDataFolderIsTold)
{
    // The data folder was never created, so the PDF cannot be written and the mail program is
    // never started.
    context.dataPath = root.filePath(QStringLiteral("gone"));
    frmSMPRNT_PREVIEW& w = openForMail();
    w.cmdSendMail_Click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(QStringLiteral("The report could not be saved as"))) << dialogs.lastText().toStdString();
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("arguments"))));
}

TEST(MailAttachment, ALeftoverIsRemovedAtStartUp)
{
    QTemporaryDir dir;
    // Removal succeeds whether or not the file at mailAttachmentPath exists, and deletes it when
    // it does.
    EXPECT_TRUE(removeMailAttachment(dir.path()));   // none there
    QFile leftover(mailAttachmentPath(dir.path()));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    EXPECT_TRUE(removeMailAttachment(dir.path()));
    EXPECT_FALSE(leftover.exists());
}

TEST_F(PreviewTest, EscapeTwiceClosesOnce)
{
    frmSMPRNT_PREVIEW& w = open();
    QSignalSpy finished(&w, &QDialog::finished);
    w.show();
    QTest::keyClick(w.txtFind, Qt::Key_Escape);
    // A second Escape on the closed window emits no second finished.
    QTest::keyClick(w.txtFind, Qt::Key_Escape);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(w.isVisible());
    // Shown again, it closes again.
    w.show();
    QCoreApplication::processEvents();
    // Shown again, the window closes on Escape once more, bringing the count to two.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(finished.count(), 2);
}
