#pragma once

#include <QString>

class QSqlDatabase;

namespace data {

// The two engines a store may live on: an SQLite file on this desk, or a PostgreSQL server
// that several PCs share.
enum class Engine { SQLite, Server };

// What the two engines spell differently. Statements take their differing pieces from here,
// so that everything else in data/ is written once for both.
struct Dialect {
    Engine engine = Engine::SQLite;

    // The SQL expression that gives a new number for a numbered table's key (Anagrafica,
    // Giocatori, Gare, Campionati). SQLite counts on from the greatest number in use, which
    // a single writer makes safe; the server draws from a sequence that never hands a number
    // out twice, whoever else is saving.
    QString newNumber(const QString &table) const;

    // Appended to the query that picks free rows to reuse: on the server two PCs saving at
    // once then never take the same row, and neither waits for the other.
    QString freeRowLock() const;

    // Starts the outermost transaction as a writer; throws DbError. Both engines' drivers
    // commit and roll back alike.
    void begin(QSqlDatabase &db) const;
};

// The dialect of the open store (SQLite's while none is open).
const Dialect &dialect();
void setEngine(Engine engine);
bool isServer();

} // namespace data
