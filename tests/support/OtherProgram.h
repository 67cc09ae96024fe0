#pragma once

#include "data/ServerLocks.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// Another program holding the store: a connection of its own that takes a lock and keeps
// it until it is let go or destroyed.
class OtherProgram {
public:
    // lock is the statement that takes it: "BEGIN EXCLUSIVE", "BEGIN IMMEDIATE", ...
    explicit OtherProgram(const QString &path, const QString &lock = "BEGIN EXCLUSIVE");
    ~OtherProgram();
    bool holds() const { return m_holds; }
    void letGo();

private:
    QString m_name;
    bool m_holds = false;
};

// Another PC on the test server's database, connected under its own application name (empty:
// none), doing exclusive work: it holds that lock until it is let go or destroyed, which
// ends its connection without unlocking, as when that PC is switched off.
class OtherPc {
public:
    OtherPc(const QString &applicationName, data::Exclusive work);
    ~OtherPc();
    bool holds() const { return m_holds; }
    void letGo();

private:
    QString m_name;
    bool m_holds = false;
    int m_pid = 0; // its session on the server
};
