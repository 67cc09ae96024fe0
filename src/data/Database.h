#pragma once

#include "data/StoreAddress.h"

#include <QSqlDatabase>
#include <QString>

namespace data {

// Where the store lives, relative to the working folder.
QString storePath();   // Dati/Velmora.mdb
QString photoFolder(); // Dati/Foto

struct Opening {
    QString reason;             // the engine's reason on failure, empty on success
    bool busy = false;          // another program holds the store: trying again may succeed
    bool readOnly = false;      // opened, but only for reading
    bool refusedWrite = false;  // failed because the store would take no write
    bool unreachable = false;   // the server could not be reached: trying again may succeed
    bool needsPassword = false; // the server asks for a password that none was given for
    bool wrongPassword = false; // the server refused the password given (or found by libpq)
};

// Opens the store at path, creating the folder, the file and any missing table when they
// do not exist. An existing file that is not a usable database is never touched; one that
// takes no writes opens for reading when its tables are there.
Opening open(const QString &path);
QString openStore(const QString &path); // open(path).reason

// Opens either engine's store. A server store is never replaced by a file when the server
// cannot be reached: the failure is reported.
Opening open(const StoreAddress &address);

// The address of the open store (an SQLite address with an empty path while none is open).
StoreAddress openAddress();
void closeStore();

// The open store takes no writes.
bool isReadOnly();

// The connected user may read the players' medical notes: always on a file; on a server as
// the grants say (a coach's login may not).
bool mayReadMedical();

// The connected user may delete rows of the table (given as in the code, "Stagioni"):
// always on a file; on a server as the grants say.
bool mayDelete(const QString &table);

// The connected user may replace the whole club, as a restore does: always on a file; on a
// server only a login that may insert and delete in every table (the secretary's).
bool mayRestore();

// How long a statement waits for another program's lock before it fails, in milliseconds.
// Applies to connections opened afterwards.
void setBusyTimeout(int ms);
int busyTimeout();

// The engine's name and version, as "SQLite 3.40.1" or "PostgreSQL 15.18".
QString engineName();
// The engine's version, as "3.40.1".
QString engineVersion();

// The one connection of the application.
QSqlDatabase connection();

// True when the server's connection has gone (a restarted server, a dropped network); never
// on a file.
bool connectionBroken();

// The server's process id of the application's session, as the server's notices name the
// writer; it changes with every new connection. 0 on a file or while none is connected.
int sessionId();

// The server ended the session: the next action connects again.
void noteConnectionLost();

// Called before the first statement of each action: after a lost connection it connects
// again and sets the session up as at the start. Throws DbError while the server cannot be
// reached; the next action tries again.
void reconnectIfLost();

} // namespace data
