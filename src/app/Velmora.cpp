#include "app/Velmora.h"

#include "app/Restart.h"
#include "app/Start.h"
#include "app/StoreChoice.h"
#include "app/Version.h"

#include "data/Database.h"
#include "roster/Form1.h"
#include "ui/Dialogs.h"
#include "ui/Texts.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QSysInfo>
#include <QTranslator>

void installItalian(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    static QTranslator qtbase;
    if (qtbase.isEmpty() &&
        qtbase.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtbase);
}

namespace {

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(path));
}

enum class Lock { Taken, ReadOnly, Refused };

// A copy of Velmora on another computer (the folder on a USB stick or a share) left its
// lock there: whether it still runs cannot be seen from here, so the user decides.
bool takeOverFromAnotherComputer(const QString &host, const QDateTime &since)
{
    return ui::msgBox(QStringLiteral("Velmora risulta aperto sul computer %1 dal %2: se non è "
                                     "più aperto, continuare?")
                          .arg(host, since.toString(QStringLiteral("dd/MM/yyyy 'alle' HH:mm"))),
                      ui::YesNo | ui::Question | ui::DefaultSecond,
                      ui::texts::noticeTitle) == ui::Answer::Yes;
}

// One copy of the application per data folder: two would hand two new persons the same
// number, and one person's photo would land on the other. A lock left by a run that
// crashed here is recognised by its process id and taken over.
Lock lockDataFolder(QLockFile &lock)
{
    const QString folder = QFileInfo(data::storePath()).path();
    if (!QDir().mkpath(folder)) {
        ui::msgBox(QStringLiteral("Impossibile creare la cartella dei dati:\n%1\n\nLa cartella "
                                  "%2 non consente la scrittura.")
                       .arg(shownPath(folder), QDir::toNativeSeparators(QDir::currentPath())),
                   ui::OkOnly | ui::Critical, ui::texts::errorTitle);
        return Lock::Refused;
    }
    lock.setStaleLockTime(0);
    bool askedToTakeOver = false;
    while (!lock.tryLock(100)) {
        if (lock.error() != QLockFile::LockFailedError) {
            // Not held by anybody: the folder takes no new file. The data can still be read.
            const bool readable = QFileInfo(data::storePath()).isReadable();
            ui::msgBox(QStringLiteral("La cartella dei dati non consente la scrittura:\n%1\n\n%2")
                           .arg(shownPath(folder),
                                readable ? QStringLiteral("I dati vengono aperti in sola lettura.")
                                         : QStringLiteral("Impossibile creare il database.")),
                       ui::OkOnly | ui::Exclamation, ui::texts::noticeTitle);
            return readable ? Lock::ReadOnly : Lock::Refused;
        }
        qint64 pid = 0;
        QString host, appName;
        if (!askedToTakeOver && lock.getLockInfo(&pid, &host, &appName) && !host.isEmpty() &&
            host != QSysInfo::machineHostName()) {
            askedToTakeOver = true;
            if (!takeOverFromAnotherComputer(host, QFileInfo(lock.fileName()).lastModified()))
                return Lock::Refused;
            lock.removeStaleLockFile();
            continue;
        }
        ui::msgBox(QStringLiteral("Velmora è già aperto su questa cartella:\n%1\n\n"
                                  "Usare la finestra già aperta, oppure chiuderla prima di "
                                  "riaprire Velmora.")
                       .arg(shownPath(folder)),
                   ui::OkOnly | ui::Exclamation, ui::texts::noticeTitle);
        return Lock::Refused;
    }
    return Lock::Taken;
}

} // namespace

int runVelmora(QApplication &app)
{
    installItalian(app);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(app::version());
    QApplication::setOrganizationName(QStringLiteral("Velmora"));

    QString wrongAddress;
    const data::StoreAddress store = app::chosenStore(QApplication::arguments(), &wrongAddress);
    if (!wrongAddress.isEmpty()) {
        ui::msgBox(QStringLiteral("Indirizzo del database non valido: %1").arg(wrongAddress),
                   ui::OkOnly | ui::Critical, ui::texts::errorTitle);
        return 1;
    }
    // One copy per data folder guards a file; a server is shared by many PCs by design.
    QLockFile lock(QFileInfo(data::storePath()).path() + QStringLiteral("/Velmora.lock"));
    if (!store.isServer() && lockDataFolder(lock) == Lock::Refused)
        return 1;
    if (store.isServer())
        QDir().mkpath(QFileInfo(data::storePath()).path()); // photos and backups stay here

    if (!app::openTheStore(store))
        return 1;

    int status = 0;
    {
        Form1 window;
        window.show();
        app::startChecks(window);
        app::startBackup(window);
        app::startCertificates(window);
        status = app.exec();
    }
    data::closeStore();
    // The new run must find the store closed and the folder free.
    lock.unlock();
    if (!app::restartIfRequested())
        ui::msgBox(QStringLiteral("Impossibile riavviare Velmora: avviarlo di nuovo a mano."),
                   ui::OkOnly | ui::Exclamation, ui::texts::noticeTitle);
    return status;
}
