/*
 * Exercises the data layer's handling of the SQLite store through Qt Test slots: creating and
 * repairing the file, the counters that number new rows, scalar and existence reads, error text,
 * nested transactions and the reuse of freed rows. Each test builds a Fixture into the member fx,
 * and the cleanup slot resets it after every test row, so no store state carries from one row to
 * the next. Data-driven tests pair a _data slot, which declares columns and rows, with a slot of
 * the same name that fetches them. Two local helpers read a table's column names through the open
 * store and hash a file's bytes, so a test can show that a file kept every byte.
 */
#include "data/Championships.h"
#include "data/Database.h"
#include "data/Enrolment.h"
#include "data/RowReuse.h"
#include "data/Sql.h"
#include "support/Fixture.h"
#include "support/OtherProgram.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <future>
#include <memory>
#include <thread>

namespace {
QStringList columnsOf(const QString &table)
{
    QStringList names;
    QSqlQuery q = data::run(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened for
// reading.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
} // namespace

class StoreTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

private slots:
    void cleanup() { fx.reset(); }

    // Each row names a club table and the exact list of columns, in order, that a freshly created
    // store must give it.
    void freshStartCreatesTheClubTables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("Stagioni") << "Stagioni" << QStringList{"Nome"};
        QTest::newRow("Campionati") << "Campionati" << QStringList{"Id", "Nome"};
        QTest::newRow("Anagrafica")
            << "Anagrafica"
            << QStringList{"IdAna", "Nome", "DataNas", "LuogoNas", "Paese", "Documento"};
        QTest::newRow("Giocatori")
            << "Giocatori"
            << QStringList{"IdGio",     "IdAna",     "Stagione", "Camp",   "Ruolo",
                           "Peso",      "Altezza",   "Scadenza", "SocPre", "Squalifiche",
                           "Vestiario", "Infortuni", "Cure"};
        QTest::newRow("Gare") << "Gare"
                              << QStringList{"IdGara", "Stagione", "Camp", "Data",    "SqA",
                                             "SqB",    "GolA",     "GolB", "Recupero"};
        QTest::newRow("DatiGare") << "DatiGare"
                                  << QStringList{"Valid", "IdGara", "Stagione", "Camp",
                                                 "IdGio", "Tipo",   "Min"};
        QTest::newRow("Formazione") << "Formazione" << QStringList{"Valid", "IdGio", "Tipo"};
        QTest::newRow("Soglie") << "Soglie" << QStringList{"IdCamp", "Ammonizioni"};
        QTest::newRow("Certificati") << "Certificati" << QStringList{"IdAna", "Scadenza"};
    }
    void freshStartCreatesTheClubTables()
    {
        VELMORA_FILE_ONLY();
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        // The check that follows confirms that no Dati folder exists yet, so openStore must create
        // both the folder and the file.
        fx = std::make_unique<Fixture>(false);
        QVERIFY(!QFileInfo::exists(QStringLiteral("Dati")));
        QCOMPARE(data::openStore(data::storePath()), QString());
        QVERIFY(QFileInfo(QStringLiteral("Dati/Velmora.mdb")).isFile());
        QCOMPARE(columnsOf(table), columns);
        // The expected 11 is more than the nine tables checked by column here, so this count also
        // pins down the tables that have no row above.
        QCOMPARE(fx->count(QStringLiteral("sqlite_master"), QStringLiteral("type='table'")), 11);
    }

    void countersHandOutGreatestPlusOne_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::newRow("persons") << "Anagrafica"
                                 << "IdAna";
        QTest::newRow("enrolments") << "Giocatori"
                                    << "IdGio";
        QTest::newRow("games") << "Gare"
                               << "IdGara";
        QTest::newRow("championships") << "Campionati"
                                       << "Id";
    }
    void countersHandOutGreatestPlusOne()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        fx = std::make_unique<Fixture>();
        // Inserting a row of defaults and returning the key reads the number the store assigns. On
        // an empty table the first two appends get 1 and 2; after a row is forced in with key 40,
        // the next append gets 41, the greatest plus one, not 3.
        const QString append =
            QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(table, key);
        QCOMPARE(data::scalar(append).toInt(), 1);
        QCOMPARE(data::scalar(append).toInt(), 2);
        fx->sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (40)").arg(table, key));
        QCOMPARE(data::scalar(append).toInt(), 41);
    }

    // The new numbers the writers hand back are those of the rows they wrote.
    void writersReturnTheNewNumbers()
    {
        // The fixture's championship takes number 1, so data::addChampionship must return 2 for
        // "B", and the Nome lookup confirms that the returned number is the row it wrote.
        fx = std::make_unique<Fixture>();
        fx->addChampionship(QStringLiteral("A"));
        const int camp = data::addChampionship(QStringLiteral("B"));
        QCOMPARE(camp, 2);
        QCOMPARE(
            fx->scalar(QStringLiteral("SELECT Nome FROM Campionati WHERE Id=?"), {camp}).toString(),
            QStringLiteral("B"));
        const int person = fx->addPerson(QStringLiteral("ROSSI"));
        // The fixture's enrolment takes IdGio 1, so data::enrol must return 2; the count then
        // checks that the row with that number carries the given person, season and championship.
        fx->enrol(person, 2010, 1);
        const int idGio = data::enrol(person, 2010, camp);
        QCOMPARE(idGio, 2);
        QCOMPARE(fx->count(QStringLiteral("Giocatori"),
                           QStringLiteral("IdGio=? AND IdAna=? AND Stagione=2010 AND Camp=?"),
                           {idGio, person, camp}),
                 1);
    }

    // Scalar reads give Null when there is no row; an existence test needs one row.
    void noRowReadsAsNull()
    {
        fx = std::make_unique<Fixture>();
        QVERIFY(data::scalar(QStringLiteral("SELECT Nome FROM Stagioni")).isNull());
        QVERIFY(!data::exists(QStringLiteral("SELECT 1 FROM Stagioni")));
        fx->addSeason(2010);
        QCOMPARE(data::scalar(QStringLiteral("SELECT Nome FROM Stagioni")).toInt(), 2010);
        QVERIFY(data::exists(QStringLiteral("SELECT 1 FROM Stagioni WHERE Nome=?"), {2010}));
        QVERIFY(!data::exists(QStringLiteral("SELECT 1 FROM Stagioni WHERE Nome=?"), {2011}));
    }

    // Optional text columns take the text as typed, Null for an empty one.
    void optionalTextIsNullWhenEmpty()
    {
        // A null QString is treated like an empty one, while a single space counts as typed text
        // and is kept; text() turns Null back into an empty string and a number into its decimal
        // text.
        QVERIFY(data::textOrNull(QStringLiteral("")).isNull());
        QVERIFY(data::textOrNull(QString()).isNull());
        QCOMPARE(data::textOrNull(QStringLiteral(" ")), QVariant(QStringLiteral(" ")));
        QCOMPARE(data::text(QVariant()), QString());
        QCOMPARE(data::text(QVariant(12)), QStringLiteral("12"));
    }

    void anExistingStoreIsReadAsItIs()
    {
        VELMORA_FILE_ONLY();
        // The fixture's store is closed and opened again by path; the one season row surviving
        // shows that an existing file is opened without being rebuilt.
        fx = std::make_unique<Fixture>();
        fx->addSeason(2011);
        data::closeStore();
        QCOMPARE(data::openStore(data::storePath()), QString());
        QCOMPARE(fx->count(QStringLiteral("Stagioni")), 1);
    }

    // A store that lacks tables or indexes gets them, and keeps the rows it has.
    void missingTablesAndIndexesAreAdded()
    {
        VELMORA_FILE_ONLY();
        fx = std::make_unique<Fixture>();
        // Flattens every object whose name does not start with sqlite into one sorted "type name"
        // string, so comparing it before and after reopening shows the same tables and indexes
        // come back, with no extra ones.
        const QString objects =
            QStringLiteral("SELECT group_concat(type||' '||name, ', ') FROM (SELECT type,name FROM "
                           "sqlite_master WHERE name NOT LIKE 'sqlite%' ORDER BY type,name)");
        const QString complete = fx->scalar(objects).toString();
        QSqlQuery indexes = data::run(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type='index' AND name NOT LIKE 'sqlite%'"));
        QStringList names;
        while (indexes.next())
            names << indexes.value(0).toString();
        // Makes sure the fixture created at least one index; with none, dropping them would test
        // nothing.
        QVERIFY(!names.isEmpty());
        for (const QString &name : names)
            fx->sql(QStringLiteral("DROP INDEX %1").arg(name));
        fx->sql(QStringLiteral("DROP TABLE Formazione"));
        // A row written after the drops must survive the repair done when the store is opened
        // again.
        fx->addSeason(2011);
        data::closeStore();

        QCOMPARE(data::openStore(data::storePath()), QString());
        QCOMPARE(fx->scalar(objects).toString(), complete);
        QCOMPARE(fx->count(QStringLiteral("Stagioni")), 1);
    }

    // A PC starting on an empty server while another lays it out waits for that one, then
    // opens: it is not refused for a few seconds' work.
    void startingWhileAnotherPcMakesTheLayoutWaits()
    {
        VELMORA_SERVER_ONLY("the server's lock for the layout: runs on the server run only");
        fx = std::make_unique<Fixture>(false);
        teststore::emptyServerDatabase();
        // The promise tells this thread whether the other connection won the layout lock before
        // this one starts opening, so the timing below measures a real wait.
        std::promise<bool> holding;
        std::thread other([&holding] {
            OtherPc pc(QStringLiteral("Velmora 1.0.0 mario@pc-segreteria"),
                       data::Exclusive::Layout);
            holding.set_value(pc.holds());
            // The other connection keeps the lock for 1.5 seconds after reporting; the check below
            // asks for at least one second, a margin below that sleep.
            QThread::msleep(1500);
        });
        const bool held = holding.get_future().get();
        QElapsedTimer waited;
        waited.start();
        const data::Opening opened = data::open(teststore::serverAddress());
        // Joined before any check, because a failing QVERIFY returns early, and destroying a
        // joinable std::thread calls std::terminate.
        other.join();
        QVERIFY(held);
        QCOMPARE(opened.reason, QString());
        QVERIFY2(waited.elapsed() >= 1000, qPrintable(QString::number(waited.elapsed())));
        // An empty but readable Anagrafica shows that the layout the other connection made is in
        // place.
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), 0);
        data::closeStore();
    }

    // Another tool may name the tables in another case: SQLite takes them as the same.
    void tablesNamedInAnotherCaseAreKept()
    {
        VELMORA_FILE_ONLY();
        fx = std::make_unique<Fixture>(false);
        QDir().mkpath(QStringLiteral("Dati"));
        {
            // A separate named connection creates one table in upper case and one in lower case.
            // The inner scope destroys db and q before removeDatabase, which Qt expects so that
            // the connection is no longer in use when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "byhand");
            db.setDatabaseName(data::storePath());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE STAGIONI (Nome INTEGER)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO STAGIONI VALUES (2010)")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE datigare (Valid INTEGER, IdGara INTEGER, "
                                          "Stagione INTEGER, Camp INTEGER, IdGio INTEGER, "
                                          "Tipo TEXT, Min INTEGER)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("byhand"));
        QCOMPARE(data::openStore(data::storePath()), QString());
        QCOMPARE(fx->count(QStringLiteral("Stagioni")), 1);
        // Still eleven tables and the 2010 row: the differently cased tables stand in for the
        // club's own, with no second copies created beside them.
        QCOMPARE(fx->count(QStringLiteral("sqlite_master"), QStringLiteral("type='table'")), 11);
    }

    // The lookups that every roster refresh and every game save make have an index of their
    // own, led by the column they look for.
    void hotLookupsHaveAnIndex_data()
    {
        // Each row pairs a table with the column that must lead one of its indexes.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("game rows of a player") << "DatiGare"
                                               << "IdGio";
        QTest::newRow("rows of a game") << "DatiGare"
                                        << "IdGara";
        QTest::newRow("free game rows") << "DatiGare"
                                        << "Valid";
        QTest::newRow("free formation rows") << "Formazione"
                                             << "Valid";
        QTest::newRow("a season's roster") << "Giocatori"
                                           << "Stagione";
    }
    void hotLookupsHaveAnIndex()
    {
        VELMORA_FILE_ONLY();
        QFETCH(QString, table);
        QFETCH(QString, column);
        fx = std::make_unique<Fixture>();
        QVERIFY(data::exists(QStringLiteral("SELECT 1 FROM pragma_index_list(?) L "
                                            "WHERE (SELECT name FROM pragma_index_info(L.name) "
                                            "WHERE seqno=0)=?"),
                             {table, column}));
    }

    // A file that is no database is reported and left byte for byte as it was.
    void unusableFileIsReportedAndKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text file") << QByteArray("questo non è un database\n");
        // The second row starts with the genuine 16-byte SQLite header string, so the file looks
        // like a database at first, then fills the rest of a 4096-byte block with 4080 bytes of
        // 0xff.
        QTest::newRow("damaged header")
            << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff');
    }
    void unusableFileIsReportedAndKept()
    {
        QFETCH(QByteArray, content);
        fx = std::make_unique<Fixture>(false);
        QDir().mkpath(QStringLiteral("Dati"));
        QFile f(data::storePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const QByteArray before = digest(data::storePath());

        const QString reason = data::openStore(data::storePath());
        QVERIFY2(!reason.isEmpty(), "a damaged file must not open");
        // The same hash and the same size show that openStore neither rewrote, truncated nor
        // extended the file it refused.
        QCOMPARE(digest(data::storePath()), before);
        QCOMPARE(QFileInfo(data::storePath()).size(), content.size());
    }

    void aFolderInPlaceOfTheFileIsReported()
    {
        fx = std::make_unique<Fixture>(false);
        // mkpath on the store path itself leaves a directory where the file should be; openStore
        // must name the case in its Italian reason and leave the directory in place.
        QDir().mkpath(data::storePath());
        QCOMPARE(data::openStore(data::storePath()), QStringLiteral("non è un file"));
        QVERIFY(QFileInfo(data::storePath()).isDir());
    }

    // A store the user may read but not write opens when it is complete; writes then fail
    // with the engine's text. One that would need a table cannot open. Neither is touched.
    // SQLite takes a file whose write version is above 2 as read-only, whoever runs it.
    void readOnlyStore_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::newRow("complete") << true;
        QTest::newRow("a table missing") << false;
    }
    void readOnlyStore()
    {
        VELMORA_FILE_ONLY();
        QFETCH(bool, complete);
        fx = std::make_unique<Fixture>();
        fx->addSeason(2010);
        if (!complete)
            fx->sql(QStringLiteral("DROP TABLE Formazione"));
        data::closeStore();
        {
            QFile f(data::storePath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Offset 18 is the write-version byte of the SQLite header. The QFile is closed at the
            // end of this scope, so the byte is on disk before openStore reads the file.
            QVERIFY(f.seek(18));
            QVERIFY(f.putChar(3));
        }
        const QByteArray before = digest(data::storePath());

        const QString reason = data::openStore(data::storePath());
        if (complete) {
            QCOMPARE(reason, QString());
            QCOMPARE(fx->count(QStringLiteral("Stagioni")), 1);
            // With a complete store, a write through the fixture must throw DbError carrying the
            // engine's readonly text; reaching QFAIL would mean the row went in.
            try {
                fx->addSeason(2011);
                QFAIL("a read-only store took a row");
            } catch (const data::DbError &e) {
                QVERIFY2(e.text().contains(QStringLiteral("readonly")), qPrintable(e.text()));
            }
            QCOMPARE(fx->count(QStringLiteral("Stagioni")), 1);
            data::closeStore();
        } else {
            // With a table missing, opening would have to create it, so the refusal reason carries
            // the engine's read-only text.
            QVERIFY2(reason.contains(QStringLiteral("readonly")), qPrintable(reason));
        }
        // In both cases the file's hash is unchanged.
        QCOMPARE(digest(data::storePath()), before);
    }

    void engineErrorsCarryTheDriversText()
    {
        fx = std::make_unique<Fixture>();
        try {
            // Selecting an unknown column makes data::run throw DbError; the text only has to name
            // the column, matched without regard to case.
            data::run(QStringLiteral("SELECT Nothing FROM Stagioni"));
            QFAIL("no error");
        } catch (const data::DbError &e) {
            QVERIFY2(e.text().contains(QStringLiteral("Nothing"), Qt::CaseInsensitive),
                     qPrintable(e.text()));
        }
    }

    // Nothing stays of a transaction that is not committed, nor of what was committed inside
    // it; an inner one that is not committed goes alone.
    void transactionIsAllOrNothing_data()
    {
        QTest::addColumn<bool>("innerCommits");
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<QString>("kept");
        // Traced: when both commit, 2010 and 2011 stay; when the outer fails, even the 2011 its
        // inner one committed is gone; when the inner fails, only the outer's 2010 remains.
        QTest::newRow("both commit") << true << true << "2010,2011";
        QTest::newRow("outer fails") << true << false << "";
        QTest::newRow("inner fails") << false << true << "2010";
    }
    void transactionIsAllOrNothing()
    {
        QFETCH(bool, innerCommits);
        QFETCH(bool, outerCommits);
        QFETCH(QString, kept);
        fx = std::make_unique<Fixture>();
        try {
            data::Transaction outer;
            fx->addSeason(2010);
            try {
                data::Transaction inner;
                fx->addSeason(2011);
                if (!innerCommits)
                    data::run(QStringLiteral("INSERT INTO Nowhere VALUES (1)"));
                inner.commit();
            } catch (const data::DbError &) {
            }
            if (!outerCommits)
                data::run(QStringLiteral("INSERT INTO Nowhere VALUES (1)"));
            outer.commit();
        } catch (const data::DbError &) {
        }
        // What was committed is in the file, for the next opening too.
        data::closeStore();
        // Reopening reads the rows back from the file rather than from the live connection.
        QCOMPARE(fx->reopen(), QString());
        QCOMPARE(fx->joined(QStringLiteral("SELECT Nome FROM Stagioni ORDER BY Nome")), kept);
    }

    // Entries go to the first free row in rowid order; lineup entries keep the old minute.
    void freeRowsAreReusedFirst()
    {
        fx = std::make_unique<Fixture>();
        const int game = fx->addGame(2010, 1);
        // Writes three event rows with rowids 1 to 3, players 10 to 12 and minutes 20 to 22. Rows
        // 3 and 2 are then freed in that order, so the reuse below follows rowid order, not the
        // order of freeing.
        for (int i = 0; i < 3; ++i)
            data::writeGameEvent({game, 2010, 1, 10 + i, QStringLiteral("RETE")}, 20 + i);
        data::freeGameRow(3);
        data::freeGameRow(2);
        QCOMPARE(fx->scalar(QStringLiteral("SELECT IdGio||Tipo||Min FROM DatiGare WHERE rowid=2"))
                     .toString(),
                 QStringLiteral("11RETE21")); // a freed row keeps what it held

        // The lineup takes the lowest free rowid, 2, and keeps that row's old minute, 21. The
        // event with a Null minute takes rowid 3 and writes Null over the minute. The next event
        // finds no free row and appends rowid 4, leaving four valid rows.
        QCOMPARE(data::writeGameLineup({game, 2010, 1, 99, QStringLiteral("TIT")}), 2);
        QCOMPARE(fx->scalar(QStringLiteral("SELECT Min FROM DatiGare WHERE rowid=2")).toInt(), 21);
        QCOMPARE(data::writeGameEvent({game, 2010, 1, 98, QStringLiteral("AMM")}, QVariant()), 3);
        QVERIFY(fx->scalar(QStringLiteral("SELECT Min FROM DatiGare WHERE rowid=3")).isNull());
        QCOMPARE(data::writeGameEvent({game, 2010, 1, 97, QStringLiteral("SF")}, 60), 4);
        QCOMPARE(fx->count(QStringLiteral("DatiGare"), QStringLiteral("Valid=1")), 4);

        // The first formation write appends rowid 1. Freeing it sets Valid to 0 and keeps IdGio 5
        // and TIT, as "05TIT" shows. The next write reuses that row, so Formazione still holds one
        // row, now 6RIS.
        QCOMPARE(data::writeFormationRow(5, QStringLiteral("TIT")), 1);
        data::freeFormationRow(1);
        QCOMPARE(
            fx->scalar(QStringLiteral("SELECT Valid||''||IdGio||Tipo FROM Formazione")).toString(),
            QStringLiteral("05TIT"));
        QCOMPARE(data::writeFormationRow(6, QStringLiteral("RIS")), 1);
        QCOMPARE(fx->scalar(QStringLiteral("SELECT IdGio||Tipo FROM Formazione")).toString(),
                 QStringLiteral("6RIS"));
    }
};

VELMORA_TEST(StoreTest)
#include "tst_store.moc"
