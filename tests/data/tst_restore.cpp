#include "data/Backup.h"
#include "data/Database.h"
#include "data/Discipline.h"
#include "data/History.h"
#include "data/Restore.h"
#include "data/Sql.h"
#include "demo/DemoClub.h"
#include "support/Dump.h"
#include "support/Fixture.h"
#include "support/Mounts.h"
#include "support/OtherProgram.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(data::RestoreStep)

namespace {

// What a restore may leave beside the store and the photos while it works.
QStringList leftovers()
{
    QStringList found;
    for (const char *name : {"Dati/Velmora.mdb.ripristino", "Dati/Velmora.mdb.prima",
                             "Dati/Foto.ripristino", "Dati/Foto.prima", "Dati/Ripristino.txt"})
        if (QFileInfo::exists(name))
            found << QString::fromUtf8(name);
    return found;
}

QStringList photoNames()
{
    return QDir(data::photoFolder()).entryList(QDir::Files, QDir::Name);
}

} // namespace

// A restore completes or leaves the store and the photos as they were, even when it is cut
// short or the disk fills up.
class RestoreTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    const QDateTime now{QDate(2026, 12, 10), QTime(15, 30)};
    QString club;   // the store's rows when the backup was taken
    QString latest; // and after the changes made since

    // A club, its backup in "copia", then changes to rows and photos.
    void clubWithABackup()
    {
        demo::Options small;
        small.seasons = 1;
        small.players = 18;
        small.games = 3;
        QCOMPARE(demo::buildClub(small), QString());
        writePhoto(1, "foto di uno");
        writePhoto(2, "foto di due");
        club = storeDump();
        QCOMPARE(data::writeBackup(QStringLiteral("copia"), now.addDays(-1)), QString());
        fx->sql(QStringLiteral("UPDATE Anagrafica SET Nome='CAMBIATO' WHERE IdAna=1"));
        fx->addSeason(2040);
        writePhoto(2, "un'altra foto");
        writePhoto(9, "foto in più");
        latest = storeDump();
    }

    void checkPhotosOfTheClub()
    {
        QCOMPARE(photoNames(), (QStringList{"1.jpg", "2.jpg"}));
        QCOMPARE(photo(2), QByteArray("foto di due"));
    }
    void checkLatestPhotos()
    {
        QCOMPARE(photoNames(), (QStringList{"1.jpg", "2.jpg", "9.jpg"}));
        QCOMPARE(photo(2), QByteArray("un'altra foto"));
    }

private slots:
    void init() { fx = std::make_unique<Fixture>(); }
    void cleanup()
    {
        data::setRestoreStepHook({});
        fx.reset();
    }

    // Cut short at each step, as by a power cut: the next start finishes the swap when every
    // rename was done, undoes it otherwise, and says which; nothing is left beside the data.
    void cutShortIsFinishedOrUndoneAtTheNextStart_data()
    {
        QTest::addColumn<data::RestoreStep>("step");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("said");
        QTest::newRow("copied") << data::RestoreStep::Copied << false << "";
        QTest::newRow("journal written") << data::RestoreStep::Journaled << false << "annullato";
        QTest::newRow("photos aside") << data::RestoreStep::PhotosAside << false << "annullato";
        QTest::newRow("photos in") << data::RestoreStep::PhotosIn << false << "annullato";
        QTest::newRow("store aside") << data::RestoreStep::StoreAside << false << "annullato";
        QTest::newRow("store in") << data::RestoreStep::StoreIn << true << "completato";
        QTest::newRow("opened") << data::RestoreStep::Opened << true << "completato";
    }
    void cutShortIsFinishedOrUndoneAtTheNextStart()
    {
        VELMORA_FILE_ONLY();
        QFETCH(data::RestoreStep, step);
        QFETCH(bool, completed);
        QFETCH(QString, said);
        clubWithABackup();
        data::setRestoreStepHook([step](data::RestoreStep reached) { return reached != step; });
        QVERIFY(!data::restoreBackup(QStringLiteral("copia"), now).error.isEmpty());
        data::setRestoreStepHook({});
        // A daily backup cut short as well.
        QVERIFY(QDir().mkpath(QStringLiteral("Dati/Backup/2026-12-10.parziale/Foto")));

        data::closeStore();
        const QString recovered = data::recoverRestore();
        QCOMPARE(data::openStore(data::storePath()), QString());
        if (said.isEmpty())
            QCOMPARE(recovered, QString());
        else
            QVERIFY2(recovered.contains(said) && recovered.contains("09/12/2026 alle 15:30"),
                     qPrintable(recovered));
        if (completed) {
            QCOMPARE(storeDump(), club);
            checkPhotosOfTheClub();
        } else {
            QCOMPARE(storeDump(), latest);
            checkLatestPhotos();
        }
        QCOMPARE(leftovers(), QStringList());
        QVERIFY(!QFileInfo::exists(QStringLiteral("Dati/Backup/2026-12-10.parziale")));
        // Nothing more to do at the start after.
        data::closeStore();
        QCOMPARE(data::recoverRestore(), QString());
        QCOMPARE(data::openStore(data::storePath()), QString());
    }

    // The backup's store fails to open once in place (damaged on the way, say): the store and
    // the photos of before go back, and the user reads that nothing changed.
    void failureAfterTheSwapPutsTheDataBack()
    {
        VELMORA_FILE_ONLY();
        clubWithABackup();
        data::setRestoreStepHook([](data::RestoreStep reached) {
            if (reached == data::RestoreStep::StoreIn) {
                QFile store(data::storePath());
                store.open(QIODevice::WriteOnly | QIODevice::Truncate);
                store.write(QByteArray(8192, 'x'));
            }
            return true;
        });
        const data::Restored restored = data::restoreBackup(QStringLiteral("copia"), now);
        QVERIFY(!restored.error.isEmpty());
        QVERIFY(restored.unchanged);
        QVERIFY(data::connection().isOpen());
        QCOMPARE(storeDump(), latest);
        checkLatestPhotos();
        QCOMPARE(leftovers(), QStringList());
        QVERIFY(QDir(data::backupRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }

    // A full disk is told in the user's words, and the restore changes nothing.
    void fullDiskIsToldAndChangesNothing()
    {
        VELMORA_FILE_ONLY();
        if (!TestMount::possible())
            QSKIP("a small disk of its own needs root to be mounted");
        fx.reset();
        fx = std::make_unique<Fixture>(false);
        QVERIFY(QDir().mkpath(QStringLiteral("Dati")));
        const TestMount disk = TestMount::small(QStringLiteral("Dati"), QStringLiteral("1m"));
        QVERIFY(disk.ok());
        struct CloseFirst {
            ~CloseFirst() { data::closeStore(); }
        } closeFirst;
        QCOMPARE(data::openStore(data::storePath()), QString());
        fx->addSeason(2024);
        writePhoto(1, "foto di uno");
        const QString before = storeDump();
        // The backup, on another disk, with more photos than this one has room for.
        QCOMPARE(data::writeBackup(fx->dir() + QStringLiteral("/copia"), now), QString());
        for (int n = 2; n < 6; ++n) {
            QFile big(fx->dir() + QStringLiteral("/copia/Foto/%1.jpg").arg(n));
            QVERIFY(big.open(QIODevice::WriteOnly));
            big.write(QByteArray(400 * 1024, char(n)));
        }

        const data::Restored restored =
            data::restoreBackup(fx->dir() + QStringLiteral("/copia"), now);
        QVERIFY2(restored.error.startsWith(QStringLiteral("Il disco è pieno")),
                 qPrintable(restored.error));
        QVERIFY(restored.unchanged);
        QCOMPARE(storeDump(), before);
        QCOMPARE(photoNames(), QStringList{"1.jpg"});
        QCOMPARE(leftovers(), QStringList());
    }

    void anotherPcReplacingTheClubIsNamed_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("named");
        QTest::newRow("Velmora") << "Velmora 1.0.0 mario@pc-segreteria"
                                 << "(Velmora 1.0.0 mario@pc-segreteria)";
        QTest::newRow("a program without a name") << ""
                                                  << "(utente ";
    }

    // While another PC restores or copies a club onto the server, a restore is refused at
    // once with that PC named, and changes nothing, not even the backup of before; once that
    // PC is gone (ended, or crashed) the restore goes through.
    void anotherPcReplacingTheClubIsNamed()
    {
        VELMORA_SERVER_ONLY("the server's lock for the whole club: runs on the server run only");
        QFETCH(QString, application);
        QFETCH(QString, named);
        clubWithABackup();
        OtherPc other(application, data::Exclusive::ClubData);
        QVERIFY(other.holds());

        const data::Restored refused = data::restoreBackup(QStringLiteral("copia"), now);
        QVERIFY2(refused.error.startsWith(QStringLiteral("Un'altra postazione sta già sostituendo "
                                                         "i dati della società sul server ")) &&
                     refused.error.contains(named) &&
                     refused.error.endsWith(QStringLiteral("riprovare quando ha finito.")),
                 qPrintable(refused.error));
        QVERIFY(refused.unchanged);
        QCOMPARE(storeDump(), latest);
        QCOMPARE(photo(2), QByteArray("un'altra foto"));
        QCOMPARE(photo(9), QByteArray("foto in più"));
        QVERIFY(!QFileInfo::exists(data::backupRoot()) ||
                QDir(data::backupRoot()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));

        other.letGo();
        QCOMPARE(data::restoreBackup(QStringLiteral("copia"), now).error, QString());
        QCOMPARE(storeDump(), club);
        QCOMPARE(photo(2), QByteArray("foto di due"));
        QCOMPARE(photo(9), QByteArray("missing"));
    }

    // Rows that point nowhere and values that are not what they say are counted, so that
    // the user can decide; the rows that the figures rest on are not among them.
    // A backup of an older layout (no history, none of the tables added since) is restored:
    // the club comes back whole, and the later tables are there, empty.
    void backupOfAnOlderLayoutIsRestored()
    {
        clubWithABackup();
        QStringList older;
        for (const data::HistoryObject &o : data::fileHistoryObjects())
            if (o.type == QLatin1String("trigger"))
                older << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(o.name);
        for (const char *table : {"Modifiche", "Versioni", "Soglie", "Certificati"})
            older << QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table));
        runOnStore(QStringLiteral("copia/Velmora.mdb"), older);
        const int camp = fx->scalar(QStringLiteral("SELECT min(Id) FROM Campionati")).toInt();
        data::saveCautionThresholds(camp, QStringLiteral("3"));
        QCOMPARE(data::restoreBackup(QStringLiteral("copia"), now).error, QString());
        QCOMPARE(storeDump(), club);
        QCOMPARE(fx->count(QStringLiteral("Soglie")), 0);
        QCOMPARE(data::cautionThresholds(camp), QStringLiteral("5"));
        // and it records again what is written
        const int before = fx->count(QStringLiteral("Modifiche"));
        fx->addPerson(QStringLiteral("NUOVO ARRIVATO"));
        QCOMPARE(fx->count(QStringLiteral("Modifiche")), before + 1);
    }

    void strayRowsAreCounted()
    {
        clubWithABackup();
        QCOMPARE(data::checkBackup(QStringLiteral("copia")).strayRows, 0);
        QCOMPARE(data::checkBackup(QStringLiteral("copia")).invalidValues, 0);
        runOnStore(QStringLiteral("copia/Velmora.mdb"),
                   {"INSERT INTO DatiGare (Valid,IdGara,IdGio,Tipo) VALUES (1,999,1,'RETE')",
                    "INSERT INTO DatiGare (Valid,IdGara,IdGio,Tipo) "
                    "SELECT 1,IdGara,999,'AMM' FROM Gare LIMIT 1",
                    "INSERT INTO DatiGare (Valid,IdGara,IdGio,Tipo) VALUES (0,999,999,'RETE')",
                    "INSERT INTO Giocatori (IdAna,Stagione,Camp) VALUES (999,2024,1)",
                    "INSERT INTO Formazione (Valid,IdGio,Tipo) VALUES (1,999,'TIT')",
                    "UPDATE Gare SET Data='31/02/2024' WHERE IdGara=(SELECT min(IdGara) FROM Gare)",
                    "UPDATE Gare SET GolB=-1 WHERE IdGara=(SELECT max(IdGara) FROM Gare)",
                    "UPDATE Anagrafica SET DataNas='2001-02-30' WHERE IdAna=3"});
        const data::BackupCheck check = data::checkBackup(QStringLiteral("copia"));
        QCOMPARE(check.error, QString());
        QCOMPARE(check.strayRows, 4);
        QCOMPARE(check.invalidValues, 3);
    }
};

VELMORA_TEST(RestoreTest)
#include "tst_restore.moc"
