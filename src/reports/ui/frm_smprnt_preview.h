#pragma once

#include "reports/preview_actions.h"
#include "reports/preview_state.h"
#include "reports/report_layout.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace zol {

class ReportDocument;
class ReportPageView;
struct ReportsContext;

// The print preview: a finished report page by page, with zoom, paging, find, print (all
// pages or the page shown), save as PDF and send by e-mail.
//
// The report driver builds the document, then:
//     frmSMPRNT_PREVIEW preview(context, document);
//     preview.present(1);          // 1 modal (returns when closed), else modeless
// The document and the context must outlive the window. The mail attachment the window
// writes is removed when it closes.
class frmSMPRNT_PREVIEW : public QDialog {
    Q_OBJECT
public:
    frmSMPRNT_PREVIEW(ReportsContext& context, const ReportDocument& document, QWidget* parent = nullptr);
    ~frmSMPRNT_PREVIEW() override;

    // What the report driver may ask for before presenting: the document is not shown at
    // all; the document is mailed as soon as the window is first activated.
    bool doNotShow = false;
    bool mailOnActivation = false;
    // Shows the window with the show mode (1 modal, else modeless) unless doNotShow is set.
    void present(int showMode);

    // Seams, set before use. The printer Print uses when none was chosen in Printer Setup
    // (null: no printer); the printer dialog of Printer Setup (true when accepted); the PDF
    // file name of Save, starting in a folder (empty: cancelled); the mail program.
    std::function<std::unique_ptr<QPrinter>()> currentPrinter;
    std::function<bool(QPrinter&)> printerDialog;
    AskPdfFileName askPdfFileName;
    QString mailProgram;

    ReportPageView* vsvPrinter;
    QScrollArea* scrPages;
    QComboBox* cboZoom;
    QPushButton* cmdMove[4];
    QLabel* lblPageOf;
    QLineEdit* txtFind;
    QPushButton* cmdFind[4];
    QPushButton* cmdPrint;
    QPushButton* cmdSave;
    QPushButton* cmdSendMail;
    QPushButton* cmdClose;
    QMenuBar* mnuBar;
    QMenu* mnuPrint;
    QAction* mnuPrinterSetup;
    QAction* mnuPrint_item[2];
    QAction* mnuPrint_Save;
    QAction* mnuPrint_Mail;
    QAction* mnuPrint_exit;
    QMenu* mnuHelp;
    QAction* mnuHelp_item[2];

    void disable_print();
    void enable_print();
    QString pageOfText() const { return pages_.label(); }
    void MoveTo(int step);
    bool navigationEnabled() const { return pages_.navigationEnabled(); }
    // Applies the zoom typed into cboZoom.
    void SetZoomFromList();
    const PreviewPages& pages() const { return pages_; }
    const ReportLayout& layout() const { return layout_; }
    const ReportSearch& search() const { return search_; }

    void CmdPrint_Click();
    void mnuPrint_item_Click(int index);   // 0 all pages, 1 the page shown
    void mnuPrinterSetup_Click();
    void cmdSave_Click();
    void cmdSendMail_Click();
    void cmdFind_Click(int index);         // 0 Find, 1 Find Next
    void cmdClose_Click();

public Q_SLOTS:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool formKey(QKeyEvent* event);
    bool zoomBoxKey(QKeyEvent* event);
    void Form_Activate();
    void printPages(int first, int last, QPrinter* chosen = nullptr);
    void showPage();
    void onZoomChanged(double zoom);

    ReportsContext& context_;
    const ReportDocument& document_;
    ReportLayout layout_;
    PreviewPages pages_;
    ReportSearch search_;
    std::unique_ptr<QPrinter> setupPrinter_;   // chosen in Printer Setup
    bool closing_ = false;
    bool activatedOnce_ = false;
    bool mailed_ = false;
};

} // namespace zol
