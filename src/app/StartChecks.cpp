#include "app/Start.h"

#include "data/Database.h"
#include "data/Integrity.h"
#include "data/Persons.h"
#include "data/PhotoFiles.h"
#include "data/Photos.h"
#include "data/Restore.h"
#include "roster/Form1.h"
#include "store/FrmPassword.h"
#include "store/Keyring.h"
#include "ui/Dialogs.h"
#include "ui/Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QThread>

namespace app {

namespace {

// What the start did about a restore cut short, for the status bar once the window is up.
QString recovered;

const QString inUse =
    QStringLiteral("Il database è in uso da un altro programma:\n%1\n\n"
                   "Chiudere l'altro programma (o attendere che finisca), poi scegliere Riprova.\n"
                   "Esci chiude Velmora.");

// Photos of persons gone, and what a replacement cut short left: put aside, never
// deleted, so that no new person inherits them and nothing the user had is lost.
void tidyPhotos()
{
    QSet<int> persons;
    if (!ui::guard([&] { persons = data::personNumbers(); }))
        return;
    const data::Tidied tidied = data::tidyPhotoFolder(persons);
    if (!tidied.failures.isEmpty())
        ui::showError(QStringLiteral("Impossibile spostare in %1:\n%2")
                          .arg(QDir::toNativeSeparators(data::orphanFolder()),
                               tidied.failures.join(QLatin1Char('\n'))));
}

// The quick check reads the whole file: on a thread of its own, with a connection of its
// own, so that the window is usable meanwhile. It waits for the check before it goes.
class StoreCheck : public QThread {
public:
    StoreCheck(const QString &path, QObject *parent) : QThread(parent), m_path(path) {}
    ~StoreCheck() override { wait(); }
    QString found; // read once finished

protected:
    void run() override { found = data::quickCheck(m_path); }

private:
    QString m_path;
};

void reportDamage(const QString &found)
{
    ui::msgBox(QStringLiteral("Il controllo del database ha trovato dei danni:\n%1\n\n"
                              "Si consiglia di chiudere Velmora e ripristinare un backup. "
                              "Intanto i dati si possono consultare, ma le modifiche "
                              "potrebbero andare perse.")
                   .arg(found),
               ui::OkOnly | ui::Exclamation, ui::texts::noticeTitle);
}

} // namespace

bool openTheStore()
{
    data::StoreAddress a;
    a.path = data::storePath();
    return openTheStore(a);
}

namespace {

// The password for a server that wants one: the keyring's first, then the user's, asked
// again as long as the server refuses it. False when the user gives up.
class PasswordAsker {
public:
    bool next(data::StoreAddress &a, bool refused)
    {
        if (!m_triedKeyring) {
            m_triedKeyring = true;
            const QString kept = store::rememberedPassword(a);
            if (!kept.isEmpty()) {
                a.password = kept;
                m_fromKeyring = true;
                return true;
            }
        } else if (refused && m_fromKeyring) {
            // Out of date (changed on the server): tried at every start it would only be
            // refused again.
            m_fromKeyring = false;
            store::rememberPassword(a, QString());
        } else if (refused && m_typed) {
            ui::msgBox(QStringLiteral("Il server %1 ha rifiutato la password.").arg(a.shown()),
                       ui::OkOnly | ui::Exclamation, ui::texts::noticeTitle);
        }
        FrmPassword window(a);
        ui::showModal(window);
        if (window.result() != QDialog::Accepted)
            return false;
        m_typed = true;
        m_remember = window.remember();
        a.password = window.password();
        return true;
    }

    // Once the server took it: kept in the keyring when the user asked so.
    void accepted(const data::StoreAddress &a) const
    {
        if (!m_remember)
            return;
        if (const QString e = store::rememberPassword(a, a.password); !e.isEmpty())
            ui::msgBox(QStringLiteral("Impossibile conservare la password nel portachiavi:\n") + e,
                       ui::OkOnly | ui::Exclamation, ui::texts::noticeTitle);
    }

private:
    bool m_triedKeyring = false;
    bool m_fromKeyring = false;
    bool m_typed = false;
    bool m_remember = false;
};

bool openTheServerStore(data::StoreAddress address)
{
    PasswordAsker password;
    for (;;) {
        const data::Opening opened = data::open(address);
        if (opened.reason.isEmpty()) {
            password.accepted(address);
            return true;
        }
        if (opened.needsPassword || opened.wrongPassword) {
            if (password.next(address, opened.wrongPassword))
                continue;
            return false;
        }
        if (opened.unreachable || opened.busy) {
            if (ui::msgBox(opened.reason, ui::RetryExit | ui::Exclamation,
                           ui::texts::noticeTitle) == ui::Answer::Retry)
                continue;
            return false;
        }
        ui::msgBox(QStringLiteral("Impossibile aprire il database sul server %1:\n%2")
                       .arg(address.shown(), opened.reason),
                   ui::OkOnly | ui::Critical, ui::texts::errorTitle);
        return false;
    }
}

} // namespace

bool openTheStore(const data::StoreAddress &address)
{
    if (address.isServer())
        return openTheServerStore(address);
    const QString path = address.path;
    // A restore cut short is finished or undone before anything reads the store; a folder
    // that cannot be written holds none under way.
    recovered.clear();
    if (QFileInfo(QFileInfo(path).absolutePath()).isWritable())
        recovered = data::recoverRestore();
    for (;;) {
        const data::Opening opened = data::open(path);
        if (opened.reason.isEmpty())
            break;
        const QString where = QDir::toNativeSeparators(QDir::current().absoluteFilePath(path));
        if (opened.busy) {
            if (ui::msgBox(inUse.arg(where), ui::RetryExit | ui::Exclamation,
                           ui::texts::noticeTitle) == ui::Answer::Retry)
                continue;
            return false;
        }
        ui::msgBox(
            QStringLiteral("Impossibile aprire il database %1:\n%2").arg(where, opened.reason),
            ui::OkOnly | ui::Critical, ui::texts::errorTitle);
        return false;
    }
    return true;
}

void startChecks(Form1 &window)
{
    if (data::isReadOnly())
        window.setWindowTitle(window.windowTitle() + QStringLiteral(" - sola lettura"));
    if (!recovered.isEmpty())
        window.statusBar()->showMessage(recovered);
    // A server checks its own pages; the file's quick check has no counterpart there.
    StoreCheck *check = nullptr;
    if (data::isServer()) {
        window.setWindowTitle(window.windowTitle() + QStringLiteral(" - server ") +
                              data::openAddress().shown());
    } else {
        check = new StoreCheck(QDir::current().absoluteFilePath(data::openAddress().path), &window);
        QObject::connect(check, &QThread::finished, &window, [check] {
            const QString found = check->found;
            check->deleteLater();
            if (!found.isEmpty())
                reportDamage(found);
        });
    }
    // The check would take a core from the first paint, and the first screen shows no photo.
    afterFirstPaint(window, [check] {
        // Photos kept as rows go with their person; there is no folder to tidy.
        if (!data::isReadOnly() && !data::photosInStore())
            tidyPhotos();
        if (check)
            check->start(QThread::LowPriority);
    });
}

} // namespace app
