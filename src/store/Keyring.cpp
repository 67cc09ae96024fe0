#include "store/Keyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QEventLoop>
#include <QStringList>

#include <optional>
#include <qt6keychain/keychain.h>

namespace store {

namespace {

const QString service = QStringLiteral("Velmora");

// A Secret Service counts when it runs: one merely installed would be started headless, and
// might wait for an unlock prompt nobody sees. KWallet is started on demand by design.
const QStringList runningKeyrings = {QStringLiteral("org.freedesktop.secrets"),
                                     QStringLiteral("org.kde.kwalletd5"),
                                     QStringLiteral("org.kde.kwalletd6")};
const QStringList startedKeyrings = {QStringLiteral("org.kde.kwalletd5"),
                                     QStringLiteral("org.kde.kwalletd6")};

// A bus that hangs must not hold the start up: its answers are awaited briefly.
QStringList busNames(QDBusConnection &bus, const QString &method)
{
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"), method),
                 QDBus::Block, 1500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().toStringList();
}

// Who and where, without the password: the keyring's name for the entry.
QString keyOf(const data::StoreAddress &a)
{
    return QStringLiteral("%1@%2:%3/%4")
        .arg(a.user, a.host, QString::number(a.port > 0 ? a.port : 5432), a.database);
}

// Runs a keyring job to its end; the keyring may ask the user to unlock it meanwhile.
void runJob(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // never a plain-text file in its place
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

bool keyringAvailable()
{
    static std::optional<bool> available;
    if (!available) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        available = false;
        if (bus.isConnected()) {
            const QStringList running = busNames(bus, QStringLiteral("ListNames"));
            const QStringList startable = busNames(bus, QStringLiteral("ListActivatableNames"));
            for (const QString &name : runningKeyrings)
                if (running.contains(name))
                    available = true;
            for (const QString &name : startedKeyrings)
                if (startable.contains(name))
                    available = true;
        }
    }
    return *available;
}

QString rememberedPassword(const data::StoreAddress &address)
{
    if (!keyringAvailable())
        return {};
    QKeychain::ReadPasswordJob job(service);
    job.setKey(keyOf(address));
    runJob(job);
    return job.error() == QKeychain::NoError ? job.textData() : QString();
}

QString rememberPassword(const data::StoreAddress &address, const QString &password)
{
    if (!keyringAvailable())
        return QStringLiteral("Nessun portachiavi disponibile.");
    if (password.isEmpty()) {
        QKeychain::DeletePasswordJob job(service);
        job.setKey(keyOf(address));
        runJob(job);
        return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound
                   ? QString()
                   : job.errorString();
    }
    QKeychain::WritePasswordJob job(service);
    job.setKey(keyOf(address));
    job.setTextData(password);
    runJob(job);
    return job.error() == QKeychain::NoError ? QString() : job.errorString();
}

} // namespace store
