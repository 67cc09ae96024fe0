#include "ToolRun.h"
#include "data/Database.h"
#include "data/Enrolment.h"
#include "data/Games.h"
#include "data/Persons.h"
#include "data/Sql.h"
#include "data/StoreCopy.h"
#include "demo/DemoClub.h"
#include "support/Dump.h"
#include "support/Fixture.h"
#include "support/OtherProgram.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLockFile>
#include <QProcess>
#include <QTest>

#include <memory>

// The copy tool is run as the user runs it: the real executable, real stores on both ends.
// On the server run the club goes through the test server; on the other, through a file.
namespace {

demo::Options small()
{
    demo::Options o;
    o.seasons = 2;
    o.championships = 2;
    o.players = 18;
    o.games = 4;
    return o;
}

data::StoreAddress fileIn(const QString &folder)
{
    data::StoreAddress a;
    a.path = QDir(folder).absoluteFilePath(QStringLiteral("Dati/Velmora.mdb"));
    return a;
}

QString photoFolder(const data::StoreAddress &a)
{
    return QFileInfo(a.path).absolutePath() + QStringLiteral("/Foto");
}

// The address as it is typed on the command line.
QString typed(const data::StoreAddress &a)
{
    if (!a.isServer())
        return QStringLiteral("sqlite:") + a.path;
    return QStringLiteral("postgresql:///%1?host=%2&port=%3&user=%4")
        .arg(a.database, a.host)
        .arg(a.port)
        .arg(a.user);
}

// Where the club goes and comes back from: the test server's database, or a file.
data::StoreAddress middle()
{
    if (!teststore::onServer())
        return fileIn(QStringLiteral("mezzo"));
    teststore::emptyServerDatabase();
    return teststore::serverAddress();
}

QByteArray jpeg(int shade)
{
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(QColor(shade, 255 - shade, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

void addPhoto(const data::StoreAddress &a, int idAna, const QByteArray &bytes)
{
    if (a.isServer()) {
        data::run(QStringLiteral("INSERT INTO Foto (IdAna,Dati) VALUES (?,?)"), {idAna, bytes});
        return;
    }
    QDir().mkpath(photoFolder(a));
    QFile f(photoFolder(a) + QStringLiteral("/%1.jpg").arg(idAna));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every row of the store and every photo, as text; the store is opened as Velmora opens it.
QString contents(const data::StoreAddress &a)
{
    if (const QString e = data::open(a).reason; !e.isEmpty())
        return QStringLiteral("not opened: ") + e;
    QString all = storeDump() + QStringLiteral("Foto\n");
    if (a.isServer()) {
        QSqlQuery q = data::run(QStringLiteral("SELECT IdAna,Dati FROM Foto ORDER BY IdAna"));
        while (q.next())
            all += q.value(0).toString() + QLatin1Char('|') +
                   QCryptographicHash::hash(q.value(1).toByteArray(), QCryptographicHash::Sha256)
                       .toHex() +
                   QLatin1Char('\n');
    } else {
        const QDir folder(photoFolder(a));
        for (const QString &name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            QFile f(folder.filePath(name));
            all += name + QLatin1Char('|') +
                   (f.open(QIODevice::ReadOnly)
                        ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()
                        : QByteArray("folder")) +
                   QLatin1Char('\n');
        }
    }
    data::closeStore();
    return all;
}

int countIn(const data::StoreAddress &a, const QString &sql)
{
    if (!data::open(a).reason.isEmpty())
        return -1;
    const int n = data::scalar(sql).toInt();
    data::closeStore();
    return n;
}

// A demo club in a file with three photos, and its last game deleted, as the game window
// deletes one: its freed rows keep a number above every game left.
data::StoreAddress makeClub(const QString &folder, const demo::Options &options = small())
{
    const data::StoreAddress a = fileIn(folder);
    if (const QString e = data::open(a).reason; !e.isEmpty())
        qFatal("%s", qPrintable(e));
    if (const QString e = demo::buildClub(options); !e.isEmpty())
        qFatal("%s", qPrintable(e));
    data::deleteGame(data::scalar(QStringLiteral("SELECT max(IdGara) FROM Gare")).toInt());
    for (int idAna : {1, 2, 5})
        addPhoto(a, idAna, jpeg(idAna * 40));
    data::closeStore();
    return a;
}

Ran copyTool(const QStringList &arguments)
{
    return runTool(QStringLiteral(VELMORA_COPY), arguments, 300000);
}

} // namespace

class CopyTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

private slots:
    void init() { fx = std::make_unique<Fixture>(false); }
    void cleanup()
    {
        data::closeStore();
        fx.reset();
    }

    void roundTripGivesBackTheSameClub()
    {
        const data::StoreAddress source = makeClub(QStringLiteral("origine"));
        const data::StoreAddress m = middle();
        const Ran there = copyTool({typed(source), typed(m)});
        QVERIFY2(there.code == 0, qPrintable(there.err));
        QVERIFY(there.err.isEmpty());
        const data::StoreAddress back = fileIn(QStringLiteral("ritorno"));
        const Ran again = copyTool({typed(m), typed(back)});
        QVERIFY2(again.code == 0, qPrintable(again.err));

        const QString original = contents(source);
        QVERIFY(original.contains(QStringLiteral("5.jpg|")));
        QCOMPARE(contents(back), original);
        // A server keeps the photos by number, a folder by file name.
        const auto byNumber = [](QString c) { return c.replace(QStringLiteral(".jpg|"), "|"); };
        QCOMPARE(byNumber(contents(m)), byNumber(original));
        // The counts it prints are those of the source.
        const int gameRows = countIn(source, QStringLiteral("SELECT count(*) FROM DatiGare"));
        for (const Ran &r : {there, again}) {
            QVERIFY2(r.out.contains(QStringLiteral("DatiGare: %1 righe uguali.").arg(gameRows)),
                     qPrintable(r.out));
            QVERIFY(r.out.contains(QStringLiteral("Foto: 3 uguali byte per byte.")));
        }
    }

    // The first new person, player and game made after a copy get numbers above every
    // copied one, also above a deleted game whose freed rows still carry its number.
    void newNumbersFollowTheCopiedOnes()
    {
        const data::StoreAddress source = makeClub(QStringLiteral("origine"));
        const int persons = countIn(source, QStringLiteral("SELECT max(IdAna) FROM Anagrafica"));
        const int players = countIn(source, QStringLiteral("SELECT max(IdGio) FROM Giocatori"));
        const int games = countIn(source, QStringLiteral("SELECT max(IdGara) FROM DatiGare"));
        QVERIFY(games > countIn(source, QStringLiteral("SELECT max(IdGara) FROM Gare")));
        const data::StoreAddress m = middle();
        QCOMPARE(copyTool({typed(source), typed(m)}).code, 0);

        QCOMPARE(data::open(m).reason, QString());
        const int person = data::insertPerson({0, QStringLiteral("NUOVO ARRIVO"), {}, {}, {}, {}});
        const int player = data::enrol(person, 2026, 1);
        data::GameDraft draft;
        draft.season = 2026;
        draft.camp = 1;
        draft.date = QDate(2026, 10, 4);
        draft.teamA = QStringLiteral("CASA");
        draft.teamB = QStringLiteral("OSPITI");
        draft.starters = {player};
        const int game = data::insertGame(draft);
        QCOMPARE(person, persons + 1);
        QCOMPARE(player, players + 1);
        QCOMPARE(game, games + 1);
    }

    void targetHoldingAClub_data()
    {
        QTest::addColumn<QString>("held");
        QTest::newRow("persone") << "persone";
        QTest::newRow("gare") << "gare";
        QTest::newRow("stagioni") << "stagioni";
        QTest::newRow("foto") << "foto";
    }

    // Refused without --replace, nothing written; replaced with it.
    void targetHoldingAClub()
    {
        QFETCH(QString, held);
        demo::Options tiny;
        tiny.seasons = 1;
        tiny.championships = 1;
        tiny.players = 18;
        tiny.games = 2;
        const data::StoreAddress source = makeClub(QStringLiteral("origine"), tiny);
        const data::StoreAddress m = middle();
        QCOMPARE(data::open(m).reason, QString());
        if (held == QLatin1String("persone") || (held == QLatin1String("foto") && m.isServer()))
            data::run(QStringLiteral("INSERT INTO Anagrafica (IdAna,Nome) VALUES (70,'ALTRA')"));
        if (held == QLatin1String("gare"))
            data::run(QStringLiteral("INSERT INTO Gare (IdGara,Stagione,Camp,Data) VALUES "
                                     "(70,2020,1,'2020-09-01')"));
        if (held == QLatin1String("stagioni"))
            data::run(QStringLiteral("INSERT INTO Stagioni (Nome) VALUES (2020)"));
        if (held == QLatin1String("foto"))
            addPhoto(m, 70, jpeg(7));
        data::closeStore();
        const QString before = contents(m);

        const Ran refused = copyTool({typed(source), typed(m)});
        QCOMPARE(refused.code, 2);
        QVERIFY2(refused.err.contains(QStringLiteral("--replace")), qPrintable(refused.err));
        QCOMPARE(int(refused.err.count(QLatin1Char('\n'))), 1);
        QCOMPARE(contents(m), before);

        const Ran replaced = copyTool({QStringLiteral("--replace"), typed(source), typed(m)});
        QVERIFY2(replaced.code == 0, qPrintable(replaced.err));
        QCOMPARE(countIn(m, QStringLiteral("SELECT count(*) FROM Anagrafica WHERE IdAna=70")), 0);
        const data::StoreAddress back = fileIn(QStringLiteral("ritorno"));
        QCOMPARE(copyTool({typed(m), typed(back)}).code, 0);
        QCOMPARE(contents(back), contents(source));
    }

    void strayRowsAreRefused_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("named");
        QTest::newRow("player of no person")
            << "INSERT INTO Giocatori (IdGio,IdAna,Stagione,Camp) VALUES (9001,8001,2026,1)"
            << "Giocatori: 1 iscrizioni di persone che non esistono (IdGio 9001)";
        QTest::newRow("game row of no game")
            << "INSERT INTO DatiGare (rowid,Valid,IdGara,Stagione,Camp,IdGio,Tipo) VALUES "
               "(90001,1,8001,2026,1,(SELECT min(IdGio) FROM Giocatori),'TIT')"
            << "DatiGare: 1 righe di gare che non esistono (riga 90001)";
        QTest::newRow("game row of no player")
            << "INSERT INTO DatiGare (rowid,Valid,IdGara,Stagione,Camp,IdGio,Tipo) VALUES "
               "(90002,1,(SELECT min(IdGara) FROM Gare),2026,1,8001,'TIT')"
            << "DatiGare: 1 righe di giocatori che non esistono (riga 90002)";
        QTest::newRow("formation row of no player")
            << "INSERT INTO Formazione (rowid,Valid,IdGio,Tipo) VALUES (90003,1,8001,'TIT')"
            << "Formazione: 1 righe di giocatori che non esistono (riga 90003)";
        QTest::newRow("photo of no person")
            << ""
            << "Foto: 1 foto di persone che non esistono (IdAna 8001)";
    }

    // Named with their numbers, never dropped: the copy fails and the target stays as it was.
    void strayRowsAreRefused()
    {
        QFETCH(QString, statement);
        QFETCH(QString, named);
        const data::StoreAddress source = makeClub(QStringLiteral("origine"));
        if (statement.isEmpty()) {
            addPhoto(source, 8001, jpeg(1));
        } else {
            QCOMPARE(data::open(source).reason, QString());
            data::run(statement);
            data::closeStore();
        }
        const data::StoreAddress m = middle();
        const QString before = contents(m);
        const Ran r = copyTool({typed(source), typed(m)});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(named), qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("Righe che non puntano a nulla - ") + named));
        QCOMPARE(contents(m), before);
    }

    void refusedInvocations_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("no stores") << QStringList{} << "Uso: velmora-copy";
        QTest::newRow("password on the command line")
            << QStringList{"postgresql://club:segreta@localhost/velmora", "sqlite:altrove/a.mdb"}
            << "password";
        QTest::newRow("no such source")
            << QStringList{"sqlite:manca/Velmora.mdb", "sqlite:altrove/a.mdb"} << "non esiste";
        QTest::newRow("not a database")
            << QStringList{"sqlite:origine/Dati/Velmora.mdb", "sqlite:altrove/a.mdb"}
            << "non è un database di Velmora";
        QTest::newRow("later layout")
            << QStringList{"sqlite:recente/Dati/Velmora.mdb", "sqlite:altrove/a.mdb"}
            << "versione più recente di Velmora";
        QTest::newRow("damaged") << QStringList{"sqlite:rotto/Dati/Velmora.mdb",
                                                "sqlite:altrove/a.mdb"}
                                 << "danneggiato";
        QTest::newRow("the same store")
            << QStringList{"recente/Dati/Velmora.mdb", "sqlite:recente/Dati/../Dati/Velmora.mdb"}
            << "lo stesso database";
    }

    void refusedInvocations()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QDir().mkpath(QStringLiteral("origine/Dati"));
        QFile garbage(QStringLiteral("origine/Dati/Velmora.mdb"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        const data::StoreAddress later = fileIn(QStringLiteral("recente"));
        QCOMPARE(data::open(later).reason, QString());
        data::runPlain(QStringLiteral("PRAGMA user_version=7"));
        data::closeStore();
        // A page of the table that the copy reads, overwritten behind SQLite's back.
        const data::StoreAddress broken = makeClub(QStringLiteral("rotto"));
        QFile damaged(broken.path);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        damaged.seek(damaged.size() - 3 * 4096);
        damaged.write(QByteArray(4096, '\x7f'));
        damaged.close();

        const Ran r = copyTool(arguments);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        QCOMPARE(int(r.err.count(QLatin1Char('\n'))), 1);
        QVERIFY(!QFileInfo::exists(QStringLiteral("altrove")));
    }

    void failingCopyLeavesTheServerAsItWas_data()
    {
        QTest::addColumn<QString>("goals");
        QTest::addColumn<QString>("said");
        QTest::newRow("refused by the server") << "'tre'"
                                               << "Gare: ";
        // The server rounds it into its integer column: only the comparison can tell.
        QTest::newRow("changed on the way")
            << "2.5"
            << "diversa dall'origine (Gare: IdGara 2, colonna GolA: \"3\" invece di \"2.5\")";
    }

    // One transaction, compared before it ends: a copy that fails after its first rows
    // leaves the old club whole.
    void failingCopyLeavesTheServerAsItWas()
    {
        VELMORA_SERVER_ONLY("a value only the server refuses, which makes a copy fail half way");
        QFETCH(QString, goals);
        QFETCH(QString, said);
        const data::StoreAddress first = makeClub(QStringLiteral("prima"));
        const data::StoreAddress m = middle();
        QCOMPARE(copyTool({typed(first), typed(m)}).code, 0);
        const QString before = contents(m);
        const data::StoreAddress second = makeClub(QStringLiteral("seconda"));
        QCOMPARE(data::open(second).reason, QString());
        data::runPlain(QStringLiteral("UPDATE Gare SET GolA=%1 WHERE IdGara=2").arg(goals));
        data::closeStore();
        const Ran r = copyTool({QStringLiteral("--replace"), typed(second), typed(m)});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        QCOMPARE(contents(m), before);
    }

    // Another PC restoring or copying a club onto the server meanwhile is named, not
    // waited for, and the copy writes nothing; once that PC is gone the copy goes through.
    void anotherPcReplacingTheClubIsNamed()
    {
        VELMORA_SERVER_ONLY("the server's lock for the whole club: runs on the server run only");
        const data::StoreAddress source = makeClub(QStringLiteral("origine"));
        const data::StoreAddress m = middle();
        const QString before = contents(m);
        OtherPc other(QStringLiteral("Velmora 1.0.0 mario@pc-segreteria"),
                      data::Exclusive::ClubData);
        QVERIFY(other.holds());

        const Ran refused = copyTool({typed(source), typed(m)});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("Un'altra postazione sta già sostituendo i "
                                                     "dati della società sul server (Velmora "
                                                     "1.0.0 mario@pc-segreteria): riprovare "
                                                     "quando ha finito.")),
                 qPrintable(refused.err));
        QCOMPARE(int(refused.err.count(QLatin1Char('\n'))), 1);
        QCOMPARE(contents(m), before);

        other.letGo();
        const Ran copied = copyTool({typed(source), typed(m)});
        QVERIFY2(copied.code == 0, qPrintable(copied.err));
        const auto byNumber = [](QString c) { return c.replace(QStringLiteral(".jpg|"), "|"); };
        QCOMPARE(byNumber(contents(m)), byNumber(contents(source)));
    }

    // As a window would run it: the application's own store stays open and untouched.
    void copiesBesideTheOpenStore()
    {
        const data::StoreAddress source = makeClub(QStringLiteral("origine"));
        QCOMPARE(data::open(teststore::freshStore()).reason, QString());
        const int own = data::insertPerson({0, QStringLiteral("SOLO QUI"), {}, {}, {}, {}});
        QStringList told;
        const data::StoreCopy copy =
            data::copyStore(source, fileIn(QStringLiteral("altrove")), false,
                            [&](const QString &line) { told << line; });
        QCOMPARE(copy.error, QString());
        QCOMPARE(copy.outcome, data::StoreCopy::Copied);
        QCOMPARE(copy.counts.last(), (QPair<QString, int>(QStringLiteral("Foto"), 3)));
        QVERIFY(told.first().startsWith(QStringLiteral("Controllo dell'origine")));
        QCOMPARE(data::isServer(), teststore::onServer());
        QCOMPARE(data::scalar(QStringLiteral("SELECT Nome FROM Anagrafica WHERE IdAna=?"), {own})
                     .toString(),
                 QStringLiteral("SOLO QUI"));
        QCOMPARE(data::scalar(QStringLiteral("SELECT count(*) FROM Anagrafica")).toInt(), 1);
        data::closeStore();
        QCOMPARE(contents(fileIn(QStringLiteral("altrove"))), contents(source));
    }

    // A Velmora working on the target's folder keeps it: nothing is replaced under it.
    void fileTargetInUseIsLeftAlone()
    {
        VELMORA_FILE_ONLY();
        const data::StoreAddress source = makeClub(QStringLiteral("origine"));
        const data::StoreAddress target = fileIn(QStringLiteral("in uso"));
        const QString before = contents(target);
        QLockFile lock(QFileInfo(target.path).absolutePath() + QStringLiteral("/Velmora.lock"));
        QVERIFY(lock.tryLock(0));
        const Ran r = copyTool({QStringLiteral("--replace"), typed(source), typed(target)});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("sta usando")), qPrintable(r.err));
        lock.unlock();
        QCOMPARE(contents(target), before);
    }
};

VELMORA_TEST(CopyTest)
#include "tst_copy.moc"
