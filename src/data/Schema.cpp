#include "data/Schema.h"

#include "data/History.h"
#include "data/Sql.h"

#include <QSet>

namespace data {

namespace {

struct Object {
    const char *type; // "table" or "index"
    const char *name;
    const char *create;
};

// IdAna, IdGio, IdGara and Campionati.Id are INTEGER PRIMARY KEY: SQLite then numbers new
// rows greatest + 1, which the photo naming relies on. DatiGare and Formazione keep the
// implicit rowid, whose order is the order in which free rows are reused.
const Object objects[] = {
    {"table", "Stagioni", "CREATE TABLE Stagioni (Nome INTEGER)"},
    {"table", "Campionati", "CREATE TABLE Campionati (Id INTEGER PRIMARY KEY, Nome TEXT)"},
    {"table", "Anagrafica",
     "CREATE TABLE Anagrafica (IdAna INTEGER PRIMARY KEY, Nome TEXT, DataNas TEXT, "
     "LuogoNas TEXT, Paese TEXT, Documento TEXT)"},
    {"table", "Giocatori",
     "CREATE TABLE Giocatori (IdGio INTEGER PRIMARY KEY, IdAna INTEGER, Stagione INTEGER, "
     "Camp INTEGER, Ruolo TEXT, Peso REAL, Altezza REAL, Scadenza TEXT, SocPre TEXT, "
     "Squalifiche INTEGER, Vestiario TEXT, Infortuni TEXT, Cure TEXT)"},
    {"table", "Gare",
     "CREATE TABLE Gare (IdGara INTEGER PRIMARY KEY, Stagione INTEGER, Camp INTEGER, "
     "Data TEXT, SqA TEXT, SqB TEXT, GolA INTEGER, GolB INTEGER, Recupero INTEGER)"},
    {"table", "DatiGare",
     "CREATE TABLE DatiGare (Valid INTEGER, IdGara INTEGER, Stagione INTEGER, Camp INTEGER, "
     "IdGio INTEGER, Tipo TEXT, Min INTEGER)"},
    {"table", "Formazione", "CREATE TABLE Formazione (Valid INTEGER, IdGio INTEGER, Tipo TEXT)"},
    // Added later: a store of an older layout lacks them, and gains them when it opens.
    // The cautions that lead to each successive suspension, per championship ("5,4,3").
    {"table", "Soglie", "CREATE TABLE Soglie (IdCamp INTEGER PRIMARY KEY, Ammonizioni TEXT)"},
    // When a person's sports medical certificate expires (yyyy-MM-dd).
    {"table", "Certificati", "CREATE TABLE Certificati (IdAna INTEGER PRIMARY KEY, Scadenza TEXT)"},
    // The statistics read a player's valid rows; the index covers them without the table.
    {"index", "DatiGare_IdGio",
     "CREATE INDEX DatiGare_IdGio ON DatiGare (IdGio, Valid, IdGara, Tipo, Min)"},
    {"index", "DatiGare_IdGara", "CREATE INDEX DatiGare_IdGara ON DatiGare (IdGara)"},
    // Free rows only, in rowid order: the next row to reuse is the first entry. Being
    // partial, these never tempt the planner into walking every valid row.
    {"index", "DatiGare_Free", "CREATE INDEX DatiGare_Free ON DatiGare (Valid) WHERE Valid=0"},
    {"index", "Formazione_Free",
     "CREATE INDEX Formazione_Free ON Formazione (Valid) WHERE Valid=0"},
    {"index", "Formazione_IdGio", "CREATE INDEX Formazione_IdGio ON Formazione (IdGio)"},
    {"index", "Giocatori_Stagione_Camp",
     "CREATE INDEX Giocatori_Stagione_Camp ON Giocatori (Stagione, Camp)"},
    {"index", "Giocatori_IdAna", "CREATE INDEX Giocatori_IdAna ON Giocatori (IdAna)"},
    {"index", "Gare_Stagione_Camp", "CREATE INDEX Gare_Stagione_Camp ON Gare (Stagione, Camp)"},
};

// The tables from here on came after the first layout.
constexpr qsizetype firstLaterTable = 7;

// "CREATE INDEX x ON Table (...)": the table the index is made on.
QString indexedTable(const char *indexCreate)
{
    const QString sql = QString::fromLatin1(indexCreate);
    const qsizetype on = sql.indexOf(QStringLiteral(" ON "));
    return sql.mid(on + 4).section(QLatin1Char(' '), 0, 0);
}

QString key(const QString &type, const QString &name)
{
    return type + QLatin1Char(' ') + name.toLower(); // SQLite's names ignore case
}

} // namespace

QString newerStoreText(int version)
{
    return QStringLiteral("Il database è stato scritto da una versione più recente di Velmora "
                          "(versione dei dati %1, questa arriva alla %2): aggiornare Velmora.")
        .arg(version)
        .arg(schemaVersion);
}

QList<SchemaObject> schemaObjects()
{
    QList<SchemaObject> list;
    for (const Object &o : objects)
        list.append({QLatin1String(o.type) == QLatin1String("index"), QString::fromLatin1(o.name),
                     QString::fromLatin1(o.create)});
    return list;
}

QString TableColumns::key() const
{
    return columns.first().startsWith(QLatin1String("Id")) ? columns.first()
                                                           : QStringLiteral("rowid");
}

QList<TableColumns> tableColumns()
{
    // Read off the statements that make the tables: "CREATE TABLE T (A TYPE, B TYPE, ...)".
    QList<TableColumns> tables;
    for (const Object &o : objects) {
        if (QLatin1String(o.type) != QLatin1String("table"))
            continue;
        const QString sql = QString::fromLatin1(o.create);
        const qsizetype open = sql.indexOf(QLatin1Char('('));
        TableColumns t{QString::fromLatin1(o.name), {}, tables.size() >= firstLaterTable};
        for (const QString &column : sql.mid(open + 1).chopped(1).split(QLatin1Char(',')))
            t.columns << column.trimmed().section(QLatin1Char(' '), 0, 0);
        tables << t;
    }
    return tables;
}

void ensureSchema(bool readOnly)
{
    // What the store has, read once: every start runs through this list.
    QSet<QString> present;
    QSqlQuery q = run(QStringLiteral("SELECT type,name FROM sqlite_master"));
    while (q.next())
        present.insert(key(field(q, 0).toString(), field(q, 1).toString()));
    q.finish();
    // A later Velmora records its layout in Versione; this one's files have none.
    if (present.contains(key(QStringLiteral("table"), QStringLiteral("Versione")))) {
        const int version = scalar(QStringLiteral("SELECT max(Schema) FROM Versione")).toInt();
        if (version > schemaVersion)
            throw DbError(newerStoreText(version));
    }
    // Only what is missing is created, so that a store that is complete but read-only
    // still opens for reading.
    for (const Object &o : objects) {
        const QString type = QString::fromLatin1(o.type);
        if (present.contains(key(type, QString::fromLatin1(o.name))))
            continue;
        const bool index = type == QLatin1String("index");
        // An index of a missing table cannot be made.
        if (index &&
            (readOnly || !present.contains(key(QStringLiteral("table"), indexedTable(o.create)))))
            continue;
        run(QString::fromLatin1(o.create));
        present.insert(key(type, QString::fromLatin1(o.name)));
    }
    if (!readOnly)
        ensureFileHistory();
}

} // namespace data
