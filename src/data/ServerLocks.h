#pragma once

#include <QSqlDatabase>
#include <QString>

#include <chrono>

// Work that one PC at a time may do on a server store. Each kind is an advisory lock of the
// server, held by a connection or by its transaction: it goes with them, a crash or a cut
// network included, so that none outlives the PC that took it (a lock row would).
namespace data {

enum class Exclusive : int {
    Layout = 74656,      // making or completing the tables
    ClubData = 74657,    // replacing the whole club: a restore, the copy tool writing the server
    DailyBackup = 74658, // the day's backup, which one PC a day writes
};

// Who holds the lock on another connection, as "Velmora 1.0.0 mario@pc-segreteria,
// 192.168.1.20" (its application name, else its user, and its address when the server shows
// it); empty when nobody else holds it. Throws DbError.
QString exclusiveHolder(QSqlDatabase db, Exclusive work);

// Takes the lock until db's open transaction ends. When another connection holds it,
// throws DbError ("busy") naming the holder, at once, or after waiting up to patience for it
// to let go. Throws DbError on any other failure.
void takeExclusive(QSqlDatabase db, Exclusive work,
                   std::chrono::milliseconds patience = std::chrono::milliseconds(0));

// Holds the lock on db's connection until destroyed, across transactions; the constructor
// throws as takeExclusive does.
class ExclusiveSession {
public:
    ExclusiveSession(QSqlDatabase db, Exclusive work);
    ~ExclusiveSession();
    ExclusiveSession(const ExclusiveSession &) = delete;
    ExclusiveSession &operator=(const ExclusiveSession &) = delete;

private:
    QSqlDatabase m_db;
    Exclusive m_work;
};

} // namespace data
