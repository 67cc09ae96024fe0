/*
 * Gives each test a known starting state and takes it down again afterwards. The constructor
 * switches into m_dir's folder, records the top-level windows that already exist, clears global
 * state (Module1, today's date, the ui handlers and QSettings) and can open a fresh store. The
 * destructor closes the store and returns to the earlier folder. The helper methods run SQL
 * through data and insert rows, returning the generated ids. MsgRecorder and ModalHook install ui
 * handlers for as long as they live, so they must be created after the Fixture, whose constructor
 * clears those handlers.
 */
#include "support/Fixture.h"

#include "support/TestStore.h"

#include "app/Module1.h"
#include "core/Dates.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "ui/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>

Fixture::Fixture(bool openStore)
{
    // The earlier folder is saved so the destructor can return to it. Relative paths such as
    // Dati/Foto then resolve inside the test's folder.
    m_oldDir = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    // Windows open before the test are remembered so that noWindowsLeft reports only the ones the
    // test opened.
    for (QWidget *w : QApplication::topLevelWidgets())
        m_windowsBefore.insert(w);
    Module1::reset();
    core::setToday(QDate());
    ui::setMsgHandler({});
    ui::setInputHandler({});
    ui::setModalHandler({});
    ui::setFileHandler({});
    QSettings().clear(); // nothing remembered from an earlier test
    // The working folder has its data folder on both engines: photos, backups, prints.
    if (openStore && teststore::onServer())
        QDir().mkpath(QStringLiteral("Dati"));
    if (!openStore)
        return;
    // An empty reason means the store opened. Otherwise m_open stays false and a warning is
    // printed, but construction still completes.
    const QString error = data::open(teststore::freshStore()).reason;
    m_open = error.isEmpty();
    if (!m_open)
        qWarning("store not opened: %s", qPrintable(error));
}

Fixture::~Fixture()
{
    // The store is closed before changing back to the earlier folder, while the working folder is
    // still the test's own.
    data::closeStore();
    Module1::reset();
    core::setToday(QDate());
    QDir::setCurrent(m_oldDir);
}

// On a server the fixed test address is opened again; on SQLite the file that is currently open is
// reopened. The result is the error reason, which is empty on success.
QString Fixture::reopen()
{
    data::StoreAddress a;
    if (teststore::onServer())
        a = teststore::serverAddress();
    else
        a.path = data::storePath();
    return data::open(a).reason;
}

void Fixture::sql(const QString &statement, const QVariantList &values)
{
    if (!values.isEmpty()) {
        data::run(statement, values);
        return;
    }
    data::runPlain(statement); // the server prepares no DDL
}

QVariant Fixture::scalar(const QString &statement, const QVariantList &values)
{
    return data::scalar(statement, values);
}

// Makes the store reject an event with the given message. On SQLite a trigger does RAISE(ABORT),
// with a WHEN clause only when a condition is given. The message is placed inside single quotes in
// the statement text.
void Fixture::refuse(const QString &name, const QString &event, const QString &message,
                     const QString &condition)
{
    if (!teststore::onServer()) {
        sql(QStringLiteral("CREATE TRIGGER %1 %2 %3 BEGIN SELECT RAISE(ABORT,'%4'); END")
                .arg(name, event,
                     condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition,
                     message));
        return;
    }
    // The condition goes inside: the server's WHEN takes no subquery.
    sql(QStringLiteral("CREATE FUNCTION %1_f() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$BEGIN IF %2 THEN RAISE EXCEPTION '%3'; END IF; "
                       "RETURN COALESCE(NEW, OLD); END$$")
            .arg(name, condition.isEmpty() ? QStringLiteral("true") : condition, message));
    // When there is no condition, the function's test is true, so every row is refused. Returning
    // COALESCE(NEW, OLD) lets permitted changes go ahead, including deletes, where NEW is null.
    sql(QStringLiteral("CREATE TRIGGER %1 %2 FOR EACH ROW EXECUTE FUNCTION %1_f()")
            .arg(name, event));
}

void Fixture::setQueryOnly(bool on)
{
    const QString value = on ? QStringLiteral("on") : QStringLiteral("off");
    // Turns read-only mode on or off for the connection, using the command that matches the
    // engine.
    sql(teststore::onServer() ? QStringLiteral("SET default_transaction_read_only = ") + value
                              : QStringLiteral("PRAGMA query_only=") + value);
}

// Collects the first column of each row, turned into text and joined by commas. No rows give an
// empty string.
QString Fixture::joined(const QString &statement, const QVariantList &values)
{
    QSqlQuery q = data::run(statement, values);
    QStringList all;
    while (q.next())
        all << data::text(q.value(0));
    return all.join(QLatin1Char(','));
}

int Fixture::count(const QString &table, const QString &where, const QVariantList &values)
{
    QString statement = QStringLiteral("SELECT count(*) FROM ") + table;
    if (!where.isEmpty())
        statement += QStringLiteral(" WHERE ") + where;
    return scalar(statement, values).toInt();
}

void Fixture::addSeason(int season)
{
    sql(QStringLiteral("INSERT INTO Stagioni (Nome) VALUES (?)"), {season});
}

int Fixture::addChampionship(const QString &name)
{
    return scalar(QStringLiteral("INSERT INTO Campionati (Nome) VALUES (?) RETURNING Id"), {name})
        .toInt();
}

int Fixture::addPerson(const QString &name, const QVariant &born, const QVariant &place,
                       const QVariant &country, const QVariant &document)
{
    return scalar(QStringLiteral("INSERT INTO Anagrafica (Nome,DataNas,LuogoNas,Paese,Documento) "
                                 "VALUES (?,?,?,?,?) RETURNING IdAna"),
                  {name, born, place, country, document})
        .toInt();
}

int Fixture::enrol(int idAna, int season, int camp, const QVariant &role)
{
    return scalar(QStringLiteral("INSERT INTO Giocatori (IdAna,Stagione,Camp,Ruolo) "
                                 "VALUES (?,?,?,?) RETURNING IdGio"),
                  {idAna, season, camp, role})
        .toInt();
}

int Fixture::addGame(int season, int camp, const QString &date, int addedTime)
{
    return scalar(QStringLiteral("INSERT INTO Gare (Stagione,Camp,Data,SqA,SqB,GolA,GolB,Recupero) "
                                 "VALUES (?,?,?,'CASA','OSPITI',0,0,?) RETURNING IdGara"),
                  {season, camp, date, addedTime})
        .toInt();
}

void Fixture::addGameRow(int idGara, int idGio, const QString &tipo, const QVariant &minute,
                         int valid)
{
    // The season and championship are copied from the game, so the DatiGare row agrees with its
    // game. An unknown idGara makes both values empty.
    const QVariant season =
        scalar(QStringLiteral("SELECT Stagione FROM Gare WHERE IdGara=?"), {idGara});
    const QVariant camp = scalar(QStringLiteral("SELECT Camp FROM Gare WHERE IdGara=?"), {idGara});
    sql(QStringLiteral("INSERT INTO DatiGare (Valid,IdGara,Stagione,Camp,IdGio,Tipo,Min) "
                       "VALUES (?,?,?,?,?,?,?)"),
        {valid, idGara, season, camp, idGio, tipo, minute});
}

void Fixture::addFormation(int idGio, const QString &tipo, int valid)
{
    sql(QStringLiteral("INSERT INTO Formazione (Valid,IdGio,Tipo) VALUES (?,?,?)"),
        {valid, idGio, tipo});
}

bool Fixture::noWindowsLeft() const
{
    // Windows already scheduled for deletion are destroyed first, so a dialog closed with
    // deleteLater is not counted. The check stops at the first new visible window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!m_windowsBefore.contains(w) && w->isVisible()) {
            qWarning("window left open: %s", qPrintable(w->objectName()));
            return false;
        }
    }
    return true;
}

MsgRecorder::MsgRecorder()
{
    // A message with only an Ok button is answered Ok without using a queued answer. Any other
    // message takes the next queued answer, or the answer Esc would give when the queue is empty.
    ui::setMsgHandler([this](const ui::MsgCall &call) {
        calls.append(call);
        if (call.buttons == ui::Buttons::Ok)
            return ui::Answer::Ok;
        if (!answers.isEmpty())
            return answers.takeFirst();
        // What Esc would answer.
        switch (call.buttons) {
        case ui::Buttons::YesNoCancel:
            return ui::Answer::Cancel;
        case ui::Buttons::RetryExit:
            return ui::Answer::Exit;
        case ui::Buttons::ReloadOverwriteCancel:
            return ui::Answer::Cancel;
        default:
            return ui::Answer::No;
        }
    });
    // Each prompt is recorded as "prompt | title". When no answers are queued, an empty string is
    // returned.
    ui::setInputHandler([this](const QString &prompt, const QString &title, const QString &) {
        inputPrompts.append(prompt + QStringLiteral(" | ") + title);
        return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
    });
}

MsgRecorder::~MsgRecorder()
{
    ui::setMsgHandler({});
    ui::setInputHandler({});
}

bool MsgRecorder::has(const QString &text) const
{
    for (const ui::MsgCall &c : calls)
        if (c.text == text)
            return true;
    return false;
}

QStringList MsgRecorder::texts() const
{
    QStringList list;
    for (const ui::MsgCall &c : calls)
        list << c.text;
    return list;
}

ModalHook::ModalHook()
{
    // Every modal window is recorded by its objectName, including those with no handler. The
    // handler registered under that name, if any, then acts on the window.
    ui::setModalHandler([this](QDialog &window) {
        shown.append(window.objectName());
        const auto handler = m_handlers.value(window.objectName());
        if (handler)
            handler(window);
    });
}

ModalHook::~ModalHook()
{
    ui::setModalHandler({});
}

void ModalHook::on(const QString &windowName, std::function<void(QDialog &)> handler)
{
    // Registering a name a second time replaces the earlier handler.
    m_handlers.insert(windowName, std::move(handler));
}
