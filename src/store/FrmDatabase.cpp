/*
 * Lets the user choose where the store lives: the SQLite file of this folder or a database on a
 * PostgreSQL server. On open, the choice kept in QSettings is loaded, or the store in use when
 * nothing is kept. A server can be tried on a worker thread, and the choice is written back on OK
 * with an offer to restart. m_check and m_copy are non-null only while a check or a copy runs, and
 * OptServer_Toggled reads them to decide which controls are enabled, so each must be set or
 * cleared before setBusy is called. The copy to the server uses the same enteredServer, setBusy
 * and keepChoice as the check and OK paths.
 */
#include "store/FrmDatabase.h"

#include "app/Restart.h"
#include "app/StoreChoice.h"
#include "data/Database.h"
#include "data/ServerStore.h"
#include "store/Keyring.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Texts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString title = QStringLiteral("Database");
// The order of this list is the order of CboSSL's items, so an index into one is an index into the
// other.
const QStringList sslModes = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};
const QString defaultSsl = QStringLiteral("prefer"); // libpq's own when none is named
constexpr int defaultPort = 5432;

// An empty mode stands for the default, so "" and "prefer" both come out as "prefer".
QString sslOf(const data::StoreAddress &a)
{
    return a.sslMode.isEmpty() ? defaultSsl : a.sslMode;
}

int portOf(const data::StoreAddress &a)
{
    // A port of 0 or less means the default: 0 gives 5432, while 6543 stays 6543.
    return a.port > 0 ? a.port : defaultPort;
}

// The file of this folder, whichever way its path was written.
bool isThisFolderFile(const data::StoreAddress &a)
{
    // A server address never matches. Paths are compared after making them absolute, so a relative
    // and an absolute spelling of the same file compare equal.
    return !a.isServer() &&
           QFileInfo(a.path).absoluteFilePath() == QFileInfo(data::storePath()).absoluteFilePath();
}

bool sameStore(const data::StoreAddress &a, const data::StoreAddress &b)
{
    // A file and a server are never the same store.
    if (a.isServer() != b.isServer())
        return false;
    if (!a.isServer())
        return QFileInfo(a.path).absoluteFilePath() == QFileInfo(b.path).absoluteFilePath();
    // Defaults are filled in before comparing, so port 0 equals 5432 and an empty SSL mode equals
    // "prefer". Options and password take no part in the comparison.
    return a.host == b.host && portOf(a) == portOf(b) && a.database == b.database &&
           a.user == b.user && sslOf(a) == sslOf(b);
}

} // namespace

// Filled by the worker thread and read by checkFinished only after that thread has ended.
struct FrmDatabase::CheckResult {
    data::Opening opening;
    data::ServerStoreState state;
};

FrmDatabase::FrmDatabase(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDatabase"));
    setWindowTitle(QStringLiteral("VELMORA - Database"));
    setModal(true);
    buildWindow();
    connect(OptServer, &QRadioButton::toggled, this, &FrmDatabase::OptServer_Toggled);
    connect(BtnVerifica, &QPushButton::clicked, this, &FrmDatabase::BtnVerifica_Click);
    connect(BtnTrasferisci, &QPushButton::clicked, this, &FrmDatabase::BtnTrasferisci_Click);
    connect(BtnOK, &QPushButton::clicked, this, &FrmDatabase::BtnOK_Click);
    connect(BtnAnnulla, &QPushButton::clicked, this, &FrmDatabase::BtnAnnulla_Click);
    Form_Load();
}

// The check thread is waited for before its result is freed, because the lambda writes into
// m_result until it returns.
FrmDatabase::~FrmDatabase()
{
    // The check ends within the connection's timeout; the copy is stopped, and the tool
    // leaves the target as it was.
    if (m_check) {
        m_check->wait();
        delete m_check;
    }
    delete m_result;
    if (m_copy && m_copy->state() != QProcess::NotRunning) {
        // Disconnecting first keeps the process's finished signal from reaching copyFinished while
        // the dialog is being destroyed.
        m_copy->disconnect(this);
        m_copy->kill();
        // Waits at most five seconds for the killed process to end.
        m_copy->waitForFinished(5000);
    }
}

void FrmDatabase::buildWindow()
{
    OptSQLite =
        ui::named(new QRadioButton(QStringLiteral("&SQLite (questa cartella)")), "OptSQLite");
    OptServer = ui::named(new QRadioButton(QStringLiteral("Server &PostgreSQL")), "OptServer");
    TxtHost = ui::named(new QLineEdit, "TxtHost");
    TxtPorta = ui::named(new QLineEdit, "TxtPorta");
    // The validator keeps the field to whole numbers from 1 to 65535 while typing. An empty field
    // still passes and is caught by enteredServer.
    TxtPorta->setValidator(new QIntValidator(1, 65535, TxtPorta));
    TxtDatabase = ui::named(new QLineEdit, "TxtDatabase");
    TxtUtente = ui::named(new QLineEdit, "TxtUtente");
    CboSSL = ui::named(new QComboBox, "CboSSL");
    CboSSL->addItems(sslModes);
    BtnVerifica = ui::button("BtnVerifica", QStringLiteral("&Verifica connessione"));
    LblEsito = ui::named(new QLabel, "LblEsito");
    LblEsito->setWordWrap(true);
    LblEsito->setTextInteractionFlags(Qt::TextSelectableByMouse);
    BtnTrasferisci = ui::button("BtnTrasferisci", QStringLiteral("&Trasferisci su server..."),
                                QStringLiteral("Copia il club del database in uso sul server"));
    TxtRegistro = ui::named(new QPlainTextEdit, "TxtRegistro");
    TxtRegistro->setReadOnly(true);
    BtnOK = ui::button("BtnOK", QStringLiteral("&OK"));
    BtnAnnulla = ui::button("BtnAnnulla", QStringLiteral("&Annulla"));

    auto *form = new QFormLayout;
    // Each caption becomes the buddy label of its box, so the caption's mnemonic moves focus to
    // the field.
    const auto row = [&](const QString &caption, QWidget *box) {
        auto *label = new QLabel(caption);
        label->setBuddy(box);
        form->addRow(label, box);
    };
    row(QStringLiteral("&Host:"), TxtHost);
    row(QStringLiteral("Po&rta:"), TxtPorta);
    row(QStringLiteral("&Database:"), TxtDatabase);
    row(QStringLiteral("&Utente:"), TxtUtente);
    row(QStringLiteral("SS&L:"), CboSSL);
    auto *server = new QVBoxLayout;
    server->addLayout(form);
    auto *actions = new QHBoxLayout;
    actions->addWidget(BtnVerifica);
    actions->addWidget(BtnTrasferisci);
    actions->addStretch(1);
    server->addLayout(actions);
    server->addWidget(LblEsito);
    server->addWidget(TxtRegistro, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(OptSQLite);
    layout->addWidget(OptServer);
    layout->addLayout(server, 1);
    layout->addLayout(buttons);
    ui::makeDefault(BtnOK);
    resize(520, 460);
}

// The choice kept in the settings, else the store in use.
void FrmDatabase::Form_Load()
{
    // An empty value means nothing is kept, or that SQLite was chosen, because keepChoice removes
    // the key for SQLite.
    const QString kept = QSettings().value(app::storeSettingKey()).toString();
    QString error;
    m_loaded = kept.isEmpty() ? data::openAddress() : data::parseStoreAddress(kept, &error);
    // A kept value that no longer parses is ignored in favour of the store in use.
    if (!error.isEmpty())
        m_loaded = data::openAddress();
    // Clears any password the address carries, so none stays on m_loaded.
    m_loaded.password.clear();
    OptServer->setChecked(m_loaded.isServer());
    OptSQLite->setChecked(!m_loaded.isServer());
    TxtHost->setText(m_loaded.host);
    TxtPorta->setText(QString::number(portOf(m_loaded)));
    TxtDatabase->setText(m_loaded.database);
    TxtUtente->setText(m_loaded.user);
    // A mode that is not in the list gives index -1, and qMax turns it into 0, the first entry
    // "disable".
    CboSSL->setCurrentIndex(qMax(0, sslModes.indexOf(sslOf(m_loaded))));
    // Called by hand because setChecked emits toggled only when the state changes.
    OptServer_Toggled();
}

void FrmDatabase::OptServer_Toggled()
{
    const bool server = OptServer->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{TxtHost, TxtPorta, TxtDatabase, TxtUtente,
                                                       CboSSL, BtnVerifica, BtnTrasferisci})
        w->setEnabled(server && !m_check && !m_copy);
}

data::StoreAddress FrmDatabase::enteredServer(QString *error) const
{
    data::StoreAddress a;
    a.engine = data::Engine::Server;
    a.host = TxtHost->text().trimmed();
    a.database = TxtDatabase->text().trimmed();
    a.user = TxtUtente->text().trimmed();
    // An empty field gives 0 through toInt, which is reported as an error below.
    const int port = TxtPorta->text().trimmed().toInt();
    // The default is stored as 0, which portOf reads back as 5432, so typing 5432 and leaving the
    // default give the same address.
    a.port = port == defaultPort ? 0 : port;
    a.sslMode = CboSSL->currentText() == defaultSsl ? QString() : CboSSL->currentText();
    // Further parameters of the address in use stay while it is the same server.
    if (m_loaded.isServer() && m_loaded.host == a.host && m_loaded.database == a.database)
        a.options = m_loaded.options;
    // Cleared first, so callers can test isEmpty. The address is returned even when an error is
    // set.
    error->clear();
    if (port <= 0)
        *error = QStringLiteral("Indicare la porta del server (da 1 a 65535).");
    else if (a.database.isEmpty())
        *error = QStringLiteral("Indicare il nome del database sul server.");
    return a;
}

void FrmDatabase::setBusy(bool busy)
{
    BtnOK->setEnabled(!busy);
    BtnAnnulla->setEnabled(!busy);
    OptSQLite->setEnabled(!busy);
    OptServer->setEnabled(!busy);
    // Applies the field rules, which depend on m_check and m_copy as they stand at the time of the
    // call.
    OptServer_Toggled();
}

// The connection is tried on a thread with a connection of its own: a server that does not
// answer takes seconds, and the window stays usable meanwhile.
void FrmDatabase::BtnVerifica_Click()
{
    QString error;
    data::StoreAddress a = enteredServer(&error);
    if (!error.isEmpty()) {
        LblEsito->setText(error);
        return;
    }
    // Only a password kept in the keyring is tried; none is asked for here.
    a.password = store::rememberedPassword(a);
    // A previous check has ended by now, since the button stays disabled while m_check is set, so
    // its result can be freed.
    delete m_result;
    m_result = new CheckResult;
    CheckResult *result = m_result;
    m_check =
        QThread::create([a, result] { result->opening = data::checkServer(a, &result->state); });
    connect(m_check, &QThread::finished, this, &FrmDatabase::checkFinished);
    LblEsito->setText(QStringLiteral("Verifica in corso..."));
    // Called after m_check is set, so OptServer_Toggled disables the server fields and buttons.
    setBusy(true);
    m_check->start();
}

void FrmDatabase::checkFinished()
{
    // finished is emitted from the thread just before it ends, so waiting here makes sure it is
    // done before it is deleted.
    m_check->wait();
    delete m_check;
    // Cleared before setBusy(false), so the fields come back.
    m_check = nullptr;
    setBusy(false);
    const data::Opening &o = m_result->opening;
    QString text;
    // A failure reason takes precedence over both success texts.
    if (!o.reason.isEmpty())
        text = o.reason;
    else if (m_result->state.empty)
        text = QStringLiteral("Connessione riuscita. Il database è vuoto: Velmora vi creerà le "
                              "sue tabelle al primo avvio.");
    else
        text = QStringLiteral("Connessione riuscita: è un database di Velmora.");
    // Added in both success and failure cases whenever the opening reports a password is needed.
    if (o.needsPassword)
        text += QStringLiteral("\nLa password sarà chiesta all'avvio.");
    LblEsito->setText(text);
}

bool FrmDatabase::keepChoice()
{
    QSettings settings;
    if (OptSQLite->isChecked()) {
        // Removing the key makes the next Form_Load fall back to the store in use.
        settings.remove(app::storeSettingKey());
    } else {
        QString error;
        const data::StoreAddress a = enteredServer(&error);
        if (!error.isEmpty()) {
            ui::msgBox(error, ui::OkOnly | ui::Exclamation, title);
            return false;
        }
        // enteredServer never sets a password, so none reaches the settings.
        settings.setValue(app::storeSettingKey(), a.text());
    }
    // sync writes now, so status reports a write failure while the user is still here.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        ui::msgBox(QStringLiteral("Impossibile salvare la scelta del database nelle "
                                  "impostazioni (%1).")
                       .arg(QDir::toNativeSeparators(settings.fileName())),
                   ui::OkOnly | ui::Critical, ui::texts::errorTitle);
        return false;
    }
    return true;
}

// The store is chosen at start: the new one takes effect with a restart.
void FrmDatabase::offerRestart()
{
    QString error;
    const data::StoreAddress chosen =
        OptServer->isChecked() ? enteredServer(&error) : data::StoreAddress();
    const data::StoreAddress inUse = data::openAddress();
    // No restart is offered when the choice already matches the store in use.
    if (OptSQLite->isChecked() ? isThisFolderFile(inUse) : sameStore(chosen, inUse))
        return;
    if (ui::msgBox(QStringLiteral("Il database scelto sarà usato dal prossimo avvio di Velmora.\n"
                                  "Riavviare Velmora ora?"),
                   ui::YesNo | ui::Question, title) != ui::Answer::Yes)
        return;
    app::requestRestart();
    // Once this window has gone: the main window closes as the user would close it, and may
    // still keep the restart from happening (changes to save).
    QTimer::singleShot(0, qApp, [] {
        QApplication::closeAllWindows();
        // A top-level window still visible after closeAllWindows refused to close, so the restart
        // is called off.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                app::cancelRestart();
    });
}

void FrmDatabase::BtnOK_Click()
{
    if (!keepChoice())
        return;
    // Hidden before offerRestart, so the question and closeAllWindows come with this dialog
    // already closed.
    accept();
    offerRestart();
}

void FrmDatabase::BtnAnnulla_Click()
{
    reject();
}

void FrmDatabase::reject()
{
    // A copy under way ends by itself; closing would leave the user without its outcome.
    if (m_copy)
        return;
    // Reached by both Annulla and Esc when no copy runs.
    QDialog::reject();
}
