/*
 * Holds one restart flag that requestRestart sets and cancelRestart clears; restartIfRequested
 * clears it and starts the program again, detached, in the current folder with the filtered
 * arguments.
 */
#include "app/Restart.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace app {

namespace {
bool requested = false;
}

void requestRestart()
{
    requested = true;
}

void cancelRestart()
{
    requested = false;
}

bool restartRequested()
{
    return requested;
}

QStringList restartArguments(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // A bare --database also skips the argument after it, so [prog, --database, url, -x] keeps
        // only -x.
        if (a == QLatin1String("--database"))
            ++i; // and its address
        else if (!a.startsWith(QLatin1String("--database=")))
            kept << a;
    }
    return kept;
}

bool restartIfRequested()
{
    if (!requested)
        return true;
    requested = false;
    return QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                   restartArguments(QCoreApplication::arguments()),
                                   QDir::currentPath());
}

} // namespace app
