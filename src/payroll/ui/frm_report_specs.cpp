/*
 * Builds the window where a payroll run's dates and export options are chosen, fills it from the
 * report spec file and the payroll settings, and on Accept hands a snapshot of its controls to
 * acceptReportSpecs. The constructor lays out the controls and then calls Form_Load. The order of
 * steps in Form_Load matters: setting Check1 there runs Check1_Click, which writes createExport
 * back into the settings and refills the file fields. When a last processed invoice is recorded, a
 * read-only label stands in for the start date picker. Every close passes through done, which in a
 * "KC" installation also shuts the program down.
 */
#include "payroll/ui/frm_report_specs.h"

#include "payroll/payroll_context.h"
#include "payroll/report_specs.h"
#include "payroll/ui/frm_file_exist.h"
#include "platform/dates.h"
#include "platform/ui/form_keys.h"
#include "platform/ui/form_styling.h"
#include "reports/report_spec_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace zol {

namespace {

const QString kKronos = QStringLiteral("Kronos");
const QString kKC = QStringLiteral("KC");

// Every picker starts as MM-dd-yyyy with a calendar popup; Form_Load switches only the start
// picker to day-first order.
QDateEdit* datePicker(const QString& name, QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("MM-dd-yyyy"));
    return picker;
}

} // namespace

frmReportSpecs::frmReportSpecs(PayrollContext& state, Actions actions, QWidget* parent)
    : QDialog(parent), state_(state), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("frmReportSpecs"));
    setWindowTitle(QStringLiteral("Report Specifications"));

    dtpStartDate = datePicker(QStringLiteral("dtpStartDate"), this);
    dtpEndDate = datePicker(QStringLiteral("dtpEndDate"), this);
    Check1 = new QCheckBox(QStringLiteral("Create Export File"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Summarize Charges for each employee"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    CboDelimit = new QComboBox(this);
    CboDelimit->setObjectName(QStringLiteral("CboDelimit"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    const QString captions[5] = {QStringLiteral("Delimited by:"), QStringLiteral("Export File Name:"),
                                 QStringLiteral("Export File Path:"), QStringLiteral("Starting Date"),
                                 QStringLiteral("Ending Date")};
    for (int i = 0; i < 5; ++i) {
        lblReport[i] = new QLabel(captions[i], this);
        lblReport[i]->setObjectName(QStringLiteral("lblReport_%1").arg(i));
    }
    // The label stays hidden until Form_Load finds a last invoice marker. It then sits in the
    // start date's row, at least as large as the picker, with the marker as selectable text.
    lblInvoice = new QLabel(this);
    lblInvoice->setObjectName(QStringLiteral("lblInvoice"));
    lblInvoice->setFrameShape(QFrame::StyledPanel);
    lblInvoice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblInvoice->setMinimumSize(dtpStartDate->sizeHint());
    lblInvoice->setIndent(4);
    lblInvoice->hide();

    // The status bar holds a single panel stretched across its width; CmdOKCancel_Click writes the
    // run's progress into it.
    sbrReportStatus = new QStatusBar(this);
    sbrReportStatus->setObjectName(QStringLiteral("sbrReportStatus"));
    sbrReportStatus->setSizeGripEnabled(false);
    sbrReportStatusPanel1 = new QLabel(QStringLiteral("Status:"), sbrReportStatus);
    sbrReportStatusPanel1->setObjectName(QStringLiteral("sbrReportStatus_Panel1"));
    sbrReportStatusPanel1->setFrameShape(QFrame::Panel);
    sbrReportStatusPanel1->setFrameShadow(QFrame::Sunken);
    sbrReportStatusPanel1->setIndent(4);
    sbrReportStatus->addWidget(sbrReportStatusPanel1, 1);

    CmdOKCancel[0] = new QPushButton(QStringLiteral("&Accept"), this);
    CmdOKCancel[1] = new QPushButton(QStringLiteral("Esc Cancel"), this);
    for (int i = 0; i < 2; ++i) {
        CmdOKCancel[i]->setObjectName(QStringLiteral("CmdOKCancel_%1").arg(i));
        CmdOKCancel[i]->setAutoDefault(false);
        CmdOKCancel[i]->setMinimumWidth(120);
        connect(CmdOKCancel[i], &QPushButton::clicked, this, [this, i] { CmdOKCancel_Click(i); });
    }
    // A change made from code runs the same handling as the user's click.
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    auto* start = new QHBoxLayout;
    start->addWidget(lblInvoice);
    start->addWidget(dtpStartDate);
    start->addStretch(1);
    form->addWidget(lblReport[3], 0, 0);
    form->addLayout(start, 0, 1);
    form->addWidget(lblReport[4], 1, 0);
    form->addWidget(dtpEndDate, 1, 1, Qt::AlignLeft);
    form->addWidget(Check1, 2, 0, 1, 2);
    form->addWidget(Check2, 3, 0, 1, 2);
    form->addWidget(lblReport[0], 4, 0);
    form->addWidget(CboDelimit, 4, 1, Qt::AlignLeft);
    form->addWidget(lblReport[2], 5, 0);
    form->addWidget(Text2, 5, 1);
    form->addWidget(lblReport[1], 6, 0);
    form->addWidget(Text1, 6, 1);
    form->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CmdOKCancel[0]);
    buttons->addWidget(CmdOKCancel[1]);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 12);
    body->addLayout(form);
    body->addSpacing(8);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body);
    layout->addWidget(sbrReportStatus);
    sbrReportStatus->setContentsMargins(2, 0, 2, 2);
    resize(480, sizeHint().height());

    // Form_Load needs every control to exist already, since it sets texts, visibility and checks
    // on all of them.
    Form_Load();
}

void frmReportSpecs::Form_Load()
{
    applyFormStyling(this, state_.defaultFontName);
    // The same dayFirst flag is used to read the spec file and to convert spec.StartDate and
    // spec.EndDate, so the file and the pickers agree on day and month order.
    const bool dayFirst = companyDayFirst(state_);
    if (dayFirst)
        dtpStartDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));

    PayrollSettings& settings = state_.payroll;
    ReportSpec& spec = state_.reportSpec;
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // found is false when the spec file could not be read; the format-driven checkboxes below are
    // then left alone.
    const bool found = ReadReportSpecFile(state_, kPayrollReportFile, dayFirst);
    // The marker and the dates are shown whether or not the file was there: without it the
    // window would offer a start date the run does not use.
    const QString marker = settings.lastInvoice;
    // A marker means the run continues from the last processed invoice. The start date is
    // therefore replaced by the marker, and the end date is relabelled "Export Thru".
    if (!marker.isEmpty()) {
        dtpStartDate->hide();
        lblReport[3]->setText(QStringLiteral("Last Invoice Processed"));
        lblInvoice->setText(marker);
        lblInvoice->show();
        lblReport[4]->setText(QStringLiteral("Export Thru"));
    }
    // The end date is always reset to yesterday, whatever the spec file held.
    spec.EndDate = toDisplayDate(yesterday, dayFirst);
    if (found) {
        // Check1 going from unchecked to checked fires toggled, so Check1_Click runs here and sets
        // settings.createExport to true before the createExport test below. For any other format,
        // setChecked(false) on a box that is still unchecked changes nothing, because toggled
        // fires only on a change.
        if (settings.format == kKronos) {
            Check1->setChecked(true);
            Check2->setChecked(false);
        } else if (settings.format == kKC) {
            Check1->setChecked(true);
            Check2->setChecked(true);
        } else {
            Check1->setChecked(false);
        }
    }
    // An empty or unreadable StartDate gives an invalid date, and the picker then opens on
    // yesterday.
    const QDate start = fromDisplayDate(spec.StartDate, dayFirst);
    dtpStartDate->setDate(start.isValid() ? start : yesterday);
    dtpEndDate->setDate(yesterday);
    // The start picker comes back when there is no marker, or at head office when the marker has
    // no '-'. In that second case the marker label and the picker are shown side by side in the
    // start row.
    if (marker.isEmpty() || (state_.headOffice && !marker.contains(QLatin1Char('-')))) {
        dtpStartDate->show();
        dtpStartDate->setEnabled(true);
    }

    CboDelimit->addItems(delimiterItems());
    // The items are added with no current item, and each branch below then picks one. "Kronos" is
    // always comma and "KC" always tab, whatever delimiter is saved.
    CboDelimit->setCurrentIndex(-1);
    if (settings.format == kKronos) {
        CboDelimit->setCurrentIndex(CommaItem);
        // Only "Kronos" gets a default export file name, and only when none is saved; the
        // createExport branch below then copies it into Text1.
        if (settings.payrollFile.isEmpty())
            settings.payrollFile = QStringLiteral("Deductions.csv");
    } else if (settings.format == kKC) {
        CboDelimit->setCurrentIndex(TabItem);
    } else {
        CboDelimit->setCurrentIndex(delimiterItemFor(settings.fileDelimiter));
    }

    // createExport may have just been set by Check1_Click above. Either way the path and the name
    // are refilled from the settings, so Text1 shows the name chosen just above.
    if (settings.createExport) {
        Check1->setChecked(true);
        Text2->setText(settings.exportPath);
        Text1->setText(settings.payrollFile);
        if (settings.format == kKC || settings.summarizeEmployee)
            Check2->setChecked(true);
    } else {
        // With export off, the delimiter, path, name and summarize controls stay greyed until
        // Check1 is ticked.
        enableExportControls(false);
    }
    // A blank or whitespace-only title keeps "Report Specifications".
    if (!spec.Title.trimmed().isEmpty())
        setWindowTitle(spec.Title);
}

void frmReportSpecs::enableExportControls(bool enabled)
{
    CboDelimit->setEnabled(enabled);
    Text1->setEnabled(enabled);
    Text2->setEnabled(enabled);
    Check2->setEnabled(enabled);
}

void frmReportSpecs::Check1_Click()
{
    PayrollSettings& settings = state_.payroll;
    // Unchecking greys the controls but leaves their texts. Checking again refills them from the
    // settings, so any path or name the user typed is replaced.
    if (!Check1->isChecked()) {
        enableExportControls(false);
        settings.createExport = false;
        return;
    }
    settings.createExport = true;
    enableExportControls(true);
    Text2->setText(settings.exportPath);
    Text1->setText(settings.payrollFile);
    // Summarize is ticked for "KC" or when employee summaries are saved, but never cleared here,
    // so a box the user already ticked stays ticked.
    if (settings.format == kKC || settings.summarizeEmployee)
        Check2->setChecked(true);
}

ReportSpecChoices frmReportSpecs::choices() const
{
    ReportSpecChoices c;
    c.startDate = dtpStartDate->date();
    c.endDate = dtpEndDate->date();
    // isHidden reflects an explicit hide() even before the window is shown. It therefore tells
    // whether the start date was offered, not whether it is on screen.
    c.startDateOffered = !dtpStartDate->isHidden();
    c.createExport = Check1->isChecked();
    c.summarize = Check2->isChecked();
    c.delimiterIndex = CboDelimit->currentIndex();
    c.folder = Text2->text();
    c.fileName = Text1->text();
    return c;
}

void frmReportSpecs::CmdOKCancel_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    const ReportSpecChoices chosen = choices();
    // A problem text leaves the window open with nothing started.
    if (const QString problem = choicesProblem(chosen); !problem.isEmpty()) {
        state_.dialogs->message(problem, windowTitle(), MessageIcon::Exclamation);
        return;
    }
    sbrReportStatusPanel1->setText(QStringLiteral("Status: Setting Up Report"));
    // Accept stays disabled from here on, whichever outcome follows.
    CmdOKCancel[0]->setEnabled(false);

    AcceptSteps steps;
    steps.runReport = actions_.runReport;
    steps.askFileExists = actions_.askFileExists;
    // When no question was injected, the file-exists question is FrmFileExist, shown over this
    // window in the program's default font.
    if (!steps.askFileExists)
        steps.askFileExists = [this](const QString& path) { return FrmFileExist::ask(path, state_.defaultFontName, this); };
    // Only a completed run closes the window. FileNameAgain sends the user back to the file name,
    // and Stopped leaves everything as it is.
    switch (acceptReportSpecs(state_, chosen, steps)) {
    case AcceptOutcome::Ran:
        done(QDialog::Accepted);
        break;
    case AcceptOutcome::FileNameAgain:
        Text1->setFocus();
        break;
    case AcceptOutcome::Stopped:
        break;
    }
}

void frmReportSpecs::keyPressEvent(QKeyEvent* event)
{
    // Same key routing as the Import window: claimed keys act as Accept or Cancel, and the rest go
    // to QDialog.
    if (acceptCancelKey(event, [this](int index) { CmdOKCancel_Click(index); }))
        return;
    QDialog::keyPressEvent(event);
}

void frmReportSpecs::done(int result)
{
    // Every way out passes here once; in a "KC" installation this window is the program.
    if (!unloaded_) {
        // accept, reject and the close button all end in done. The flag makes the shutdown run at
        // most once, even if done is reached again.
        unloaded_ = true;
        // Only a "KC" installation shuts down here, and only when a shutdown action was supplied.
        if (state_.payroll.format == kKC && actions_.shutdown)
            actions_.shutdown();
    }
    QDialog::done(result);
}

} // namespace zol
