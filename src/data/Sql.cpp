/*
 * Wraps Qt's SQL calls for the program's one store, on SQLite or on a server, and throws DbError
 * on every failure. dbError turns a QSqlError into a DbError whose text pairs an Italian meaning
 * with the engine's detail and whose code drives busy, readOnly and the other tests. prepare, run,
 * scalar, runPlain and runKept all go through the shared connection and try to reconnect only when
 * no transaction is open. Transaction nests through a file-wide depth counter: the outermost is a
 * real transaction, inner ones are savepoints. unitOfWork repeats an outermost piece of work that
 * lost a serialization or deadlock clash.
 */
#include "data/Sql.h"

#include "data/Database.h"
#include "data/Files.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>

namespace data {

namespace {
// savepointCounter only grows, so every savepoint gets a fresh name even after earlier ones were
// released; transactionDepth counts the open Transaction objects and is read by every function
// here.
int savepointCounter = 0;
int transactionDepth = 0;

QString readOnlyMeaning()
{
    return QStringLiteral("Il database è in sola lettura: la modifica non è stata salvata.");
}

} // namespace

DbError dbError(const QSqlError &error, Engine engine)
{
    // The detail falls back from the database's text to the driver's to Qt's combined text, so an
    // error carries whatever detail any of them has.
    QString t = error.databaseText();
    if (t.isEmpty())
        t = error.driverText();
    if (t.isEmpty())
        t = error.text();
    QString code = error.nativeErrorCode();
    if (engine == Engine::Server) {
        // libpq gives no SQLSTATE when the connection itself went; a FATAL error ends the
        // session even before the connection shows it.
        if (code.isEmpty() && (t.startsWith(QLatin1String("FATAL")) || connectionBroken()))
            code = QStringLiteral("08006");
        // Connection exceptions (class 08) and the 57P0 shutdown codes are noted as a lost
        // connection.
        if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P0")))
            noteConnectionLost();
    }
    // The server's own text begins with its severity ("ERROR:  ..."): the detail is the rest.
    if (engine == Engine::Server)
        t = t.remove(QRegularExpression(QStringLiteral("^[A-Z]+:\\s+")))
                .section(u'\n', 0, 0)
                .trimmed();
    return DbError(engine == Engine::Server ? explainedServer(code, t) : explained(code, t), code,
                   engine);
}

DbError dbError(const QSqlError &error)
{
    return dbError(error, dialect().engine);
}

QString explained(const QString &code, const QString &engineText)
{
    bool isNumber = false;
    // A code that is not a number leaves isNumber false, and the engine's text is returned
    // unchanged. An extended code such as 1032 has 1032 & 0xff = 8 and reads as read-only.
    const int primary = code.toInt(&isNumber) & 0xff; // extended codes keep it in the low byte
    QString meaning;
    if (isNumber) {
        switch (primary) {
        case 3:  // SQLITE_PERM
        case 23: // SQLITE_AUTH
            meaning = QStringLiteral("Permesso negato sul file del database.");
            break;
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            meaning = QStringLiteral("Il database è in uso da un altro programma: "
                                     "riprovare tra qualche istante.");
            break;
        case 8: // SQLITE_READONLY
            meaning = readOnlyMeaning();
            break;
        case 10: // SQLITE_IOERR
            meaning = QStringLiteral("Errore di lettura o scrittura sul disco.");
            break;
        case 11: // SQLITE_CORRUPT
        case 26: // SQLITE_NOTADB
            meaning = QStringLiteral("Il database è danneggiato o non è un database di "
                                     "Velmora: ripristinare un backup.");
            break;
        case 13: // SQLITE_FULL
            meaning = diskFullMeaning();
            break;
        case 14: // SQLITE_CANTOPEN
            meaning = QStringLiteral("Impossibile aprire il file del database.");
            break;
        default:
            break;
        }
    }
    if (meaning.isEmpty())
        return engineText;
    return meaning + QStringLiteral("\nDettaglio: ") + engineText;
}

QString explainedServer(const QString &sqlState, const QString &engineText)
{
    // Entries are tried in order and the first prefix that matches wins, so a whole code must
    // stand before its class: 53100 before 53. 25006 has no text of its own and takes the shared
    // read-only message.
    static const struct {
        const char *code; // a whole SQLSTATE, or a class of two characters
        const char *meaning;
    } meanings[] = {
        {"08", "La connessione al server del database si è interrotta: la modifica non è stata "
               "salvata. Riprovare: Velmora si ricollega da sé."},
        {"28", "Il server del database ha rifiutato l'accesso: nome utente o password errati."},
        {"3D000", "Il database indicato non esiste sul server."},
        {"42501", "Il server del database non consente questa operazione all'utente collegato."},
        {"23505", "Sul server esiste già un dato con lo stesso numero: la modifica non è stata "
                  "salvata."},
        {"40001", "L'operazione si è scontrata con quella di un altro utente e non è stata "
                  "salvata: riprovare."},
        {"40P01", "L'operazione si è scontrata con quella di un altro utente e non è stata "
                  "salvata: riprovare."},
        {"55P03", "I dati sono in uso da un altro utente: riprovare tra qualche istante."},
        {"25006", nullptr},
        {"53100", "Il disco del server del database è pieno: avvisare chi gestisce il server."},
        {"53", "Il server del database non ha risorse sufficienti: riprovare più tardi."},
        {"57P", "Il server del database si sta arrestando o non è disponibile: riprovare più "
                "tardi."},
    };
    QString meaning;
    for (const auto &m : meanings) {
        if (sqlState.startsWith(QLatin1String(m.code))) {
            meaning = m.meaning ? QString::fromUtf8(m.meaning) : readOnlyMeaning();
            break;
        }
    }
    if (meaning.isEmpty())
        return engineText;
    return meaning + QStringLiteral("\nDettaglio: ") + engineText;
}

// m_primary keeps SQLite's primary code only; on the server it stays 0, and the tests read m_code
// instead.
DbError::DbError(const QString &text, const QString &code, Engine engine)
    : std::runtime_error(text.toStdString()), m_text(text), m_code(code), m_engine(engine),
      m_primary(engine == Engine::SQLite ? code.toInt() & 0xff : 0)
{
}

bool DbError::busy() const
{
    // 55P03 is both what the server raises when lock_timeout runs out and the code of the
    // exclusive-work refusals, so both count as busy.
    if (m_engine == Engine::Server)
        return m_code == QLatin1String("55P03");
    return m_primary == 5 || m_primary == 6; // SQLITE_BUSY, SQLITE_LOCKED
}

bool DbError::readOnly() const
{
    if (m_engine == Engine::Server)
        return m_code == QLatin1String("25006");
    return m_primary == 8; // SQLITE_READONLY
}

bool DbError::refused() const
{
    return m_engine == Engine::Server && m_code == QLatin1String("42501");
}

bool DbError::retryable() const
{
    // Only serialization failures and deadlocks: these are the errors unitOfWork repeats.
    return m_engine == Engine::Server &&
           (m_code == QLatin1String("40001") || m_code == QLatin1String("40P01"));
}

bool DbError::connectionLost() const
{
    return m_engine == Engine::Server && m_code.startsWith(QLatin1String("08"));
}

QSqlQuery prepare(const QString &sql)
{
    // A new connection cannot carry on an open transaction, so reconnecting is tried only at depth
    // 0.
    if (transactionDepth == 0)
        reconnectIfLost();
    QSqlQuery query(connection());
    // On the server a forward-only query is fetched row by row, and the next statement on
    // the connection silently drops the rows not yet read: a loop that runs a statement
    // for each row would end early. Whole results are kept there instead.
    query.setForwardOnly(!isServer());
    if (!query.prepare(sql))
        throw dbError(query.lastError());
    return query;
}

void exec(QSqlQuery &query)
{
    if (!query.exec())
        throw dbError(query.lastError());
}

QSqlQuery run(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    exec(query);
    return query;
}

QSqlQuery run(const QString &sql, std::initializer_list<QVariant> values)
{
    return run(sql, QVariantList(values));
}

namespace {
QHash<QString, QSqlQuery> &keptStatements()
{
    static QHash<QString, QSqlQuery> kept;
    return kept;
}
} // namespace

QSqlQuery &runKept(const QString &sql, const QVariantList &values)
{
    if (transactionDepth == 0)
        reconnectIfLost(); // the kept statements go with a lost connection
    auto &kept = keptStatements();
    auto it = kept.find(sql);
    // Each distinct SQL text is prepared once and kept. finish drops the previous run's rows
    // before new values are bound by position, so a caller must read what it needs before the same
    // text runs again.
    if (it == kept.end())
        it = kept.insert(sql, prepare(sql));
    QSqlQuery &query = it.value();
    query.finish();
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    exec(query);
    return query;
}

void forgetKeptStatements()
{
    // A kept statement belongs to the connection it was prepared on.
    keptStatements().clear();
}

QVariant keptScalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = runKept(sql, values);
    // field makes a null column an empty variant, so no row and a null value look the same to the
    // caller.
    const QVariant value = query.next() ? field(query, 0) : QVariant();
    query.finish();
    return value;
}

QVariant scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(sql, values);
    const QVariant value = query.next() ? field(query, 0) : QVariant();
    query.finish();
    return value;
}

QVariant scalar(const QString &sql, std::initializer_list<QVariant> values)
{
    return scalar(sql, QVariantList(values));
}

bool exists(const QString &sql, std::initializer_list<QVariant> values)
{
    QSqlQuery query = run(sql, values);
    // Only whether a first row exists is read.
    return query.next();
}

QVariant field(const QSqlQuery &query, int column)
{
    const QVariant v = query.value(column);
    return v.isNull() ? QVariant() : v;
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

void runPlain(const QString &sql)
{
    if (transactionDepth == 0)
        reconnectIfLost();
    QSqlQuery q(connection());
    if (!q.exec(sql))
        throw dbError(q.lastError());
}

// Inner transactions are savepoints, sent as they are: the server refuses to prepare them.
Transaction::Transaction()
{
    // Only the outermost transaction reconnects and begins through the dialect; inner ones become
    // savepoints named sp1, sp2 and so on.
    if (transactionDepth == 0) {
        reconnectIfLost();
        QSqlDatabase db = connection();
        dialect().begin(db);
    } else {
        m_name = QStringLiteral("sp%1").arg(++savepointCounter);
        runPlain(QStringLiteral("SAVEPOINT ") + m_name);
    }
    ++transactionDepth;
}

void Transaction::commit()
{
    if (m_name.isEmpty()) {
        QSqlDatabase db = connection();
        // A failed outer commit throws before m_done is set, so the destructor still rolls back
        // and lowers the depth.
        if (!db.commit())
            throw dbError(db.lastError());
    } else {
        runPlain(QStringLiteral("RELEASE ") + m_name);
    }
    m_done = true;
    // A committed transaction skips the destructor's decrement, so the depth drops exactly once
    // whether it commits or not.
    --transactionDepth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    --transactionDepth;
    // Best effort: the error that got us here is the one worth reporting.
    QSqlDatabase db = connection();
    if (m_name.isEmpty()) {
        db.rollback();
        return;
    }
    QSqlQuery q(db);
    // ROLLBACK TO undoes the savepoint's work but keeps the savepoint, so RELEASE follows to
    // remove it; failures of either are ignored.
    q.exec(QStringLiteral("ROLLBACK TO ") + m_name);
    q.exec(QStringLiteral("RELEASE ") + m_name);
}

} // namespace data

namespace data {

void unitOfWork(const std::function<void()> &work)
{
    // Enough for a few PCs saving at the same moment; a unit that keeps losing is reported.
    constexpr int attempts = 5;
    // Only a call made with no transaction open repeats the work: an inner call cannot restart the
    // enclosing transaction, so its retryable error passes up to the outermost unit.
    const bool outermost = transactionDepth == 0;
    for (int attempt = 1;; ++attempt) {
        try {
            work();
            return;
        } catch (const DbError &e) {
            if (!outermost || !e.retryable() || attempt == attempts)
                throw;
        }
        // A pause that grows and differs between writers, so that they do not meet again.
        QThread::msleep(5 * attempt + QRandomGenerator::global()->bounded(10));
    }
}

} // namespace data
