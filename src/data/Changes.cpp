/*
 * Reads the Modifiche history and turns it into what the windows show. changedPersons and
 * changedGames list the distinct persons and games the history names. A live row supplies the name
 * when it exists; otherwise the JSON last recorded for it, found by lastRecorded's subquery, does.
 * recentChanges builds a filtered query and parses the Prima and Dopo JSON into a Change, adding
 * the medical JSON only when mayReadMedical allows it. changedFields compares before and after
 * through shownValue, and the InWords functions supply the labels.
 */
#include "data/Changes.h"

#include "core/Dates.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/Schema.h"
#include "data/Sql.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>

namespace data {

namespace {

// Null or text that is not a JSON object gives an empty object, so a missing Prima or Dopo reads
// as no columns.
QJsonObject object(const QVariant &json)
{
    return QJsonDocument::fromJson(text(json).toUtf8()).object();
}

// The file keeps the local time as text, the server a timestamp.
QDateTime moment(const QVariant &when)
{
    // Text in any other format gives an invalid QDateTime.
    return when.typeId() == QMetaType::QDateTime
               ? when.toDateTime().toLocalTime()
               : QDateTime::fromString(when.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The row as last recorded, for a person or game that is gone: a deletion keeps it in
// Prima, any other write in Dopo.
QString lastRecorded(const QString &table)
{
    // The subquery is correlated: it needs an outer row aliased P with an Id column. It takes the
    // newest entry by Id, and COALESCE picks Dopo unless it is null.
    return QStringLiteral("(SELECT COALESCE(N.Dopo,N.Prima) FROM Modifiche N WHERE "
                          "N.Tabella='%1' AND N.Chiave=P.Id ORDER BY N.Id DESC LIMIT 1)")
        .arg(table);
}

QString shownValue(const QJsonValue &v)
{
    if (v.isString()) {
        // Dates are kept as yyyy-MM-dd; shown as everywhere else.
        const QString s = v.toString();
        const QDate date = QDate::fromString(s, Qt::ISODate);
        return date.isValid() && s.size() == 10 ? core::formatDate(date) : s;
    }
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

// A date that core::parseGameDate cannot read is shown as stored; trimmed drops the leading space
// when the date is empty.
QString gameText(const QVariant &date, const QVariant &teamA, const QVariant &teamB)
{
    const QDate day = core::parseGameDate(text(date));
    return QStringLiteral("%1 %2 - %3")
        .arg(day.isValid() ? core::formatDate(day) : text(date), text(teamA), text(teamB))
        .trimmed();
}

} // namespace

QList<Named> changedPersons()
{
    // The LEFT JOIN keeps persons whose Anagrafica row is gone; their name then comes from the
    // last recorded JSON, and failing that from the number.
    QSqlQuery &q = runKept(
        QStringLiteral("SELECT P.Id,A.Nome,%1 FROM (SELECT DISTINCT IdAna AS Id FROM Modifiche "
                       "WHERE IdAna IS NOT NULL) P LEFT JOIN Anagrafica A ON A.IdAna=P.Id")
            .arg(lastRecorded(QStringLiteral("Anagrafica"))));
    QList<Named> list;
    while (q.next()) {
        const int id = field(q, 0).toInt();
        QString name = text(field(q, 1));
        if (name.isEmpty())
            name = object(field(q, 2)).value(QStringLiteral("Nome")).toString();
        if (name.isEmpty())
            name = QStringLiteral("Persona n. %1").arg(id);
        list << Named{id, name};
    }
    q.finish();
    // Case-insensitive by name, with ties broken by number so equal names keep a fixed order.
    std::sort(list.begin(), list.end(), [](const Named &a, const Named &b) {
        const int c = a.text.compare(b.text, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.id < b.id;
    });
    return list;
}

QList<Named> changedGames()
{
    // A null G.IdGara in column 1 marks a game that is gone, which is read from column 5 instead.
    QSqlQuery &q =
        runKept(QStringLiteral("SELECT P.Id,G.IdGara,G.Data,G.SqA,G.SqB,%1 FROM (SELECT DISTINCT "
                               "IdGara AS Id FROM Modifiche WHERE IdGara IS NOT NULL) P LEFT "
                               "JOIN Gare G ON G.IdGara=P.Id")
                    .arg(lastRecorded(QStringLiteral("Gare"))));
    struct Game {
        Named named;
        QString date;
    };
    QList<Game> games;
    while (q.next()) {
        const int id = field(q, 0).toInt();
        Game g{{id, {}}, {}};
        if (!field(q, 1).isNull()) {
            g.date = text(field(q, 2));
            g.named.text = gameText(field(q, 2), field(q, 3), field(q, 4));
        } else {
            const QJsonObject last = object(field(q, 5));
            // The recorded Data is kept as stored text and is used only for sorting.
            g.date = last.value(QStringLiteral("Data")).toString();
            if (!last.isEmpty())
                g.named.text = gameText(g.date, last.value(QStringLiteral("SqA")).toVariant(),
                                        last.value(QStringLiteral("SqB")).toVariant());
        }
        if (g.named.text.isEmpty())
            g.named.text = QStringLiteral("Gara n. %1").arg(id);
        games << g;
    }
    q.finish();
    // Newest first; the stored dates sort as text.
    std::sort(games.begin(), games.end(), [](const Game &a, const Game &b) {
        // Equal dates put the higher game number first.
        return a.date != b.date ? a.date > b.date : a.named.id > b.named.id;
    });
    QList<Named> list;
    for (const Game &g : games)
        list << g.named;
    return list;
}

QList<Change> recentChanges(int idAna, int idGara, int limit)
{
    // A coach's login may not read the medical columns: asking for them would fail.
    const bool medical = mayReadMedical();
    QString sql =
        QStringLiteral("SELECT Id,Quando,Utente,Tabella,Azione,IdAna,IdGara,Prima,Dopo,Postazione");
    // The medical columns take indexes 10 and 11 only when they are selected.
    if (medical)
        sql += QStringLiteral(",PrimaMedica,DopoMedica");
    sql += QStringLiteral(" FROM Modifiche");
    QVariantList values;
    QStringList where;
    // A number of 0 adds no filter; when both are given, both must match.
    if (idAna != 0) {
        where << QStringLiteral("IdAna=?");
        values << idAna;
    }
    if (idGara != 0) {
        where << QStringLiteral("IdGara=?");
        values << idGara;
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The limit is bound last, so the values stay in placeholder order.
    sql += QStringLiteral(" ORDER BY Id DESC LIMIT ?");
    values << limit;

    QSqlQuery &q = runKept(sql, values);
    QList<Change> list;
    while (q.next()) {
        Change c;
        c.id = field(q, 0).toLongLong();
        c.when = moment(field(q, 1));
        c.who = changedBy(text(field(q, 2)), text(field(q, 9)));
        c.table = text(field(q, 3));
        c.action = text(field(q, 4));
        c.idAna = field(q, 5).toInt();
        c.idGara = field(q, 6).toInt();
        c.before = object(field(q, 7));
        c.after = object(field(q, 8));
        // Medical keys are merged into before and after, overwriting any key of the same name.
        if (medical) {
            const QJsonObject medBefore = object(field(q, 10));
            const QJsonObject medAfter = object(field(q, 11));
            for (auto it = medBefore.begin(); it != medBefore.end(); ++it)
                c.before.insert(it.key(), it.value());
            for (auto it = medAfter.begin(); it != medAfter.end(); ++it)
                c.after.insert(it.key(), it.value());
        }
        list << c;
    }
    q.finish();
    return list;
}

QStringList changedFields(const Change &change)
{
    QStringList fields;
    // Walking the schema's columns gives table order. Columns absent from both objects compare
    // equal and are skipped, and columns the schema does not list never show.
    for (const TableColumns &t : tableColumns()) {
        if (t.table != change.table)
            continue;
        for (const QString &column : t.columns) {
            if (column == t.key())
                continue; // the row's own number says nothing to the user
            const QString before = shownValue(change.before.value(column));
            const QString after = shownValue(change.after.value(column));
            if (before == after)
                continue;
            // A certificate's only date is its own.
            QString field =
                (t.table == QLatin1String("Certificati") ? column : columnInWords(column)) +
                QStringLiteral(": ");
            // An insertion reads "Campo: → new" and a deletion "Campo: old →".
            if (!before.isEmpty())
                field += before + QLatin1Char(' ');
            field += QStringLiteral("→");
            if (!after.isEmpty())
                field += QLatin1Char(' ') + after;
            fields << field;
        }
    }
    return fields;
}

QString columnInWords(const QString &column)
{
    static const QHash<QString, QString> words{
        {QStringLiteral("DataNas"), QStringLiteral("Data di nascita")},
        {QStringLiteral("LuogoNas"), QStringLiteral("Luogo di nascita")},
        {QStringLiteral("Paese"), QStringLiteral("Nazionalità")},
        {QStringLiteral("IdAna"), QStringLiteral("Persona n.")},
        {QStringLiteral("IdGio"), QStringLiteral("Giocatore n.")},
        {QStringLiteral("IdGara"), QStringLiteral("Gara n.")},
        {QStringLiteral("Camp"), QStringLiteral("Campionato n.")},
        {QStringLiteral("Scadenza"), QStringLiteral("Scad. contratto")},
        {QStringLiteral("SocPre"), QStringLiteral("Società preced.")},
        {QStringLiteral("SqA"), QStringLiteral("Squadra 1")},
        {QStringLiteral("SqB"), QStringLiteral("Squadra 2")},
        {QStringLiteral("GolA"), QStringLiteral("Gol 1")},
        {QStringLiteral("GolB"), QStringLiteral("Gol 2")},
        {QStringLiteral("Recupero"), QStringLiteral("Min. recupero")},
        {QStringLiteral("Valid"), QStringLiteral("In uso")},
        {QStringLiteral("Tipo"), QStringLiteral("Evento")},
        {QStringLiteral("Min"), QStringLiteral("Minuto")},
    };
    // Columns without a mapping come back unchanged.
    return words.value(column, column);
}

QString tableInWords(const QString &table)
{
    if (table == QLatin1String("Anagrafica"))
        return QStringLiteral("Persona");
    if (table == QLatin1String("Giocatori"))
        return QStringLiteral("Scheda giocatore");
    if (table == QLatin1String("Gare"))
        return QStringLiteral("Gara");
    if (table == QLatin1String("DatiGare"))
        return QStringLiteral("Riga di gara");
    if (table == QLatin1String("Certificati"))
        return QStringLiteral("Certificato medico");
    // Unknown tables, like unknown actions below, come back as stored.
    return table;
}

QString actionInWords(const QString &action)
{
    if (action == QLatin1String("I"))
        return QStringLiteral("Inserimento");
    if (action == QLatin1String("U"))
        return QStringLiteral("Modifica");
    if (action == QLatin1String("D"))
        return QStringLiteral("Eliminazione");
    return action;
}

} // namespace data
