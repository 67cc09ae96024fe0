#include "data/Restore.h"

#include "data/Copy.h"

#include "data/Backup.h"
#include "data/Database.h"
#include "data/Files.h"
#include "data/History.h"
#include "data/Integrity.h"
#include "data/Photos.h"
#include "data/Schema.h"
#include "data/ServerLocks.h"
#include "data/Sql.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>

#include <algorithm>

namespace data {

namespace {

std::function<bool(RestoreStep)> stepHook;

bool reached(RestoreStep step)
{
    return !stepHook || stepHook(step);
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString shownTime(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd/MM/yyyy 'alle' HH:mm"));
}

bool present(const QString &path)
{
    return QFileInfo::exists(path);
}

bool move(const QString &from, const QString &to)
{
    return QDir().rename(from, to);
}

// The names of the swap: the backup's copies wait beside the store and the photos as
// ".ripristino", the current ones are set aside as ".prima" until the new ones are open.
struct Swap {
    QString store = storePath();
    QString photos = photoFolder();
    QString newStore = store + QStringLiteral(".ripristino");
    QString oldStore = store + QStringLiteral(".prima");
    QString newPhotos = photos + QStringLiteral(".ripristino");
    QString oldPhotos = photos + QStringLiteral(".prima");
    QString journal = QFileInfo(store).path() + QStringLiteral("/Ripristino.txt");
};

struct Journal {
    QDateTime taken;
    bool hadPhotos = true;
};

QString writeJournal(const Swap &s, const QString &folder, const Journal &j)
{
    QSaveFile file(s.journal);
    const QByteArray text = "Velmora: ripristino in corso\nbackup=" + nativePath(folder).toUtf8() +
                            "\npreso=" + j.taken.toString(Qt::ISODate).toUtf8() +
                            "\nfoto=" + (j.hadPhotos ? "1" : "0") + "\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return QStringLiteral("Impossibile scrivere %1: %2")
            .arg(nativePath(s.journal), file.errorString());
    return {};
}

Journal readJournal(const Swap &s)
{
    Journal j;
    QFile file(s.journal);
    if (!file.open(QIODevice::ReadOnly))
        return j;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("preso="))
            j.taken = QDateTime::fromString(QString::fromUtf8(line.mid(6)), Qt::ISODate);
        else if (line.startsWith("foto="))
            j.hadPhotos = line.mid(5) != "0";
    }
    return j;
}

// What a restore that is not under way left behind: the copies are dropped; what was set
// aside goes back when nothing took its place, else it is dropped (the restore that set it
// aside has a backup of it under Dati/Backup).
void clearLeftovers(const Swap &s)
{
    removePath(s.newStore);
    removePath(s.newStore + QStringLiteral("-journal"));
    removePath(s.newPhotos);
    if (present(s.oldStore) && !present(s.store))
        move(s.oldStore, s.store);
    removePath(s.oldStore);
    if (present(s.oldPhotos) && !present(s.photos))
        move(s.oldPhotos, s.photos);
    removePath(s.oldPhotos);
}

// Puts back the store and the photos of before the swap, whichever renames were done.
// Returns what could not be put back, empty when all was.
QString undo(const Swap &s, const Journal &j)
{
    QStringList failed;
    if (present(s.oldStore)) {
        if (present(s.store) && !(removePath(s.newStore) && move(s.store, s.newStore)))
            failed << nativePath(s.store);
        else if (!move(s.oldStore, s.store))
            failed << nativePath(s.oldStore);
    }
    if (present(s.oldPhotos)) {
        if (!removePath(s.photos) || !move(s.oldPhotos, s.photos))
            failed << nativePath(s.oldPhotos);
    } else if (!j.hadPhotos && !removePath(s.photos)) {
        failed << nativePath(s.photos);
    }
    if (!failed.isEmpty())
        return QStringLiteral("Impossibile rimettere al loro posto: %1")
            .arg(failed.join(QStringLiteral(", ")));
    clearLeftovers(s);
    removePath(s.journal);
    return {};
}

// Every rename was done: only what was set aside is left to remove.
void finish(const Swap &s)
{
    removePath(s.oldPhotos);
    removePath(s.oldStore);
    removePath(s.journal);
}

void clearPartialBackups()
{
    const QDir root(backupRoot());
    for (const QString &name :
         root.entryList({QStringLiteral("*.parziale")}, QDir::Dirs | QDir::NoDotAndDotDot))
        removePath(root.filePath(name));
}

// Opens, is sound, and was written by a Velmora that this one can read and write.
QString checkCopy(const QString &store, BackupCheck &found)
{
    const FileHeader header = fileHeader(store);
    if (header.sqlite && (header.writeVersion > 2 || header.readVersion > 2))
        return QStringLiteral("è stato scritto in un formato di file più recente (versione %1), "
                              "che questa versione di Velmora non può aggiornare")
            .arg(qMax(header.writeVersion, header.readVersion));
    const ReadOnlyRows sound = readOnlyRows(store, QStringLiteral("PRAGMA integrity_check"));
    if (!sound.error.isEmpty())
        return sound.error;
    if (sound.values != QStringList{QStringLiteral("ok")})
        return QStringLiteral("la copia è danneggiata (%1)").arg(sound.values.value(0));

    const ReadOnlyRows version = readOnlyRows(store, QStringLiteral("PRAGMA user_version"));
    if (!version.error.isEmpty())
        return version.error;
    const int layout = version.values.value(0).toInt();
    if (layout < 0 || layout > fileLayoutMark)
        return QStringLiteral("è stato scritto da una versione più recente di Velmora "
                              "(versione dei dati %1, questa legge fino alla %2)")
            .arg(layout)
            .arg(fileLayoutMark);

    // Each object as "type name", a tab, and the statement that made it.
    const ReadOnlyRows objects =
        readOnlyRows(store, QStringLiteral("SELECT type||' '||name||char(9)||coalesce(sql,'') FROM "
                                           "sqlite_master WHERE type IN ('table','trigger') AND "
                                           "name NOT LIKE 'sqlite%'"));
    if (!objects.error.isEmpty())
        return objects.error;
    const QList<TableColumns> known = tableColumns();
    const QList<HistoryObject> history = fileHistoryObjects();
    QStringList missing, unknown, problems;
    QStringList present;
    for (const QString &object : objects.values)
        present << object.section(QLatin1Char('\t'), 0, 0);
    QStringList absent; // tables of a later layout that an older backup lacks: empty
    for (const TableColumns &t : known)
        if (!present.contains(QStringLiteral("table ") + t.table, Qt::CaseInsensitive))
            (t.later ? absent : missing) << t.table;
    for (const QString &object : objects.values) {
        const QString kind = object.section(QLatin1Char(' '), 0, 0);
        const QString name = object.section(QLatin1Char('\t'), 0, 0).section(QLatin1Char(' '), 1);
        const QString create = object.section(QLatin1Char('\t'), 1);
        const bool club = kind == QLatin1String("table") &&
                          std::any_of(known.begin(), known.end(), [&](const TableColumns &t) {
                              return t.table.compare(name, Qt::CaseInsensitive) == 0;
                          });
        // The history's triggers only as this Velmora writes them: another body could do
        // anything at the first save.
        const bool ours = std::any_of(history.begin(), history.end(), [&](const HistoryObject &h) {
            return h.type == kind && h.name.compare(name, Qt::CaseInsensitive) == 0 &&
                   (kind == QLatin1String("table") || h.create == create);
        });
        if (!club && !ours)
            unknown << name;
    }
    if (!missing.isEmpty())
        problems << QStringLiteral("nella copia mancano le tabelle %1")
                        .arg(missing.join(QStringLiteral(", ")));
    if (!unknown.isEmpty())
        problems << QStringLiteral("contiene tabelle o trigger che questa versione di Velmora "
                                   "non conosce (%1): viene forse da una versione più recente")
                        .arg(unknown.join(QStringLiteral(", ")));

    // Every column that the program reads, and no other: a table of another shape would
    // open, then fail at the first statement.
    for (const TableColumns &t : known) {
        if (missing.contains(t.table) || absent.contains(t.table))
            continue;
        const ReadOnlyRows columns =
            readOnlyRows(store, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t.table});
        if (!columns.error.isEmpty())
            return columns.error;
        QStringList lacking, extra;
        for (const QString &c : t.columns)
            if (!columns.values.contains(c, Qt::CaseInsensitive))
                lacking << c;
        for (const QString &c : columns.values)
            if (!t.columns.contains(c, Qt::CaseInsensitive))
                extra << c;
        if (!lacking.isEmpty())
            problems << QStringLiteral("nella tabella %1 mancano le colonne %2")
                            .arg(t.table, lacking.join(QStringLiteral(", ")));
        if (!extra.isEmpty())
            problems << QStringLiteral("la tabella %1 ha colonne che questa versione di Velmora "
                                       "non conosce (%2)")
                            .arg(t.table, extra.join(QStringLiteral(", ")));
    }
    if (!problems.isEmpty())
        return problems.join(QStringLiteral("; "));

    // Rows that the figures skip because what they point to is not there.
    const ReadOnlyRows stray = readOnlyRows(
        store,
        QStringLiteral("SELECT (SELECT count(*) FROM DatiGare D WHERE D.Valid=1 AND (NOT EXISTS "
                       "(SELECT 1 FROM Gare G WHERE G.IdGara=D.IdGara) OR NOT EXISTS "
                       "(SELECT 1 FROM Giocatori P WHERE P.IdGio=D.IdGio)))"
                       "+(SELECT count(*) FROM Giocatori P WHERE NOT EXISTS "
                       "(SELECT 1 FROM Anagrafica A WHERE A.IdAna=P.IdAna))"
                       "+(SELECT count(*) FROM Formazione F WHERE F.Valid=1 AND NOT EXISTS "
                       "(SELECT 1 FROM Giocatori P WHERE P.IdGio=F.IdGio))"));
    const ReadOnlyRows invalid = readOnlyRows(
        store,
        QStringLiteral("SELECT (SELECT count(*) FROM Gare WHERE date(julianday(Data)) IS NOT Data "
                       "OR GolA<0 OR GolB<0 OR Recupero<0)"
                       "+(SELECT count(*) FROM Anagrafica WHERE DataNas<>'' "
                       "AND date(julianday(DataNas)) IS NOT DataNas)"));
    if (!stray.error.isEmpty())
        return stray.error;
    if (!invalid.error.isEmpty())
        return invalid.error;
    found.strayRows = stray.values.value(0).toInt();
    found.invalidValues = invalid.values.value(0).toInt();
    return {};
}

} // namespace

void setRestoreStepHook(std::function<bool(RestoreStep)> hook)
{
    stepHook = std::move(hook);
}

BackupCheck checkBackup(const QString &folder)
{
    BackupCheck check;
    const QString store = backupStorePath(folder);
    if (!QFileInfo(store).isFile()) {
        check.error = QStringLiteral("La cartella %1 non contiene un backup di Velmora (manca %2)")
                          .arg(nativePath(folder), QFileInfo(store).fileName());
        return check;
    }
    if (const QString e = checkCopy(store, check); !e.isEmpty()) {
        check.error =
            QStringLiteral("Il backup %1 non è utilizzabile: %2").arg(nativePath(folder), e);
        return check;
    }
    check.taken = backupTakenAt(folder);
    return check;
}

namespace {

// A server store takes the backup's rows in one transaction: every PC sees either the old
// club or the restored one. The photos follow, as files beside the store.
Restored restoreIntoServer(const QString &folder)
{
    const QString name = QStringLiteral("velmora-restore");
    QString error;
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        file.setDatabaseName(backupStorePath(folder));
        file.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!file.open())
            error = explained(file.lastError().nativeErrorCode(), file.lastError().text());
        if (error.isEmpty()) {
            try {
                Transaction tx;
                QSqlDatabase store = connection();
                pauseServerHistory(store);
                const QList<TableColumns> tables = tableColumns();
                for (auto t = tables.rbegin(); t != tables.rend(); ++t)
                    run(QStringLiteral("DELETE FROM ") + t->table);
                error = copyRows(file, store, true);
                if (error.isEmpty())
                    error = photoFolderToRows(backupPhotoFolder(folder), store);
                if (error.isEmpty())
                    error = advanceSequences(store);
                // Every row may have changed: a window open elsewhere must not save over it.
                if (error.isEmpty())
                    markAllChanged(store);
                if (error.isEmpty())
                    tx.commit();
            } catch (const DbError &e) {
                error = e.text();
            }
        }
        file.close();
    }
    QSqlDatabase::removeDatabase(name);
    return {error};
}

} // namespace

Restored restoreBackup(const QString &folder, const QDateTime &now)
{
    // The server would refuse the rows anyway; said before anything is read or written.
    if (isServer() && !mayRestore())
        return {QStringLiteral("Il ripristino di un backup sul server è riservato alla "
                               "segreteria: l'utente collegato non ha il permesso di sostituire "
                               "i dati della società.")};
    const BackupCheck check = checkBackup(folder);
    if (!check.error.isEmpty())
        return {check.error};
    const Swap s;
    clearLeftovers(s); // no restore is under way while we hold the data folder
    // What is there now is kept, so that a restore can itself be undone.
    const QString before = QDir(backupRoot())
                               .filePath(QStringLiteral("prima del ripristino ") +
                                         now.toString(QStringLiteral("yyyy-MM-dd HHmmss")));
    if (isServer()) {
        // One restore or copy at a time, whichever PC starts it; held from the backup of
        // what is there, so that the backup is of the club that the restore replaces.
        try {
            const ExclusiveSession alone(connection(), Exclusive::ClubData);
            if (QString e = writeBackup(before, now); !e.isEmpty())
                return {e};
            return restoreIntoServer(folder);
        } catch (const DbError &e) {
            return {e.text()};
        }
    }
    if (QString e = writeBackup(before, now); !e.isEmpty())
        return {e};

    // Until the first rename nothing has changed: a failure only removes the copies.
    const auto giveUp = [&](QString reason) {
        clearLeftovers(s);
        removePath(before);
        if (!connection().isOpen())
            if (const QString e = openStore(s.store); !e.isEmpty())
                reason += QStringLiteral("\n") + e;
        return Restored{reason};
    };
    const auto crashed = [] { return Restored{QStringLiteral("interrotto"), false}; };

    if (QString e = copyFile(backupStorePath(folder), s.newStore); !e.isEmpty())
        return giveUp(e);
    if (QString e = copyPhotos(backupPhotoFolder(folder), s.newPhotos); !e.isEmpty())
        return giveUp(e);
    if (!reached(RestoreStep::Copied))
        return crashed();

    // The copy is opened as the store will be, indexes and all, before it takes its place.
    closeStore();
    const Opening trial = open(s.newStore);
    closeStore();
    if (!trial.reason.isEmpty())
        return giveUp(QStringLiteral("La copia del backup non si apre: ") + trial.reason);
    if (trial.readOnly)
        return giveUp(QStringLiteral("La copia del backup si aprirebbe in sola lettura."));

    const Journal journal{check.taken, QFileInfo(s.photos).isDir()};
    if (QString e = writeJournal(s, folder, journal); !e.isEmpty())
        return giveUp(e);
    if (!reached(RestoreStep::Journaled))
        return crashed();

    // From here a failure puts back what was moved; a crash leaves it to the next start.
    const auto putBack = [&](const QString &reason) {
        if (const QString e = undo(s, journal); !e.isEmpty())
            return Restored{reason + QStringLiteral("\n") + e, false};
        removePath(before);
        QString said = reason;
        if (const QString e = openStore(s.store); !e.isEmpty())
            said += QStringLiteral("\n") + e;
        return Restored{said};
    };
    // The renames in their order; the photos go first, as a store without its photos is
    // the lesser harm should the undo itself fail.
    const struct {
        QString from, to;
        RestoreStep done;
        bool wanted;
    } renames[] = {{s.photos, s.oldPhotos, RestoreStep::PhotosAside, journal.hadPhotos},
                   {s.newPhotos, s.photos, RestoreStep::PhotosIn, true},
                   {s.store, s.oldStore, RestoreStep::StoreAside, true},
                   {s.newStore, s.store, RestoreStep::StoreIn, true}};
    for (const auto &r : renames) {
        if (r.wanted && !move(r.from, r.to))
            return putBack(QStringLiteral("Impossibile spostare %1").arg(nativePath(r.from)));
        if (!reached(r.done))
            return crashed();
    }
    if (const QString e = openStore(s.store); !e.isEmpty()) {
        move(s.store, s.newStore);
        return putBack(e);
    }
    if (!reached(RestoreStep::Opened))
        return crashed();
    finish(s);
    return {};
}

QString recoverRestore()
{
    const Swap s;
    QString said;
    if (present(s.journal)) {
        const Journal j = readJournal(s);
        if (!present(s.newStore) && present(s.store)) {
            finish(s);
            said = QStringLiteral("Il ripristino del backup del %1, interrotto da una chiusura "
                                  "improvvisa, è stato completato.")
                       .arg(shownTime(j.taken));
        } else if (const QString e = undo(s, j); e.isEmpty()) {
            said = QStringLiteral("Il ripristino del backup del %1, interrotto da una chiusura "
                                  "improvvisa, è stato annullato: i dati e le foto sono quelli "
                                  "di prima del ripristino.")
                       .arg(shownTime(j.taken));
        } else {
            return QStringLiteral("Un ripristino interrotto non ha potuto essere annullato: ") + e;
        }
    }
    clearLeftovers(s);
    clearPartialBackups();
    return said;
}

} // namespace data
