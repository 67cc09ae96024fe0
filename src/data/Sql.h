#pragma once

#include "data/Dialect.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <type_traits>

class QSqlError;

namespace data {

// An engine error, carrying the driver's own text. Windows show it in an "Errore" box.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &text, const QString &code = {}, Engine engine = Engine::SQLite);
    QString text() const { return m_text; }
    // Another program holds the store or the rows: trying again later may succeed.
    bool busy() const;
    // The store takes no writes.
    bool readOnly() const;
    // The server gave up the unit of work to let another go on (serialization failure,
    // deadlock): running the whole unit again is expected to succeed.
    bool retryable() const;
    // The connection to the server is gone.
    bool connectionLost() const;
    // The server's rights keep the user from it.
    bool refused() const;

private:
    QString m_text;
    QString m_code;
    Engine m_engine;
    int m_primary = 0; // SQLite's primary result code, 0 when unknown
};

// The engine's text, preceded by what it means in Italian for the kinds of failure a user
// meets (locked, read-only, full, damaged, disk errors), told apart by SQLite's result code.
QString explained(const QString &code, const QString &engineText);
// The same for the server, told apart by the SQLSTATE's class.
QString explainedServer(const QString &sqlState, const QString &engineText);

// The error of a statement or a connection, explained, carrying its result code. Without an
// engine, the open store's.
DbError dbError(const QSqlError &error);
DbError dbError(const QSqlError &error, Engine engine);

// Prepares a statement on the store's connection; values are always bound, never glued in.
QSqlQuery prepare(const QString &sql);

// Executes a prepared statement; throws DbError with the driver's text on failure.
void exec(QSqlQuery &query);

// Sends a statement as it is, unprepared: for what the server refuses to prepare
// (transaction control, DDL). Throws DbError.
void runPlain(const QString &sql);

// prepare + bind the values in order (for "?" placeholders) + exec.
QSqlQuery run(const QString &sql, std::initializer_list<QVariant> values = {});
QSqlQuery run(const QString &sql, const QVariantList &values);

// The first column of the first row, or a Null QVariant when there is no row.
// Also for "INSERT ... RETURNING": the statement is finished before this returns.
QVariant scalar(const QString &sql, std::initializer_list<QVariant> values = {});
QVariant scalar(const QString &sql, const QVariantList &values);

// For the statements that run on every refresh: prepared once and kept until the store
// closes, then bound and executed like run(). The query stays valid until the next call
// with the same text; finish() it once read, so that it holds no read lock.
QSqlQuery &runKept(const QString &sql, const QVariantList &values = {});
void forgetKeptStatements();

// scalar() over a kept statement.
QVariant keptScalar(const QString &sql, const QVariantList &values = {});

// True when the statement yields at least one row.
bool exists(const QString &sql, std::initializer_list<QVariant> values = {});

// A column's value, Null as no value at all on both engines (the server's driver gives a
// typed Null, which would read as 0).
QVariant field(const QSqlQuery &query, int column);

// Text as typed, or Null when it is empty: the rule for optional text columns.
QVariant textOrNull(const QString &text);

// A Null or missing value reads as empty text.
QString text(const QVariant &value);

// All or nothing for writes that span several statements. Nests: an inner one is a
// savepoint inside the outer one. Rolled back unless commit() was called.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    QString m_name;
    bool m_done = false;
};

// Runs a saving function's whole work. When the server gives it up for another writer's
// (serialization failure, deadlock), everything was rolled back: it is run again from the
// start, a few times after a short pause, before the error is reported. Inside another
// transaction it runs once: only the outermost unit can be run again.
void unitOfWork(const std::function<void()> &work);

template <typename Work> auto unitOfWork(Work work) -> std::invoke_result_t<Work>
{
    using Result = std::invoke_result_t<Work>;
    if constexpr (std::is_void_v<Result>) {
        unitOfWork(std::function<void()>(work));
    } else {
        std::optional<Result> result;
        unitOfWork(std::function<void()>([&] { result.emplace(work()); }));
        return std::move(*result);
    }
}

} // namespace data
