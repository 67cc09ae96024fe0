/*
 * Copies a club's whole store from a file or a server to a file or a server. The copy is checked
 * before it is written and compared after. Copier::run() goes through the steps in this order:
 * refuseUnfit() rejects addresses unfit for a copy, openSource() opens the source in one read-only
 * reading, checkStrays() refuses rows that point to nothing, and toServer() or toFile() writes the
 * target. Each writer ends with compare() and only then commits or renames. Every failure ends in
 * stop() or a DbError, which run() turns into the StoreCopy result. Progress lines go to the
 * optional callback through say().
 */
#include "data/StoreCopy.h"

#include "data/Copy.h"
#include "data/CopyCompare.h"
#include "data/CopySide.h"
#include "data/Files.h"
#include "data/History.h"
#include "data/Integrity.h"
#include "data/PhotoFiles.h"
#include "data/Schema.h"
#include "data/ServerLocks.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSqlError>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace data {

using namespace copying;

namespace {

// "(IdGio 7, 9, 12)", the first few of a long list.
QString listed(const QString &key, const QList<qlonglong> &numbers)
{
    // At most ten numbers are listed: with 13 numbers, the first ten are followed by "e altre 3".
    constexpr int shown = 10;
    QStringList parts;
    for (int i = 0; i < numbers.size() && i < shown; ++i)
        parts << QString::number(numbers.at(i));
    if (numbers.size() > shown)
        parts << QStringLiteral("e altre %1").arg(numbers.size() - shown);
    return QStringLiteral("(%1 %2)").arg(key, parts.join(QStringLiteral(", ")));
}

// Rows that point to what is not there. Free rows (Valid=0) keep the numbers of their last
// use by design and are not among them.
struct Stray {
    const char *table;
    const char *what;
    const char *key;
    const char *select;
};
// Each SELECT returns the offending keys in ascending order, so listed() shows the smallest first.
// The DatiGare and Formazione rows are counted only when Valid=1 and are named by rowid.
const Stray strays[] = {
    {"Giocatori", "iscrizioni di persone che non esistono", "IdGio",
     "SELECT IdGio FROM Giocatori P WHERE NOT EXISTS "
     "(SELECT 1 FROM Anagrafica A WHERE A.IdAna=P.IdAna) ORDER BY IdGio"},
    {"DatiGare", "righe di gare che non esistono", "riga",
     "SELECT rowid FROM DatiGare D WHERE D.Valid=1 AND NOT EXISTS "
     "(SELECT 1 FROM Gare G WHERE G.IdGara=D.IdGara) ORDER BY rowid"},
    {"DatiGare", "righe di giocatori che non esistono", "riga",
     "SELECT rowid FROM DatiGare D WHERE D.Valid=1 AND NOT EXISTS "
     "(SELECT 1 FROM Giocatori P WHERE P.IdGio=D.IdGio) ORDER BY rowid"},
    {"Formazione", "righe di giocatori che non esistono", "riga",
     "SELECT rowid FROM Formazione F WHERE F.Valid=1 AND NOT EXISTS "
     "(SELECT 1 FROM Giocatori P WHERE P.IdGio=F.IdGio) ORDER BY rowid"},
};

// Holds one copy's addresses, the source connection and what the checks found. copyStore() builds
// one for each call and runs it once.
class Copier {
public:
    Copier(const StoreAddress &from, const StoreAddress &to, bool replace,
           const CopyProgress &progress)
        : m_from(from), m_to(to), m_replace(replace), m_progress(progress), m_source(from.engine)
    {
    }

    StoreCopy run();

private:
    void say(const QString &line) const
    {
        // An empty callback makes the copy silent.
        if (m_progress)
            m_progress(line);
    }
    void refuseUnfit() const;
    void openSource();
    void checkLayout(Connection &c, const QString &store, bool forWriting) const;
    void checkSourceFile() const;
    void checkStrays();
    void toServer();
    void toFile();
    // What the target holds, as "12 persone, 30 gare, ...", empty when it holds no club.
    QString heldClub(const Connection &target, const Photos &photos) const;
    void compare(const Connection &target, const Photos &targetPhotos);

    StoreAddress m_from, m_to;
    bool m_replace;
    CopyProgress m_progress;
    // Opened by openSource() on the source's engine and kept in one transaction until run() rolls
    // it back.
    Connection m_source;
    // Read once in run() before checkStrays(), so the check and both writers use the same list of
    // photos.
    QList<int> m_photos; // the source's
    // Set just before stopping because the target already holds a club and no replacement was
    // asked for, so run() reports TargetHoldsClub instead of Failed.
    bool m_targetHoldsClub = false;
    // Filled by compareClubs() and handed to the result.
    QList<QPair<QString, int>> m_counts;
};

Photos sourcePhotos(const StoreAddress &from, const Connection &source)
{
    // A server keeps its photos in a table on the same connection, so they are read inside the
    // source's transaction; a file keeps them in the folder beside it.
    return from.isServer() ? Photos::inTable(source) : Photos::inFolder(photoFolderOf(from.path));
}

void Copier::refuseUnfit() const
{
    // A password in either address is refused outright, even though text() would leave it out.
    for (const StoreAddress *a : {&m_from, &m_to})
        if (!a->password.isEmpty())
            stop(QStringLiteral("La password non va scritta nell'indirizzo del database: "
                                "usare ~/.pgpass, PGPASSFILE, un file di servizio o PGPASSWORD."));
    // The same server is judged by host, port and database only: another user on the same database
    // is still the same store.
    const auto sameServer = m_from.isServer() && m_to.isServer() && m_from.host == m_to.host &&
                            m_from.port == m_to.port && m_from.database == m_to.database;
    // Files are compared by their cleaned absolute paths, so "./a.db" and "a.db" match. Two
    // identical paths also share a folder, but the check below never runs for them because stop()
    // comes first.
    const auto sameFile = !m_from.isServer() && !m_to.isServer() &&
                          QDir::cleanPath(QFileInfo(m_from.path).absoluteFilePath()) ==
                              QDir::cleanPath(QFileInfo(m_to.path).absoluteFilePath());
    if (sameServer || sameFile)
        stop(QStringLiteral("L'origine e la destinazione sono lo stesso database."));
    // Two files in one folder share their photos: the copy would replace the source's.
    if (!m_from.isServer() && !m_to.isServer() &&
        QDir::cleanPath(QFileInfo(m_from.path).absolutePath()) ==
            QDir::cleanPath(QFileInfo(m_to.path).absolutePath()))
        stop(QStringLiteral("L'origine e la destinazione sono nella stessa cartella e ne "
                            "condividerebbero le foto: scegliere un'altra cartella."));
}

void Copier::checkSourceFile() const
{
    // The file must be a regular file with an SQLite header. If either header version is above 2,
    // the message names the larger one: write version 3 with read version 1 gives "versione 3".
    const QFileInfo info(m_from.path);
    if (!info.isFile())
        stop(QStringLiteral("Il file %1 non esiste.").arg(shownPath(m_from.path)));
    const FileHeader header = fileHeader(m_from.path);
    if (!header.sqlite)
        stop(
            QStringLiteral("Il file %1 non è un database di Velmora.").arg(shownPath(m_from.path)));
    if (header.writeVersion > 2 || header.readVersion > 2)
        stop(QStringLiteral("Il file %1 è stato scritto in un formato più recente (versione "
                            "%2): aggiornare Velmora.")
                 .arg(shownPath(m_from.path))
                 .arg(qMax(header.writeVersion, header.readVersion)));
}

void Copier::openSource()
{
    say(QStringLiteral("Controllo dell'origine: %1.").arg(shownStore(m_from)));
    if (m_from.isServer()) {
        // PostgreSQL accepts SET TRANSACTION only before any other statement of its transaction,
        // so it must follow begin() directly.
        m_source.openServer(m_from);
        // Every table as of one moment, whatever other PCs write meanwhile.
        m_source.begin();
        m_source.plain(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    } else {
        checkSourceFile();
        m_source.openFile(m_from.path, true);
        m_source.begin(); // one reading of the file, from the check to the comparison
        // A sound file yields the single row "ok"; a damaged one yields one row per problem, and
        // these are joined into the message.
        QSqlQuery sound = m_source.run(QStringLiteral("PRAGMA integrity_check"));
        QStringList found;
        while (sound.next())
            found << sound.value(0).toString();
        if (found != QStringList{QStringLiteral("ok")})
            stop(QStringLiteral("Il file %1 è danneggiato (%2): ripristinarne un backup prima "
                                "di copiarlo.")
                     .arg(shownPath(m_from.path), found.join(QStringLiteral("; "))));
        // A file marked by a later layout is refused before any of its tables are read.
        const int mark = m_source.scalar(QStringLiteral("PRAGMA user_version")).toInt();
        if (mark > fileLayoutMark)
            stop(newerStoreText(mark));
    }
    checkLayout(m_source, shownStore(m_from), false);
}

// The seven tables, of a layout this Velmora knows.
void Copier::checkLayout(Connection &c, const QString &store, bool forWriting) const
{
    // Table names are matched in lower case. The version check applies both for reading and for
    // writing.
    const QStringList present = c.tables();
    if (present.contains(QStringLiteral("versione"))) {
        const int version = c.scalar(QStringLiteral("SELECT max(Schema) FROM Versione")).toInt();
        if (version > schemaVersion)
            stop(newerStoreText(version));
    }
    // A target only needs a version this code knows, so an empty or partly built file can still be
    // written.
    if (forWriting)
        return;
    QStringList missing;
    for (const TableColumns &t : tableColumns())
        if (!t.later && !present.contains(t.table.toLower()))
            missing << t.table;
    // On a server the photos live in the Foto table, so that table is required as well.
    if (c.engine() == Engine::Server && !present.contains(QStringLiteral("foto")))
        missing << QStringLiteral("Foto");
    if (!missing.isEmpty())
        stop(QStringLiteral("%1 non è un archivio di Velmora: mancano le tabelle %2.")
                 .arg(store, missing.join(QStringLiteral(", "))));
}

// Every finding is first said on its own line, and then all of them stop the copy together. For
// example, two stray Giocatori rows and one stray photo give a total of 3.
void Copier::checkStrays()
{
    QStringList found;
    int total = 0;
    for (const Stray &s : strays) {
        QList<qlonglong> rows;
        QSqlQuery q = m_source.run(QString::fromLatin1(s.select));
        while (q.next())
            rows << q.value(0).toLongLong();
        if (rows.isEmpty())
            continue;
        total += rows.size();
        found << QStringLiteral("%1: %2 %3 %4")
                     .arg(QLatin1String(s.table))
                     .arg(rows.size())
                     .arg(QLatin1String(s.what), listed(QLatin1String(s.key), rows));
    }
    // The persons are read into a set once, so each photo number is a single lookup.
    QSet<int> persons;
    QSqlQuery q = m_source.run(QStringLiteral("SELECT IdAna FROM Anagrafica"));
    while (q.next())
        persons.insert(q.value(0).toInt());
    QList<qlonglong> strayPhotos;
    for (int n : std::as_const(m_photos))
        if (!persons.contains(n))
            strayPhotos << n;
    if (!strayPhotos.isEmpty()) {
        total += strayPhotos.size();
        found << QStringLiteral("Foto: %1 foto di persone che non esistono %2")
                     .arg(strayPhotos.size())
                     .arg(listed(QStringLiteral("IdAna"), strayPhotos));
    }
    if (found.isEmpty())
        return;
    for (const QString &line : std::as_const(found))
        say(QStringLiteral("Righe che non puntano a nulla - %1.").arg(line));
    stop(QStringLiteral("L'origine ha %1 righe o foto che non puntano a nulla (%2): correggerle "
                        "prima di copiare.")
             .arg(total)
             .arg(found.join(QStringLiteral("; "))));
}

QString Copier::heldClub(const Connection &target, const Photos &photos) const
{
    // Only tables that exist are counted, so a brand new file or database holds no club. With 12
    // persons, 30 races and 4 photos, the result reads "12 persone, 30 gare, 4 foto".
    const QStringList present = target.tables();
    const struct {
        const char *table;
        const char *what;
    } held[] = {{"Anagrafica", "persone"}, {"Gare", "gare"}, {"Stagioni", "stagioni"}};
    QStringList parts;
    for (const auto &h : held) {
        if (!present.contains(QString::fromLatin1(h.table).toLower()))
            continue;
        const int n =
            target.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(h.table)))
                .toInt();
        if (n > 0)
            parts << QStringLiteral("%1 %2").arg(n).arg(QLatin1String(h.what));
    }
    // A server without a Foto table has no photos to count, so Photos::numbers() is not asked for
    // them.
    if (target.engine() == Engine::Server && !present.contains(QStringLiteral("foto")))
        return parts.join(QStringLiteral(", "));
    if (const qsizetype n = photos.numbers().size(); n > 0)
        parts << QStringLiteral("%1 foto").arg(n);
    return parts.join(QStringLiteral(", "));
}

// A server takes the club in one transaction: every PC sees either what it held or the
// whole copy, and a failure, a difference included, leaves it as it was.
void Copier::toServer()
{
    Connection target(Engine::Server);
    say(QStringLiteral("Scrittura della destinazione: %1.").arg(shownStore(m_to)));
    target.openServer(m_to);
    // The lock, the schema, the deletions and the copied rows all fall inside this one
    // transaction.
    target.begin();
    try {
        QSqlDatabase db = target.db();
        // One restore or copy at a time, whichever PC starts it: another is named, not
        // waited for.
        takeExclusive(db, Exclusive::ClubData);
        ensureServerSchema(db, QCoreApplication::applicationVersion());
        // The copy is one event, not thousands of edits.
        pauseServerHistory(db);
    } catch (const DbError &e) {
        stop(e.text());
    }
    // Read after ensureServerSchema(), so the Foto table exists by now.
    const Photos targetPhotos = Photos::inTable(target);
    if (const QString held = heldClub(target, targetPhotos); !held.isEmpty()) {
        if (!m_replace) {
            m_targetHoldsClub = true;
            stop(QStringLiteral("%1 contiene già una società (%2).").arg(shownStore(m_to), held));
        }
        say(QStringLiteral("Sostituzione della società presente (%1).").arg(held));
        // The photos go first, then the tables in the reverse of tableColumns() order. The
        // statements are sent unprepared.
        target.plain(QStringLiteral("DELETE FROM Foto"));
        const QList<TableColumns> tables = tableColumns();
        for (auto t = tables.rbegin(); t != tables.rend(); ++t)
            target.plain(QStringLiteral("DELETE FROM ") + t->table);
        // A window still open on the old club must not save over the new one.
        QSqlDatabase replaced = target.db();
        markAllChanged(replaced);
    }
    QSqlDatabase from = m_source.db(), to = target.db();
    if (const QString e = copyRows(from, to, true); !e.isEmpty())
        stop(e);
    const Photos source = sourcePhotos(m_from, m_source);
    // Prepared once and bound again for each photo; a failure names the photo's number.
    QSqlQuery insert(to);
    if (!insert.prepare(QStringLiteral("INSERT INTO Foto (IdAna,Dati) VALUES (?,?)")))
        target.fail(insert.lastError(), QStringLiteral("Foto"));
    for (int n : std::as_const(m_photos)) {
        insert.bindValue(0, n);
        insert.bindValue(1, source.read(n));
        if (!insert.exec())
            target.fail(insert.lastError(), QStringLiteral("Foto %1").arg(n));
    }
    say(QStringLiteral("Copiate le tabelle e %1 foto.").arg(m_photos.size()));
    // Any error text from advanceSequences() stops the copy before the comparison.
    if (const QString e = advanceSequences(to); !e.isEmpty())
        stop(e);
    compare(target, targetPhotos);
    // The commit is reached only when compare() found no difference.
    target.commit();
}

// Every non-photo entry of a photo folder (orfane/ and the like) into another, so that
// replacing the photos keeps what was put aside. Leftovers of replacements cut short go.
void keepOthers(const QString &from, const QString &to)
{
    // Hidden entries are included. Folders are created again and walked into, and other files are
    // copied. Photos and leftovers are skipped because the new photos come from the source.
    const QDir source(from);
    for (const QFileInfo &entry :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        if (isPhotoName(name) || isLeftover(name))
            continue;
        const QString target = QDir(to).filePath(name);
        if (entry.isDir()) {
            if (!QDir().mkpath(target))
                stop(QStringLiteral("Impossibile creare la cartella %1").arg(shownPath(target)));
            keepOthers(entry.filePath(), target);
        } else if (const QString e = copyFile(entry.filePath(), target); !e.isEmpty()) {
            stop(e);
        }
    }
}

void writePhoto(const QString &path, const QByteArray &bytes)
{
    // NewOnly makes an existing file an error instead of overwriting it. A short write or a failed
    // flush also stops the copy.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(bytes) != bytes.size() || !file.flush())
        stop(
            QStringLiteral("Impossibile scrivere %1: %2").arg(shownPath(path), file.errorString()));
}

// A file takes the club as a new file written beside it and photos written into a folder
// beside theirs, compared, then renamed into place: a failure before the renames leaves
// the target as it was, and the renames are undone when one of them fails.
void Copier::toFile()
{
    const QString path = QFileInfo(m_to.path).absoluteFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        stop(QStringLiteral("Impossibile creare la cartella %1").arg(shownPath(folder)));
    // A Velmora working on that folder would keep writing into the file being replaced.
    QLockFile lock(folder + QStringLiteral("/Velmora.lock"));
    // A timeout of 0 refuses at once instead of waiting. The lock is held until the function
    // returns, after the renames.
    if (!lock.tryLock(0))
        stop(QStringLiteral("Velmora sta usando la cartella %1: chiuderlo prima di copiare.")
                 .arg(shownPath(folder)));
    const QString photos = photoFolderOf(path);
    const QFileInfo existing(path);
    if (existing.exists()) {
        // An existing target must be a regular file and, unless it is empty, an SQLite file; an
        // empty file is accepted as a target.
        if (!existing.isFile() || (existing.size() > 0 && !fileHeader(path).sqlite))
            stop(QStringLiteral("%1 non è un database di Velmora e non viene sostituito.")
                     .arg(shownPath(path)));
        Connection old(Engine::SQLite);
        old.openFile(path, true);
        checkLayout(old, shownStore(m_to), true);
        if (const QString held = heldClub(old, Photos::inFolder(photos)); !held.isEmpty()) {
            if (!m_replace) {
                m_targetHoldsClub = true;
                stop(QStringLiteral("%1 contiene già una società (%2).")
                         .arg(shownStore(m_to), held));
            }
            say(QStringLiteral("Sostituzione della società presente (%1).").arg(held));
        }
    } else if (const QStringList held = QDir(photos).entryList(QDir::Files | QDir::Hidden);
               std::any_of(held.begin(), held.end(),
                           [](const QString &n) { return isPhotoName(n); })) {
        if (!m_replace) {
            m_targetHoldsClub = true;
            stop(QStringLiteral("La cartella %1 contiene già delle foto.").arg(shownPath(photos)));
        }
    }

    say(QStringLiteral("Scrittura della destinazione: %1.").arg(shownStore(m_to)));
    const QString newStore = path + QStringLiteral(".copia");
    const QString newPhotos = photos + QStringLiteral(".copia");
    const QString oldPhotos = photos + QStringLiteral(".prima");
    for (const QString &leftover : {newStore, newStore + QStringLiteral("-journal"), newPhotos})
        if (!removePath(leftover))
            stop(QStringLiteral("Impossibile togliere %1").arg(shownPath(leftover)));
    // On any exit before done is set, a stop halfway included, this removes the new file, its
    // journal and the new photo folder.
    struct Cleanup {
        QString store, photos;
        bool done = false;
        ~Cleanup()
        {
            if (!done) {
                removePath(store);
                removePath(store + QStringLiteral("-journal"));
                removePath(photos);
            }
        }
    } cleanup{newStore, newPhotos};
    {
        // The connection lives only in this block, so it is gone before the new file is renamed
        // over the old one.
        Connection target(Engine::SQLite);
        target.openFile(newStore, false);
        target.begin();
        // The rows are committed before any photo is written.
        for (const SchemaObject &o : schemaObjects())
            target.plain(o.create);
        QSqlDatabase from = m_source.db(), to = target.db();
        if (const QString e = copyRows(from, to, false); !e.isEmpty())
            stop(e);
        target.commit();

        if (!QDir().mkpath(newPhotos))
            stop(QStringLiteral("Impossibile creare la cartella %1").arg(shownPath(newPhotos)));
        const Photos source = sourcePhotos(m_from, m_source);
        // Each photo is written as its number with ".jpg": person 42 becomes "42.jpg".
        for (int n : std::as_const(m_photos))
            writePhoto(QDir(newPhotos).filePath(QString::number(n) + QStringLiteral(".jpg")),
                       source.read(n));
        if (QFileInfo(photos).isDir())
            keepOthers(photos, newPhotos);
        say(QStringLiteral("Copiate le tabelle e %1 foto.").arg(m_photos.size()));
        // The comparison reads the new file and the new folder, before anything is moved.
        compare(target, Photos::inFolder(newPhotos));
    }

    // The photos first, then the file in one rename over the old one.
    const bool hadPhotos = QFileInfo::exists(photos);
    // A stale "<photos>.prima" is removed, then the current photos are moved aside under that
    // name.
    if (!removePath(oldPhotos) || (hadPhotos && !QDir().rename(photos, oldPhotos)))
        stop(QStringLiteral("Impossibile spostare la cartella %1").arg(shownPath(photos)));
    // If the new folder cannot take the old one's place, the old folder is put back before
    // stopping.
    if (!QDir().rename(newPhotos, photos)) {
        if (hadPhotos)
            QDir().rename(oldPhotos, photos);
        stop(QStringLiteral("Impossibile mettere al suo posto la cartella %1")
                 .arg(shownPath(photos)));
    }
    // std::rename replaces the existing file in one step, where QFile::rename refuses an existing
    // target. On failure errno is read first, the new photos are removed and the old ones
    // restored; cleanup then removes the new file.
    if (std::rename(QFile::encodeName(newStore).constData(), QFile::encodeName(path).constData()) !=
        0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QDir(photos).removeRecursively();
        if (hadPhotos)
            QDir().rename(oldPhotos, photos);
        stop(QStringLiteral("Impossibile mettere al suo posto %1: %2").arg(shownPath(path), why));
    }
    // From here on the work names no longer exist, and cleanup must not touch them.
    cleanup.done = true;
    // The old file's journal would be played into the new one.
    removePath(path + QStringLiteral("-journal"));
    // The old photos are removed only after both renames succeeded.
    removePath(oldPhotos);
}

void Copier::compare(const Connection &target, const Photos &targetPhotos)
{
    say(QStringLiteral("Confronto tra origine e destinazione."));
    // Also fills m_counts. It runs before the commit or the renames, which is why the message can
    // say the target was not changed.
    const QStringList differences =
        compareClubs(m_source, target, sourcePhotos(m_from, m_source), targetPhotos, m_counts);
    if (!differences.isEmpty()) {
        for (const QString &d : std::as_const(differences))
            say(QStringLiteral("Differenza - %1.").arg(d));
        stop(QStringLiteral("La copia è diversa dall'origine (%1): la destinazione non è stata "
                            "cambiata.")
                 .arg(differences.join(QStringLiteral("; "))));
    }
}

StoreCopy Copier::run()
{
    StoreCopy result;
    try {
        refuseUnfit();
        openSource();
        m_photos = sourcePhotos(m_from, m_source).numbers();
        checkStrays();
        if (m_to.isServer())
            toServer();
        else
            toFile();
        // Reached only on success; the source was only read, so its transaction has nothing to
        // keep.
        m_source.rollback(); // it only read
        result.outcome = StoreCopy::Copied;
        result.counts = m_counts;
    } catch (const Stop &s) {
        result.outcome = m_targetHoldsClub ? StoreCopy::TargetHoldsClub : StoreCopy::Failed;
        result.error = s.text;
    } catch (const DbError &e) {
        // Here the outcome is not set. The text is put on one line.
        result.error = QString(e.text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return result;
}

} // namespace

StoreCopy copyStore(const StoreAddress &from, const StoreAddress &to, bool replace,
                    const CopyProgress &progress)
{
    // A new Copier for each call, so nothing from one copy carries into the next.
    return Copier(from, to, replace, progress).run();
}

} // namespace data
