// "Trasferisci su server...": the club of the store in use copied to the server entered, by
// the velmora-copy tool, its lines shown as they come.
#include "store/FrmDatabase.h"

#include "data/Database.h"
#include "store/Keyring.h"
#include "ui/Dialogs.h"
#include "ui/Texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Title of every message box raised by the copy.
const QString title = QStringLiteral("Trasferimento su server");

// What the tool's exit status says (see velmora-copy).
constexpr int copied = 0;
// An exit code of 2 means the target already holds a club, and the user is asked whether to
// replace it.
constexpr int targetHoldsAClub = 2;

// The store in use as the tool reads it: a file by its full path, a server by its address.
QString sourceText()
{
    const data::StoreAddress a = data::openAddress();
    // A file is passed by its absolute path, so the tool does not depend on its own working
    // directory.
    return a.isServer() ? a.text() : QFileInfo(a.path).absoluteFilePath();
}

} // namespace

QString FrmDatabase::copyTool()
{
    // An empty variable counts as unset.
    const QString given = qEnvironmentVariable("VELMORA_COPY_TOOL");
    return given.isEmpty() ? QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("velmora-copy"))
                           : given;
}

void FrmDatabase::BtnTrasferisci_Click()
{
    QString error;
    const data::StoreAddress target = enteredServer(&error);
    if (!error.isEmpty()) {
        ui::msgBox(error, ui::OkOnly | ui::Exclamation, title);
        return;
    }
    // Only an exact match of the address text is refused.
    if (data::openAddress().isServer() && target.text() == data::openAddress().text()) {
        ui::msgBox(QStringLiteral("Il database in uso è già quello di questo server."),
                   ui::OkOnly | ui::Exclamation, title);
        return;
    }
    // Checked before starting, so a missing tool is reported by path instead of through
    // errorOccurred.
    if (!QFileInfo(copyTool()).isExecutable()) {
        ui::msgBox(QStringLiteral("Manca il programma di copia:\n%1")
                       .arg(QDir::toNativeSeparators(copyTool())),
                   ui::OkOnly | ui::Critical, ui::texts::errorTitle);
        return;
    }
    // Kept so that a rerun with --replace goes to the same target.
    m_copyTarget = target.text();
    // Cleared only for a new transfer, so a rerun with --replace keeps appending below the first
    // run's lines.
    TxtRegistro->clear();
    runCopy(false);
}

void FrmDatabase::runCopy(bool replace)
{
    // A fresh process for each run, owned by the dialog. Set before setBusy so that the fields are
    // disabled.
    m_copy = new QProcess(this);
    m_copyFailure.clear();
    // Both partial-line buffers start empty, so no leftover from a previous run is mixed in.
    m_pending[0].clear();
    m_pending[1].clear();
    // The tool takes passwords only from libpq's own sources: one kept in the keyring
    // reaches it through its environment, never its command line.
    QString error;
    // The error is not checked here: BtnTrasferisci_Click has already validated the same fields,
    // which stay disabled while the copy runs.
    const QString kept = store::rememberedPassword(enteredServer(&error));
    // With nothing kept, the tool inherits the default environment.
    if (!kept.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), kept);
        m_copy->setProcessEnvironment(env);
    }
    connect(m_copy, &QProcess::readyReadStandardOutput, this,
            [this] { copyOutput(QProcess::StandardOutput); });
    connect(m_copy, &QProcess::readyReadStandardError, this,
            [this] { copyOutput(QProcess::StandardError); });
    connect(m_copy, &QProcess::finished, this, &FrmDatabase::copyFinished);
    connect(m_copy, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            m_copyFailure = QStringLiteral("impossibile avviare il programma di copia.");
            // QProcess does not emit finished when the process fails to start, so copyFinished is
            // called by hand to end the run.
            copyFinished(-1, QProcess::CrashExit);
        }
    });
    QStringList arguments;
    if (replace)
        arguments << QStringLiteral("--replace");
    // The tool receives an optional --replace, then the source, then the target.
    arguments << sourceText() << m_copyTarget;
    setBusy(true);
    m_copy->start(copyTool(), arguments);
}

// Whole lines only: the tool writes one line per step.
void FrmDatabase::copyOutput(QProcess::ProcessChannel channel)
{
    // readAll reads the current channel, so it is switched to the channel that signalled.
    m_copy->setReadChannel(channel);
    // Index 0 buffers stdout and index 1 buffers stderr.
    QByteArray &pending = m_pending[channel == QProcess::StandardError ? 1 : 0];
    pending += m_copy->readAll();
    qsizetype end;
    // Only text up to a newline is shown. For example, "abc\nde" shows "abc" and keeps "de" until
    // more arrives.
    while ((end = pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending.left(end)).trimmed();
        pending.remove(0, end + 1);
        if (line.isEmpty())
            continue;
        TxtRegistro->appendPlainText(line);
        if (channel == QProcess::StandardError)
            m_copyFailure = line;
    }
}

void FrmDatabase::copyFinished(int exitCode, QProcess::ExitStatus status)
{
    // A second call for the same run, such as finished arriving after errorOccurred, returns here.
    if (!m_copy)
        return;
    for (int channel : {0, 1}) {
        // The added newline turns an unfinished last line into a whole one, so it is still shown.
        m_pending[channel] += '\n';
        copyOutput(channel ? QProcess::StandardError : QProcess::StandardOutput);
    }
    // Deleted later because this runs from the process's own signal.
    m_copy->deleteLater();
    // Cleared before setBusy(false), so OptServer_Toggled enables the fields again.
    m_copy = nullptr;
    setBusy(false);
    if (status == QProcess::NormalExit && exitCode == copied) {
        TxtRegistro->appendPlainText(QStringLiteral("Trasferimento completato."));
        if (ui::msgBox(QStringLiteral("Il club è stato copiato sul server.\nUsare da ora il "
                                      "database del server?"),
                       ui::YesNo | ui::Question, title) != ui::Answer::Yes)
            return;
        // Checked first so that keepChoice saves the server and not SQLite.
        OptServer->setChecked(true);
        // If the choice cannot be saved, the dialog stays open after the error shown by
        // keepChoice.
        if (keepChoice()) {
            accept();
            offerRestart();
        }
        return;
    }
    if (status == QProcess::NormalExit && exitCode == targetHoldsAClub) {
        if (ui::msgBox(QStringLiteral("Il database del server contiene già un club.\n"
                                      "Sostituirlo con quello in uso? I dati ora sul server "
                                      "andranno persi."),
                       ui::YesNo | ui::Exclamation | ui::DefaultSecond, title) == ui::Answer::Yes)
            runCopy(true);
        return;
    }
    QString reason = m_copyFailure;
    // Without a line on stderr, the reason comes from how the process ended.
    if (reason.isEmpty())
        reason =
            status == QProcess::CrashExit
                ? QStringLiteral("il programma di copia si è interrotto.")
                : QStringLiteral("il programma di copia è terminato con errore %1.").arg(exitCode);
    TxtRegistro->appendPlainText(QStringLiteral("Trasferimento non riuscito."));
    ui::msgBox(QStringLiteral("Trasferimento non riuscito: %1\n\nIl database del server è "
                              "rimasto com'era.")
                   .arg(reason),
               ui::OkOnly | ui::Critical, ui::texts::errorTitle);
}
