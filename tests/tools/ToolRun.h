#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A command-line tool run as its user runs it: its exit status and what it printed.
struct Ran {
    int code = -1; // -1: it did not end by itself in time
    QString out, err;
};

inline Ran runTool(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess p;
    p.start(program, arguments);
    Ran r;
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
