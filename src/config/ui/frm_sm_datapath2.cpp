/*
 * Builds and runs the "Set Data Path" dialog over the context's data-path holder. The constructor
 * lays out the boxes, fills them from dataPathFieldsToShow and enables the station boxes by the
 * holder's flags; on Accept, fields() gathers the boxes back for acceptDataPathFields. Browse
 * opens frmSMFILE_PATH with the layout the holder asks for and copies the chosen folder back into
 * the box. Cancel, Esc and the close box all reach CmdOKCancel_Click(1), which marks the holder
 * Cancelled. installDataPathWindow hands the whole dialog to the context as a callable that
 * answers whether a data path was accepted.
 */
#include "config/ui/frm_sm_datapath2.h"

#include "config/config_context.h"
#include "config/data_path.h"
#include "config/ui/frm_smfile_path.h"
#include "platform/ui/dialog_keys.h"
#include "platform/ui/form_styling.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <exception>

namespace zol {

namespace {

// Makes a caption label that shows the same tooltip as its box and names that box as its buddy.
QLabel* tippedLabel(const QString& text, const QString& tip, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setToolTip(tip);
    label->setBuddy(buddy);
    return label;
}

} // namespace

frmSM_DATAPATH2::frmSM_DATAPATH2(ConfigContext& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setWindowTitle(QStringLiteral("Set Data Path"));
    setObjectName(QStringLiteral("frmSM_DATAPATH2"));
    // Read-only view of the holder; its MaxStations and its two Enabled flags shape the boxes
    // below.
    const clsDataPath& dp = state.dataPathObject();

    fraDataPath = new QGroupBox(QStringLiteral("Select Data Path"), this);
    fraDataPath->setObjectName(QStringLiteral("fraDataPath"));

    const QString dataTip = QStringLiteral("Location of Data Files (*.ZOL)");
    const QString stationPathTip = QStringLiteral("Location of Station File (STA##.ZOL)");
    const QString browseTip = QStringLiteral("Look for Folder with Files for Path");
    // Box 0 is the data path and box 1 the station path; every later index into txtEdit and
    // browseButton follows that order.
    for (int i = 0; i < 2; ++i) {
        txtEdit[i] = new QLineEdit(fraDataPath);
        txtEdit[i]->setObjectName(QStringLiteral("txtEdit_%1").arg(i));
        txtEdit[i]->setToolTip(i == 0 ? dataTip : stationPathTip);
        txtEdit[i]->setMinimumWidth(300);
    }
    cmdBrowse = new QPushButton(QStringLiteral("F2 Browse"), fraDataPath);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowsePath = new QPushButton(QStringLiteral("F2 Browse"), fraDataPath);
    cmdBrowsePath->setObjectName(QStringLiteral("cmdBrowsePath"));

    chkNetwork = new QCheckBox(QStringLiteral("Network"), fraDataPath);
    chkNetwork->setObjectName(QStringLiteral("chkNetwork"));
    lblNetworkNote = new QLabel(
        QStringLiteral("( If your data is to be kept on a networked computer, check Network. )"), fraDataPath);
    lblNetworkNote->setObjectName(QStringLiteral("lblNetworkNote"));
    lblNetworkNote->setWordWrap(true);

    cboEdit = new QComboBox(fraDataPath);
    cboEdit->setObjectName(QStringLiteral("cboEdit"));
    cboEdit->setToolTip(QStringLiteral("Select WorkStation's Number"));
    // Typed numbers are allowed too; one beyond the limit is corrected on Accept.
    cboEdit->setEditable(true);
    cboEdit->setInsertPolicy(QComboBox::NoInsert);
    // Allows up to four digits, or none at all; letters and signs are refused as they are typed.
    cboEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), cboEdit));
    cboEdit->setMinimumWidth(80);

    CkTest = new QCheckBox(QStringLiteral("Flag as Training Data"), fraDataPath);
    CkTest->setObjectName(QStringLiteral("CkTest"));

    cmdHelp = new QPushButton(QStringLiteral("F1 Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setToolTip(QStringLiteral("Show Help"));
    CmdOKCancel[0] = new QPushButton(QStringLiteral("F10 Accept"), this);
    CmdOKCancel[0]->setToolTip(QStringLiteral("Save and Close"));
    CmdOKCancel[1] = new QPushButton(QStringLiteral("Esc Cancel"), this);
    CmdOKCancel[1]->setToolTip(QStringLiteral("Discard and Close"));
    for (int i = 0; i < 2; ++i)
        CmdOKCancel[i]->setObjectName(QStringLiteral("CmdOKCancel_%1").arg(i));
    // No button is the default: Enter in a box must not accept the window.
    for (QPushButton* button : {cmdBrowse, cmdBrowsePath, cmdHelp, CmdOKCancel[0], CmdOKCancel[1]}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    for (QPushButton* button : {cmdBrowse, cmdBrowsePath})
        button->setToolTip(browseTip);
    for (QPushButton* button : {cmdHelp, CmdOKCancel[0], CmdOKCancel[1]})
        button->setMinimumWidth(110);

    // Four columns: captions, the box, a stretching column that the wide boxes span into, and the
    // browse buttons.
    auto* grid = new QGridLayout(fraDataPath);
    grid->addWidget(tippedLabel(QStringLiteral("Data Path"), dataTip, txtEdit[0], fraDataPath), 0, 0);
    grid->addWidget(txtEdit[0], 0, 1, 1, 2);
    grid->addWidget(cmdBrowse, 0, 3);
    grid->addWidget(chkNetwork, 1, 1);
    grid->addWidget(lblNetworkNote, 1, 2, 1, 2);
    grid->addWidget(tippedLabel(QStringLiteral("Station Number"), cboEdit->toolTip(), cboEdit, fraDataPath), 2, 0);
    grid->addWidget(cboEdit, 2, 1);
    grid->addWidget(tippedLabel(QStringLiteral("Import/Export Path"), stationPathTip, txtEdit[1], fraDataPath), 3, 0);
    grid->addWidget(txtEdit[1], 3, 1, 1, 2);
    grid->addWidget(cmdBrowsePath, 3, 3);
    grid->addWidget(CkTest, 4, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setVerticalSpacing(10);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(CmdOKCancel[1]);
    buttons->addWidget(CmdOKCancel[0]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraDataPath);
    layout->addLayout(buttons);

    // The values of the holder.
    const DataPathFields shown = dataPathFieldsToShow(dp, state.userSettings);
    txtEdit[0]->setText(shown.dataPath);
    txtEdit[1]->setText(shown.stationPath);
    chkNetwork->setChecked(shown.network);
    CkTest->setChecked(shown.training);
    // The list holds the entries stationChoices gives for MaxStations, and stationChoiceIndex
    // finds the shown station's place among them using the same MaxStations.
    cboEdit->addItems(stationChoices(dp.MaxStations));
    cboEdit->setCurrentIndex(stationChoiceIndex(shown.station, dp.MaxStations));
    // A disabled station path also disables its browse button, which keyPressEvent checks before
    // F2 browses.
    cboEdit->setEnabled(dp.StationNumberEnabled);
    txtEdit[1]->setEnabled(dp.StationPathEnabled);
    cmdBrowsePath->setEnabled(dp.StationPathEnabled);

    for (int i = 0; i < 2; ++i)
        connect(txtEdit[i], &QLineEdit::returnPressed, this, [this, i] { browseButton(i)->setEnabled(true); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(0); });
    connect(cmdBrowsePath, &QPushButton::clicked, this, [this] { cmdBrowse_Click(1); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(CkTest, &QCheckBox::clicked, this, [this] { CkTest_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(CmdOKCancel[i], &QPushButton::clicked, this, [this, i] { CmdOKCancel_Click(i); });

    txtEdit[0]->setFocus();
    applyFormStyling(this, state.defaultFontName);
}

DataPathFields frmSM_DATAPATH2::fields() const
{
    DataPathFields values;
    values.dataPath = txtEdit[0]->text();
    values.stationPath = txtEdit[1]->text();
    // The station is the combo's text, so a typed number that the list does not hold is passed on
    // as typed.
    values.station = cboEdit->currentText();
    values.network = chkNetwork->isChecked();
    values.training = CkTest->isChecked();
    return values;
}

void frmSM_DATAPATH2::CmdOKCancel_Click(int index)
{
    // Cancel closes through QDialog::reject directly, because this class's own reject() calls back
    // here and would loop without end.
    if (index == 1) {
        state_.dataPathObject().Cancelled = true;
        QDialog::reject();
        return;
    }
    // On refusal the dialog stays open, and the holder's FieldKey, mapped by boxForFieldKey, picks
    // the box to focus.
    if (acceptDataPathFields(state_, fields())) {
        accept();
        return;
    }
    switch (boxForFieldKey(state_.dataPathObject().FieldKey())) {
    case DataPathBox::Station:
        cboEdit->setFocus();
        break;
    case DataPathBox::StationPath:
        txtEdit[1]->setFocus();
        // A path box's text is selected so that typing replaces it; DataPathBox::None leaves the
        // focus where it was.
        txtEdit[1]->selectAll();
        break;
    case DataPathBox::DataPath:
        txtEdit[0]->setFocus();
        txtEdit[0]->selectAll();
        break;
    case DataPathBox::None:
        break;
    }
}

void frmSM_DATAPATH2::cmdBrowse_Click(int box)
{
    // Any std::exception raised while browsing is shown as an error message instead of leaving the
    // click handler.
    try {
        const clsDataPath& dp = state_.dataPathObject();
        // The data path and the station path each get their own browse layout, which decides
        // whether files are listed and with which pattern.
        const BrowseLayout layout = box == 0 ? browseLayoutForDataPath(dp) : browseLayoutForStationPath(dp);
        frmSMFILE_PATH browser(state_, txtEdit[box]->text(), layout.withFiles, layout.pattern, this);
        // The browser starts at the box's current text; a cancelled browse or an empty chosen
        // folder leaves the text unchanged, and focus returns to the box either way.
        if (browser.exec() == QDialog::Accepted && !browser.choice().folder.isEmpty())
            txtEdit[box]->setText(browser.choice().folder);
        txtEdit[box]->setFocus();
    } catch (const std::exception& error) {
        state_.dialogs->message(QString::fromLocal8Bit(error.what()), QStringLiteral("Unexpected Error"),
                                MessageIcon::Critical);
    }
}

void frmSM_DATAPATH2::cmdHelp_Click()
{
    state_.dialogs->message(dataPathHelpText(state_.userSettings), QStringLiteral("Station and Data Path Help"),
                            MessageIcon::Information);
}

void frmSM_DATAPATH2::CkTest_Click()
{
    // The caution appears only while the box is on screen.
    if (CkTest->isVisible())
        state_.dialogs->message(trainingCautionText(), QStringLiteral("Caution"), MessageIcon::Information);
}

void frmSM_DATAPATH2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        // Browse for the box that has the focus; anywhere else it is the data path.
        const int box = focusWidget() == txtEdit[1] ? 1 : 0;
        // A disabled browse button blocks F2 too, and the key is swallowed rather than passed on
        // to QDialog.
        if (browseButton(box)->isEnabled())
            cmdBrowse_Click(box);
        return;
    }
    // handleDialogKey gets the Accept, Cancel and Help actions; keys it does not take go on to
    // QDialog.
    const DialogKeys keys{[this] { CmdOKCancel_Click(0); }, [this] { CmdOKCancel_Click(1); },
                          [this] { cmdHelp_Click(); }};
    if (!handleDialogKey(*event, keys))
        QDialog::keyPressEvent(event);
}

// The frame's close box and every other way out go the way of Cancel.
void frmSM_DATAPATH2::reject() { CmdOKCancel_Click(1); }

void installDataPathWindow(ConfigContext& state)
{
    // The callable captures state by reference, so state must outlive every call to
    // showDataPathWindow. Each call builds a fresh window and answers true only when the window
    // was accepted and the holder then has a nonempty DataPath.
    state.showDataPathWindow = [&state] {
        frmSM_DATAPATH2 window(state);
        return window.exec() == QDialog::Accepted && !state.dataPathObject().DataPath.isEmpty();
    };
}

} // namespace zol
