#pragma once

#include "data/Dialect.h"

#include <QList>
#include <QPair>
#include <QString>

namespace data {

// Where a store lives: an SQLite file, or a database on a PostgreSQL server.
struct StoreAddress {
    Engine engine = Engine::SQLite;
    QString path; // the SQLite file

    QString host; // a name, an address, or the folder of the server's socket
    int port = 0; // 0: the default
    QString database;
    QString user;
    QString password; // as typed for this run; Velmora never writes it down
    QString sslMode;
    QList<QPair<QString, QString>> options; // further connection parameters

    bool isServer() const { return engine == Engine::Server; }
    // "host/database", as the title bar names a server store.
    QString shown() const;
    // The address as a connection URI (postgresql://...) or the file's path; never the
    // password.
    QString text() const;
};

// Reads "postgresql://user@host:port/database?sslmode=require" (or postgres://) as a server
// store, and "sqlite:PATH" or a plain path as an SQLite file. On a text that is neither,
// error says why and an SQLite address without path is returned.
StoreAddress parseStoreAddress(const QString &text, QString *error = nullptr);

} // namespace data
