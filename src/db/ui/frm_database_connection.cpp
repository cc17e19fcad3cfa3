/*
 * Edits a ConnectionSetup loaded from the per-user store. The constructor fills the widgets from
 * setup_.settings, and takeFields copies them back before anything reads the settings. Changing
 * the provider first takes the fields, so typed values are kept. It then runs showProvider, which
 * relabels the server row, shows the folder button only for SQLite and enables the login fields as
 * the setup says. Test and Save both take the fields first. Test shows the check's result in
 * lblResult; Save closes the dialog only when setup_.save() returns an empty message.
 */
#include "db/ui/frm_database_connection.h"

#include "platform/dialogs.h"
#include "platform/ui/form_styling.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zol {

FrmDatabaseConnection::FrmDatabaseConnection(Dialogs& dialogs, UserSettings store, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), setup_(std::move(store))
{
    setObjectName(QStringLiteral("FrmDatabaseConnection"));
    setWindowTitle(QStringLiteral("Database Configuration"));
    // Loaded before any widget is built, because each widget's first text comes from
    // setup_.settings.
    setup_.load();

    cboProvider = new QComboBox(this);
    cboProvider->setObjectName(QStringLiteral("cboProvider"));
    // Each item carries its provider as int data; the initial selection and takeFields go by that
    // data, not by the caption. A saved provider not in the list makes findData return -1, leaving
    // the combo with no selection.
    for (const Provider provider : ConnectionSetup::providers())
        cboProvider->addItem(providerCaption(provider), static_cast<int>(provider));
    cboProvider->setCurrentIndex(cboProvider->findData(static_cast<int>(setup_.settings.provider)));

    lblServer = new QLabel(this);
    txtServer = new QLineEdit(setup_.settings.Server, this);
    txtServer->setObjectName(QStringLiteral("txtServer"));
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setToolTip(QStringLiteral("Choose the folder"));
    cmdBrowse->setAutoDefault(false);
    txtDatabase = new QLineEdit(setup_.settings.DBName, this);
    txtDatabase->setObjectName(QStringLiteral("txtDatabase"));
    txtUserName = new QLineEdit(setup_.settings.UserName, this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(setup_.settings.Password, this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);

    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    // Plain text, so a driver message holding angle brackets is shown as written and not read as
    // markup.
    lblResult->setTextFormat(Qt::PlainText);
    // Keeps room for three lines, so short results do not make the window jump in height.
    lblResult->setMinimumHeight(lblResult->fontMetrics().lineSpacing() * 3);
    lblResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdTest = new QPushButton(QStringLiteral("&Test Connection"), this);
    cmdTest->setObjectName(QStringLiteral("cmdTest"));
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // With auto-default off on the other buttons, Enter always triggers Save instead of whichever
    // button has focus.
    for (QPushButton* button : {cmdTest, cmdCancel})
        button->setAutoDefault(false);
    cmdSave->setDefault(true);

    // Connected after the initial selection, so filling the combo does not run the handler; the
    // constructor's last showProvider call does the first labelling instead.
    connect(cboProvider, &QComboBox::currentIndexChanged, this, [this] {
        takeFields();
        showProvider();
    });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        // The dialog opens on the current server text. An empty result means the user cancelled,
        // and the field is left as it was.
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Database folder"),
                                                                 txtServer->text());
        if (!folder.isEmpty())
            txtServer->setText(QDir::toNativeSeparators(folder));
    });
    connect(cmdTest, &QPushButton::clicked, this, &FrmDatabaseConnection::cmdTest_Click);
    connect(cmdSave, &QPushButton::clicked, this, &FrmDatabaseConnection::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(txtServer, 1);
    serverRow->addWidget(cmdBrowse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Provider"), cboProvider);
    form->addRow(lblServer, serverRow);
    form->addRow(QStringLiteral("&Database"), txtDatabase);
    form->addRow(QStringLiteral("&User name"), txtUserName);
    form->addRow(QStringLiteral("Pass&word"), txtPassword);
    lblServer->setBuddy(txtServer);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdTest);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblResult);
    layout->addLayout(buttons);
    applyFormStyling(this);
    // The "..." button stays narrow beside the field.
    cmdBrowse->setMaximumWidth(cmdBrowse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 28);
    showProvider();
    // The width is fixed; the height is the layout's natural height after showProvider has set
    // which widgets are visible.
    resize(460, sizeHint().height());
}

// Copies every widget into the settings, with the provider taken from the combo item's data. It
// must run before test, save or showProvider, since those read setup_.settings and not the
// widgets.
void FrmDatabaseConnection::takeFields()
{
    ConnectionSettings& s = setup_.settings;
    s.provider = static_cast<Provider>(cboProvider->currentData().toInt());
    s.Server = txtServer->text();
    s.DBName = txtDatabase->text();
    s.UserName = txtUserName->text();
    s.Password = txtPassword->text();
}

void FrmDatabaseConnection::showProvider()
{
    // The leading '&' makes the caption's first letter the mnemonic for txtServer, its buddy.
    lblServer->setText(QLatin1Char('&') + setup_.serverCaption());
    txtServer->setPlaceholderText(setup_.serverHint());
    cmdBrowse->setVisible(setup_.settings.provider == Provider::Sqlite);
    txtUserName->setEnabled(setup_.loginApplies());
    txtPassword->setEnabled(setup_.loginApplies());
    // An earlier result belongs to the previous provider, so it is cleared.
    lblResult->clear();
}

void FrmDatabaseConnection::showResult(bool good, const QString& text)
{
    // Green for a connection or success, red for a failure.
    lblResult->setStyleSheet(good ? QStringLiteral("color: #1b6e20;") : QStringLiteral("color: #b00020;"));
    lblResult->setText(text);
    // A driver's reason can run to several lines: the window grows to show all of it.
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
    // The window only grows: a shorter message afterwards leaves it at its larger height.
    if (needed > height())
        resize(width(), needed);
}

void FrmDatabaseConnection::cmdTest_Click()
{
    takeFields();
    BusyCursor busy(dialogs_);
    // The test uses the values now in the fields, whether or not they have been saved.
    const ConnectionCheck check = setup_.test(dialogs_);
    showResult(check.connected, check.text);
}

void FrmDatabaseConnection::cmdSave_Click()
{
    takeFields();
    // An empty message means saved. Otherwise the reason is shown and the dialog stays open for
    // another try.
    const QString failed = setup_.save();
    if (!failed.isEmpty()) {
        showResult(false, QStringLiteral("Not saved: ") + failed);
        return;
    }
    accept();
}

} // namespace zol
