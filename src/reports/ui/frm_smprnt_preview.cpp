/*
 * A print preview dialog that lays the document out once into layout_ and shows one page at a time
 * in a ReportPageView inside a scroll area. Buttons, menu items and function keys all lead to the
 * same handlers. pages_ keeps the current page, counted from 1, and showPage brings the view
 * (counted from 0) and the page label into step with it. search_ remembers where Find Next goes on
 * from. Every child's key presses go through eventFilter to formKey first.
 */
#include "reports/ui/frm_smprnt_preview.h"

#include "platform/dialogs.h"
#include "platform/mail_client.h"
#include "platform/ui/form_styling.h"
#include "reports/report_document.h"
#include "reports/reports_context.h"
#include "reports/ui/report_page_view.h"
#include "reports/ui/report_printer.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zol {

namespace {

// With auto-default off, pressing Enter in this dialog does not click whichever button last had
// the focus.
QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}

// Gives an empty string when the dialog is cancelled or nothing is selected; a name typed without
// an extension gets ".pdf".
QString askPdfFileNameWithDialog(QWidget* parent, const QString& folder)
{
    QFileDialog dialog(parent, QStringLiteral("Save As"), folder, QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The current-page and page-range choices are turned on so that printRange can come back as
// CurrentPage or PageRange, which mnuPrinterSetup_Click handles.
bool printerDialogOf(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

frmSMPRNT_PREVIEW::frmSMPRNT_PREVIEW(ReportsContext& context, const ReportDocument& document, QWidget* parent)
    : QDialog(parent), context_(context), document_(document), layout_(layoutReport(document)),
      pages_(layout_.pageCount())
{
    setObjectName(QStringLiteral("frmSMPRNT_PREVIEW"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The printer source, the two dialogs and the mail program are kept in members that can be
    // replaced; these are the defaults.
    currentPrinter = defaultPrinter;
    printerDialog = [this](QPrinter& printer) { return printerDialogOf(this, printer); };
    askPdfFileName = [this](const QString& folder) { return askPdfFileNameWithDialog(this, folder); };
    mailProgram = zol::mailProgram();

    mnuBar = new QMenuBar(this);
    mnuPrint = mnuBar->addMenu(QStringLiteral("&Print"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrinterSetup = mnuPrint->addAction(QStringLiteral("Printer &Setup"), this, [this] { mnuPrinterSetup_Click(); });
    // Index 0 prints all pages and index 1 the current page, matching mnuPrint_item_Click.
    mnuPrint_item[0] = mnuPrint->addAction(QStringLiteral("&All Pages"), this, [this] { mnuPrint_item_Click(0); });
    mnuPrint_item[1] = mnuPrint->addAction(QStringLiteral("&Current Page"), this, [this] { mnuPrint_item_Click(1); });
    mnuPrint_Save = mnuPrint->addAction(QStringLiteral("&Save As"), this, [this] { cmdSave_Click(); });
    mnuPrint_Mail = mnuPrint->addAction(QStringLiteral("Send &E-Mail"), this, [this] { cmdSendMail_Click(); });
    mnuPrint->addSeparator();
    mnuPrint_exit = mnuPrint->addAction(QStringLiteral("E&xit"), this, [this] { cmdClose_Click(); });
    mnuHelp = mnuBar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    // These help items are given no handler.
    mnuHelp_item[0] = mnuHelp->addAction(QStringLiteral("&Contents..."));
    mnuHelp_item[1] = mnuHelp->addAction(QStringLiteral("&Index..."));

    const QString moveCaptions[4] = {QStringLiteral("&First"), QStringLiteral("&Next"), QStringLiteral("Pre&vious"),
                                     QStringLiteral("&Last")};
    // The index is the step handed to pages_.MoveTo: 0 first, 1 next, 2 previous, 3 last. formKey
    // maps Home, PageDown, PageUp and End in the same order.
    for (int i = 0; i < 4; ++i) {
        cmdMove[i] = button(moveCaptions[i], QStringLiteral("cmdMove_%1").arg(i), this);
        connect(cmdMove[i], &QPushButton::clicked, this, [this, i] { MoveTo(i); });
    }
    lblPageOf = new QLabel(this);
    lblPageOf->setObjectName(QStringLiteral("lblPageOf"));
    lblPageOf->setMinimumWidth(110);

    cboZoom = new QComboBox(this);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setEditable(true);
    // A typed zoom is not added to the list; SetZoomFromList applies it on Enter or when the box
    // loses the focus.
    cboZoom->setInsertPolicy(QComboBox::NoInsert);
    cboZoom->addItems(zoomListItems());
    cboZoom->setCurrentIndex(3);   // "100%"
    cboZoom->setMinimumContentsLength(5);
    // activated fires only for a choice picked from the list, not for typed text.
    connect(cboZoom, &QComboBox::activated, this, [this](int index) {
        vsvPrinter->setZoom(zoomOfListItem(index));
    });

    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setPlaceholderText(QStringLiteral("Find"));
    const QString findCaptions[4] = {QStringLiteral("&Find"), QStringLiteral("F3 Find Next"),
                                     QStringLiteral("F4 Show Invoice"), QStringLiteral("F6 Show PO")};
    // The find buttons start out disabled; textChanged enables Find and Find Next only while the
    // box holds text.
    for (int i = 0; i < 4; ++i) {
        cmdFind[i] = button(findCaptions[i], QStringLiteral("cmdFind_%1").arg(i), this);
        connect(cmdFind[i], &QPushButton::clicked, this, [this, i] { cmdFind_Click(i); });
        cmdFind[i]->setEnabled(false);
    }
    // This program has no invoices or purchase orders to show.
    cmdFind[2]->hide();
    cmdFind[3]->hide();
    connect(txtFind, &QLineEdit::textChanged, this, [this](const QString& text) {
        cmdFind[0]->setEnabled(!text.isEmpty());
        cmdFind[1]->setEnabled(!text.isEmpty());
    });

    cmdPrint = button(QStringLiteral("F9 &Print"), QStringLiteral("cmdPrint"), this);
    cmdSave = button(QStringLiteral("F7 &Save"), QStringLiteral("cmdSave"), this);
    cmdSendMail = button(QStringLiteral("F8 Email"), QStringLiteral("cmdSendMail"), this);
    cmdClose = button(QStringLiteral("Esc Cancel"), QStringLiteral("cmdClose"), this);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdSendMail, &QPushButton::clicked, this, [this] { cmdSendMail_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    vsvPrinter = new ReportPageView(layout_, this);
    vsvPrinter->setObjectName(QStringLiteral("vsvPrinter"));
    // zoomChanged keeps the box's text in step when the view changes its own zoom.
    connect(vsvPrinter, &ReportPageView::zoomChanged, this, &frmSMPRNT_PREVIEW::onZoomChanged);
    scrPages = new QScrollArea(this);
    scrPages->setObjectName(QStringLiteral("scrPages"));
    scrPages->setWidget(vsvPrinter);
    scrPages->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrPages->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(mnuBar);
    auto* browse = new QHBoxLayout;
    for (QPushButton* move : cmdMove)
        browse->addWidget(move);
    browse->addWidget(lblPageOf);
    browse->addWidget(new QLabel(QStringLiteral("Zoom:"), this));
    browse->addWidget(cboZoom);
    browse->addSpacing(12);
    browse->addWidget(txtFind, 1);
    for (QPushButton* find : cmdFind)
        browse->addWidget(find);
    layout->addLayout(browse);
    layout->addWidget(scrPages, 1);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    for (QPushButton* action : {cmdPrint, cmdSave, cmdSendMail, cmdClose})
        actions->addWidget(action);
    layout->addLayout(actions);

    applyFormStyling(this, context.defaultFontName);
    // The window's keys work whichever of its controls has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // formKey checks the same navigationEnabled before it moves, so the keys and the buttons
    // agree.
    for (QPushButton* move : cmdMove)
        move->setEnabled(pages_.navigationEnabled());
    // The first page and its label are set before the window is shown.
    showPage();
    resize(960, 720);
}

frmSMPRNT_PREVIEW::~frmSMPRNT_PREVIEW()
{
    // Any attachment that done() could not remove gets one more removal attempt here.
    if (mailed_)
        removeMailAttachment(context_.dataPath);
}

void frmSMPRNT_PREVIEW::present(int showMode)
{
    // With doNotShow set the window is never shown. showMode 1 blocks in exec until the window
    // closes; any other value returns at once.
    if (doNotShow)
        return;
    if (showMode == 1) {
        exec();
        return;
    }
    show();
}

void frmSMPRNT_PREVIEW::disable_print()
{
    cmdPrint->setEnabled(false);
    mnuPrint_item[0]->setEnabled(false);
    mnuPrint_item[1]->setEnabled(false);
}

void frmSMPRNT_PREVIEW::enable_print()
{
    cmdPrint->setEnabled(true);
    mnuPrint_item[0]->setEnabled(true);
    mnuPrint_item[1]->setEnabled(true);
}

void frmSMPRNT_PREVIEW::MoveTo(int step)
{
    pages_.MoveTo(step);
    showPage();
}

void frmSMPRNT_PREVIEW::showPage()
{
    // The view counts pages from 0 and pages_ from 1. The view scrolls back to the top only when
    // the page really changes, so a second hit on the same page keeps the scroll position.
    if (vsvPrinter->page() != pages_.current() - 1) {
        vsvPrinter->setPage(pages_.current() - 1);
        scrPages->verticalScrollBar()->setValue(0);
    }
    lblPageOf->setText(pages_.label());
}

void frmSMPRNT_PREVIEW::SetZoomFromList()
{
    // Text that typedZoom cannot read leaves both the zoom and the box as they were; otherwise the
    // box is rewritten from the zoom the view actually took.
    if (const std::optional<double> zoom = typedZoom(cboZoom->currentText())) {
        vsvPrinter->setZoom(*zoom);
        cboZoom->setEditText(zoomText(vsvPrinter->zoom()));
    }
}

void frmSMPRNT_PREVIEW::onZoomChanged(double zoom)
{
    // The box is rewritten only when its text differs from the number followed by "%", so a zoom
    // of 75 leaves "75%" untouched.
    if (cboZoom->currentText() != QString::number(zoom) + u'%')
        cboZoom->setEditText(zoomText(zoom));
}

void frmSMPRNT_PREVIEW::cmdFind_Click(int index)
{
    // Indices 2 and 3 are the hidden invoice and PO buttons and do nothing here.
    if (index > 1)
        return;
    Dialogs& dialogs = *context_.dialogs;
    const QString what = txtFind->text();
    // Index 1 asks for Find Next, going on from the last hit; index 0 is a plain Find.
    switch (search_.find(layout_, what, index == 1)) {
    case ReportSearch::Outcome::Empty:
        dialogs.message(emptySearchText(), emptySearchTitle(), MessageIcon::Information);
        txtFind->setFocus();
        return;
    case ReportSearch::Outcome::NotFound:
        // The old highlight is cleared so it does not point to a stale hit.
        vsvPrinter->setHighlight(std::nullopt);
        dialogs.message(notFoundText(what), notFoundTitle(), MessageIcon::Information);
        return;
    case ReportSearch::Outcome::Found:
        break;
    }
    const ReportHit& hit = *search_.hit();
    // hit.page counts from 0, while pages_ counts from 1.
    pages_.show(hit.page + 1);
    showPage();
    vsvPrinter->setHighlight(hit);
    const QRect box = vsvPrinter->widgetRect(hit.box);
    // The margins are half the box plus 60 pixels, so the whole box, with 60 pixels around it, is
    // scrolled into view.
    scrPages->ensureVisible(box.center().x(), box.center().y(), box.width() / 2 + 60, box.height() / 2 + 60);
}

void frmSMPRNT_PREVIEW::printPages(int first, int last, QPrinter* chosen)
{
    // Printing is disabled while a print runs, which blocks a second print started from a key or
    // the menu.
    disable_print();
    std::unique_ptr<QPrinter> current;
    // The printer used is the chosen one, then the one from Printer Setup, then a fresh one from
    // currentPrinter. That last one is owned by current and is deleted when this method returns.
    QPrinter* printer = chosen ? chosen : setupPrinter_.get();
    if (!printer && currentPrinter) {
        current = currentPrinter();
        printer = current.get();
    }
    if (!printer) {
        context_.dialogs->message(noPrinterMessage(), QString(), MessageIcon::Information);
    } else {
        PrintResult result;
        {
            // BusyCursor goes out of scope before any error message, so the normal cursor is back
            // while the message is shown.
            BusyCursor busy(*context_.dialogs);
            result = printReport(document_, *printer, first, last);
        }
        if (!result.printed)
            context_.dialogs->message(result.message, QString(), MessageIcon::Critical);
    }
    enable_print();
}

void frmSMPRNT_PREVIEW::CmdPrint_Click() { mnuPrint_item_Click(0); }

void frmSMPRNT_PREVIEW::mnuPrint_item_Click(int index)
{
    // Current page: first and last are both the shown page, counted from 0. Otherwise 0 to -1
    // means every page.
    if (index == 1)
        printPages(pages_.current() - 1, pages_.current() - 1);
    else
        printPages(0, -1);
}

void frmSMPRNT_PREVIEW::mnuPrinterSetup_Click()
{
    // The choice made here holds for every later print from this window.
    auto printer = setupPrinter_ ? std::move(setupPrinter_) : (currentPrinter ? currentPrinter() : nullptr);
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The dialog offers pages 1 to the page count.
    printer->setFromTo(1, pages_.count());
    const bool accepted = printerDialog && printerDialog(*printer);
    // The printer is kept even when the dialog is cancelled, so the settings changed in it stay.
    setupPrinter_ = std::move(printer);
    if (!accepted)
        return;
    switch (setupPrinter_->printRange()) {
    case QPrinter::CurrentPage: printPages(pages_.current() - 1, pages_.current() - 1, setupPrinter_.get()); break;
    // The dialog's pages count from 1, and printPages takes them counted from 0.
    case QPrinter::PageRange: printPages(setupPrinter_->fromPage() - 1, setupPrinter_->toPage() - 1, setupPrinter_.get()); break;
    default: printPages(0, -1, setupPrinter_.get()); break;
    }
}

void frmSMPRNT_PREVIEW::cmdSave_Click() { saveReport(context_, document_, askPdfFileName); }

void frmSMPRNT_PREVIEW::cmdSendMail_Click()
{
    // Once a mail has gone, mailed_ stays true, so a later failed mail does not lose track of an
    // attachment that still needs removing.
    mailed_ = mailReport(context_, document_, mailProgram) || mailed_;
}

void frmSMPRNT_PREVIEW::cmdClose_Click() { reject(); }

void frmSMPRNT_PREVIEW::done(int result)
{
    // A second Escape that arrives while the window is closing must not close it again.
    if (closing_)
        return;
    closing_ = true;
    // Resetting activatedOnce_ lets a reopened window do its first-activation work again, such as
    // mailOnActivation.
    activatedOnce_ = false;
    // The composer has read the attachment by the time the user closes the preview.
    if (mailed_ && removeMailAttachment(context_.dataPath))
        mailed_ = false;
    QDialog::done(result);
}

void frmSMPRNT_PREVIEW::Form_Activate()
{
    // Clearing closing_ lets a reopened window close again, and printing is re-enabled on every
    // activation.
    closing_ = false;
    enable_print();
    if (activatedOnce_)
        return;
    activatedOnce_ = true;
    // Mailing on activation happens once per showing, guarded by activatedOnce_.
    if (mailOnActivation)
        cmdSendMail_Click();
}

void frmSMPRNT_PREVIEW::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After the window is on screen, so that messages of the mail appear over it.
    QTimer::singleShot(0, this, [this] {
        // The deferred call is skipped if the window was closed before the event loop reached it.
        if (isVisible())
            Form_Activate();
    });
}

void frmSMPRNT_PREVIEW::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange fires both on gaining and on losing activation; only gaining it counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

bool frmSMPRNT_PREVIEW::formKey(QKeyEvent* event)
{
    // Ctrl and Alt combinations pass through, so menu shortcuts such as Alt+P still work.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
    case Qt::Key_End: {
        const int step = event->key() == Qt::Key_Home ? 0 : event->key() == Qt::Key_PageDown ? 1
                       : event->key() == Qt::Key_PageUp ? 2 : 3;
        if (pages_.navigationEnabled())
            MoveTo(step);
        // Navigation keys are used up even when navigation is off, so they never reach the scroll
        // area or a text box.
        return true;
    }
    case Qt::Key_Escape: cmdClose_Click(); return true;
    case Qt::Key_F9: CmdPrint_Click(); return true;
    case Qt::Key_F8: cmdSendMail_Click(); return true;
    case Qt::Key_F7: cmdSave_Click(); return true;
    // F3 goes to the search whatever state the Find Next button is in.
    case Qt::Key_F3: cmdFind_Click(1); return true;
    case Qt::Key_F4:
    case Qt::Key_F6: {
        QPushButton* shown = cmdFind[event->key() == Qt::Key_F4 ? 2 : 3];
        // Both buttons are hidden here, so F4 and F6 are used up and do nothing.
        if (!shown->isHidden())
            shown->click();
        return true;
    }
    default: return false;
    }
}

bool frmSMPRNT_PREVIEW::zoomBoxKey(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = event->text();
    // Keys that type nothing (arrows, Delete) edit the box as usual.
    if (!enter && text.isEmpty())
        return false;
    // A true result means the key is used up. ClearThenType empties the box and then lets the key
    // through, so it types into the empty box.
    switch (zoomKey(text.isEmpty() ? QChar() : text.front(), enter, cboZoom->currentText())) {
    case ZoomKey::Apply: SetZoomFromList(); return true;
    case ZoomKey::ClearThenType: cboZoom->setEditText(QString()); return false;
    case ZoomKey::Type: return false;
    case ZoomKey::Ignore: return true;
    }
    return false;
}

bool frmSMPRNT_PREVIEW::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Form keys win over the focused control, so Home and End in the find box change the page
        // instead of moving the cursor.
        if (formKey(key))
            return true;
        // An editable combo box takes its typing in its line edit, so both objects are checked.
        if ((watched == cboZoom || watched == cboZoom->lineEdit()) && zoomBoxKey(key))
            return true;
    } else if (event->type() == QEvent::FocusOut && (watched == cboZoom || watched == cboZoom->lineEdit())) {
        // Leaving the zoom box applies whatever was typed into it.
        SetZoomFromList();
    }
    return QDialog::eventFilter(watched, event);
}

void frmSMPRNT_PREVIEW::keyPressEvent(QKeyEvent* event)
{
    // This handles keys that reach the dialog itself, for example when no child has the focus.
    if (formKey(event))
        return;
    QDialog::keyPressEvent(event);
}

} // namespace zol
