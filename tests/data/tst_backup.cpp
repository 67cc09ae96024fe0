/*
 * Tests data::writeBackup, checkBackup, restoreBackup and dailyBackup on a small demo club with
 * two photos, built anew for each test. The helpers storeDump and photo record the store and the
 * photo files, so they can be compared before and after each step. checkBackup inspects the store
 * in a backup folder, and restoreBackup refuses with the same error and changes nothing. A
 * successful restore first keeps the current data in a backup named "prima del ripristino" with
 * its time. dailyBackup writes at most one folder per day, and ten are kept.
 */
#include "data/Backup.h"
#include "data/Database.h"
#include "data/Restore.h"
#include "data/Sql.h"
#include "demo/DemoClub.h"
#include "support/Dump.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

class BackupTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    // A fixed moment is passed to every call, so folder names and timestamps derived from it are
    // predictable.
    const QDateTime now{QDate(2026, 12, 10), QTime(15, 30)};

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        demo::Options small;
        small.seasons = 1;
        small.players = 18;
        small.games = 3;
        // buildClub returns an empty string on success: one season, 18 players and 3 games.
        QCOMPARE(demo::buildClub(small), QString());
        // Photos of persons 1 and 2 give the restore something to bring back, and give the refusal
        // tests files that must stay untouched.
        writePhoto(1, "foto di uno");
        writePhoto(2, "foto di due");
    }
    void cleanup() { fx.reset(); }

    // A backup, then changes, then the restore: every table and photo as at the backup,
    // and what was there before the restore kept in a backup of its own.
    void restoreGivesBackTheEarlierData()
    {
        const QString before = storeDump();
        QCOMPARE(data::writeBackup(QStringLiteral("copia"), now), QString());
        // Once writeBackup succeeds, no "copia.parziale" folder may remain beside the finished
        // backup.
        QVERIFY(!QFileInfo::exists(QStringLiteral("copia.parziale")));

        // The changes cover deleted rows, a renamed person and a new season, plus every photo
        // case: one removed, one rewritten and one added.
        fx->sql(QStringLiteral("DELETE FROM DatiGare WHERE rowid % 3 = 0"));
        fx->sql(QStringLiteral("UPDATE Anagrafica SET Nome='CAMBIATO' WHERE IdAna=1"));
        fx->addSeason(2040);
        QVERIFY(dropPhoto(1));
        writePhoto(2, "un'altra foto");
        writePhoto(9, "foto in più");
        const QString changed = storeDump();
        QVERIFY(changed != before);

        const data::BackupCheck check = data::checkBackup(QStringLiteral("copia"));
        QCOMPARE(check.error, QString());
        QCOMPARE(check.taken, now);
        QCOMPARE(data::restoreBackup(QStringLiteral("copia"), now.addSecs(60)).error, QString());
        QCOMPARE(storeDump(), before);
        QCOMPARE(photo(1), QByteArray("foto di uno"));
        QCOMPARE(photo(2), QByteArray("foto di due"));
        // Photo 9 was added after the backup, so after the restore it reads as "missing".
        QCOMPARE(photo(9), QByteArray("missing"));
        QVERIFY(!QFileInfo::exists(QStringLiteral("Dati/Foto.prima")));

        // The restore ran at now plus 60 seconds, so the data it replaced was kept under a name
        // ending in 153100 (15:30 plus one minute).
        const QString kept = QStringLiteral("Dati/Backup/prima del ripristino 2026-12-10 153100");
        QCOMPARE(data::checkBackup(kept).error, QString());
        // Restoring that kept folder brings back the changed state, photo 9 included.
        QCOMPARE(data::restoreBackup(kept, now.addSecs(120)).error, QString());
        QCOMPARE(storeDump(), changed);
        QCOMPARE(photo(9), QByteArray("foto in più"));
    }

    // A backup that fails a check is refused with the reason, and nothing changes: a store
    // that is damaged, of another shape, or written by a later version.
    void unusableBackupsAreRefused_data()
    {
        QTest::addColumn<QString>("damage"); // a word, or statements run on the copy, "|" between
        QTest::addColumn<QString>("reason");
        QTest::newRow("no store") << "remove"
                                  << "non contiene un backup";
        QTest::newRow("not a database") << "text"
                                        << "non è utilizzabile";
        QTest::newRow("damaged pages") << "pages"
                                       << "non è utilizzabile";
        QTest::newRow("a table missing") << "DROP TABLE Formazione"
                                         << "mancano le tabelle Formazione";
        QTest::newRow("a table of another shape")
            << "DROP TABLE Gare|CREATE TABLE Gare (x)"
            << "nella tabella Gare mancano le colonne IdGara, Stagione, Camp, Data";
        QTest::newRow("a column missing")
            << "CREATE TABLE G2 AS SELECT Valid,IdGara,Stagione,Camp,IdGio,Tipo FROM DatiGare|"
               "DROP TABLE DatiGare|ALTER TABLE G2 RENAME TO DatiGare"
            << "nella tabella DatiGare mancano le colonne Min";
        QTest::newRow("a column more") << "ALTER TABLE Gare ADD COLUMN Meteo TEXT"
                                       << "la tabella Gare ha colonne che questa versione di "
                                          "Velmora non conosce (Meteo)";
        QTest::newRow("a table more") << "CREATE TABLE Allenamenti (Data TEXT)"
                                      << "non conosce (Allenamenti)";
        QTest::newRow("a trigger") << "CREATE TRIGGER Svuota AFTER INSERT ON Gare "
                                      "BEGIN DELETE FROM DatiGare; END"
                                   << "non conosce (Svuota)";
        QTest::newRow("a later layout") << "PRAGMA user_version=7"
                                        << "scritto da una versione più recente di Velmora";
        QTest::newRow("a later file format") << "header"
                                             << "formato di file più recente";
    }
    void unusableBackupsAreRefused()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QCOMPARE(data::writeBackup(QStringLiteral("copia"), now), QString());
        const QString store = QStringLiteral("copia/Velmora.mdb");
        // Every kind of damage is done to the store inside the finished backup folder, never to
        // the live store.
        if (damage == "remove") {
            QVERIFY(QFile::remove(store));
        } else if (damage == "text") {
            QFile f(store);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("solo testo");
        } else if (damage == "pages") {
            QFile f(store);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            // Starting at 4096 leaves the first block, and with it the file header, as it was; 64
            // bytes are overwritten 100 bytes into each later block.
            for (qint64 at = 4096; at < size; at += 4096) { // every page but the first
                f.seek(at + 100);
                f.write(QByteArray(64, '\xA5'));
            }
        } else if (damage == "header") {
            QFile f(store); // the write version that a later SQLite would set
            QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(18) && f.putChar(3));
        } else {
            // Any other value is a list of SQL statements split at "|" and run in order on the
            // copy. For example, "a table of another shape" drops Gare and creates it again with
            // only a column x.
            runOnStore(store, damage.split(QLatin1Char('|')));
        }
        const QString before = storeDump();
        const data::BackupCheck check = data::checkBackup(QStringLiteral("copia"));
        QVERIFY2(check.error.contains(reason), qPrintable(check.error));
        const data::Restored restored = data::restoreBackup(QStringLiteral("copia"), now);
        // The restore runs the same check: its error matches the check's word for word, and
        // unchanged is set.
        QCOMPARE(restored.error, check.error);
        QVERIFY(restored.unchanged);
        QCOMPARE(storeDump(), before);
        QCOMPARE(photo(1), QByteArray("foto di uno"));
        // A refused restore must not even create "Dati/Backup", where it would keep the data it
        // replaces.
        QVERIFY(!QFileInfo::exists(QStringLiteral("Dati/Backup")));
    }

    // Once a day, ten kept: the eleventh removes the oldest.
    void dailyBackupsKeepTheNewestTen()
    {
        // Ten backups are written, named and timed from 10 days down to 1 day before now.
        for (int d = 0; d < 10; ++d)
            QCOMPARE(data::writeBackup(QStringLiteral("Dati/Backup/%1")
                                           .arg(now.date().addDays(-10 + d).toString(Qt::ISODate)),
                                       now.addDays(-10 + d)),
                     QString());
        // Today's daily backup is the eleventh, so the oldest one must go and ten remain.
        QCOMPARE(data::dailyBackup(now), QString());
        QStringList folders =
            QDir(QStringLiteral("Dati/Backup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), 10);
        QVERIFY(folders.contains(QStringLiteral("2026-12-10")));
        // The folder for now minus 10 days, the oldest of the ten, is the one removed.
        QVERIFY(!folders.contains(QStringLiteral("2026-11-30")));
        QCOMPARE(data::checkBackup(QStringLiteral("Dati/Backup/2026-12-10")).error, QString());

        // Not due again the same day, whatever changes meanwhile.
        fx->addSeason(2041);
        // An hour later, after a new season was added, dailyBackup returns no error, writes
        // nothing and leaves the folder list as it was.
        QCOMPARE(data::dailyBackup(now.addSecs(3600)), QString());
        QCOMPARE(QDir(QStringLiteral("Dati/Backup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 folders);
    }

    // A backup is whole or absent: a failure leaves no half-written folder.
    void failedBackupLeavesNothing()
    {
        QCOMPARE(data::writeBackup(QStringLiteral("copia"), now), QString());
        // A second backup into an existing folder is refused with "esiste già" and is never
        // merged.
        QVERIFY(
            data::writeBackup(QStringLiteral("copia"), now).contains(QStringLiteral("esiste già")));
        // A plain file named "file" blocks "file/copia": the call returns an error and leaves no
        // partial folder.
        QFile blocker(QStringLiteral("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!data::writeBackup(QStringLiteral("file/copia"), now).isEmpty());
        QVERIFY(!QFileInfo::exists(QStringLiteral("file/copia.parziale")));
        // What a backup cut short left behind is cleared by the next one.
        QVERIFY(QDir().mkpath(QStringLiteral("altra.parziale/Foto")));
        QCOMPARE(data::writeBackup(QStringLiteral("altra"), now), QString());
        QVERIFY(!QFileInfo::exists(QStringLiteral("altra.parziale")));
        QCOMPARE(data::checkBackup(QStringLiteral("altra")).error, QString());
    }
};

VELMORA_TEST(BackupTest)
#include "tst_backup.moc"
