#include "ToolRun.h"
#include "data/StoreAddress.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

// The load trial is run as its user runs it: the real executable and its client processes
// on the test server, then its figures read off what it printed.
namespace {

QString typed(const data::StoreAddress &a)
{
    return QStringLiteral("postgresql:///%1?host=%2&port=%3&user=%4")
        .arg(a.database, a.host)
        .arg(a.port)
        .arg(a.user);
}

Ran loadTrial(const QStringList &arguments)
{
    return runTool(QStringLiteral(VELMORA_LOAD), arguments, 300000);
}

// The printed figures by name, in the order printed.
QList<std::pair<QString, int>> figures(const QString &out)
{
    QList<std::pair<QString, int>> list;
    static const QRegularExpression line(QStringLiteral("^([a-z -]+) (\\d+)$"));
    for (const QString &l : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(l);
        list << std::pair{m.hasMatch() ? m.captured(1) : l, m.captured(2).toInt()};
    }
    return list;
}

} // namespace

class LoadTrialTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

private slots:
    void cleanup() { fx.reset(); }

    // A sound store shows nothing wrong; a store that, behind the application's back, drops
    // a game's rows, keeps an edit's value or gives one game a row of another is caught and
    // fails the trial.
    void shortRun_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("raised"); // the figures that the fault must raise
        const QString trigger =
            QStringLiteral("CREATE FUNCTION fault() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
                           "%1 RETURN NEW; END$$; CREATE TRIGGER fault BEFORE %2 FOR EACH ROW "
                           "EXECUTE FUNCTION fault()");
        QTest::newRow("sound store") << QString() << QStringList();
        QTest::newRow("sendings-off dropped")
            << trigger.arg(QStringLiteral("IF NEW.Tipo='ESP' THEN RETURN NULL; END IF;"),
                           QStringLiteral("INSERT OR UPDATE ON DatiGare"))
            << QStringList{"half-written"};
        QTest::newRow("documents kept")
            << trigger.arg(QStringLiteral("NEW.Documento := OLD.Documento;"),
                           QStringLiteral("UPDATE ON Anagrafica"))
            << QStringList{"lost"};
        // A new sending-off written over another game's starter.
        QTest::newRow("row in use taken")
            << trigger.arg(QStringLiteral("IF NEW.Tipo='ESP' THEN UPDATE DatiGare SET "
                                          "IdGara=NEW.IdGara,IdGio=NEW.IdGio,Tipo=NEW.Tipo,"
                                          "Min=NEW.Min WHERE rowid=(SELECT min(rowid) FROM "
                                          "DatiGare WHERE Valid=1 AND Tipo='TIT' AND "
                                          "IdGara<>NEW.IdGara); IF FOUND THEN RETURN NULL; "
                                          "END IF; END IF;"),
                           QStringLiteral("INSERT ON DatiGare"))
            << QStringList{"duplicated", "half-written"};
    }

    void shortRun()
    {
        VELMORA_SERVER_ONLY("a trial of several clients on one server: runs on the server only");
        QFETCH(QString, fault);
        QFETCH(QStringList, raised);
        fx = std::make_unique<Fixture>();
        if (!fault.isEmpty())
            fx->sql(fault);

        const Ran ran = loadTrial({QStringLiteral("--database"), typed(teststore::serverAddress()),
                                   QStringLiteral("--clients"), QStringLiteral("2"),
                                   QStringLiteral("--games"), QStringLiteral("10")});
        QVERIFY2(ran.code != -1, "the trial did not end");
        const auto found = figures(ran.out);
        QStringList names;
        for (const auto &[name, value] : found)
            names << name;
        QCOMPARE(names, QStringList({"clients", "saves", "lost", "duplicated", "half-written",
                                     "unreported conflicts"}));
        QCOMPARE(found.at(0).second, 2);
        // Every game at least, each removal and saved edit besides.
        QVERIFY2(found.at(1).second >= 20, qPrintable(ran.out));
        QCOMPARE(fx->count(QStringLiteral("Gare")), 20);
        for (const auto &[name, value] : found.mid(2))
            QVERIFY2((value > 0) == raised.contains(name), qPrintable(ran.out + ran.err));
        QCOMPARE(ran.code, raised.isEmpty() ? 0 : 1);
    }

    // Only a server store: a file has one writer at a time.
    void refusesAFile()
    {
        const Ran ran = loadTrial({QStringLiteral("--database"), QStringLiteral("sqlite:x.mdb")});
        QCOMPARE(ran.code, 1);
        QCOMPARE(ran.out, QString());
        QVERIFY2(ran.err.contains(QStringLiteral("server PostgreSQL")), qPrintable(ran.err));
    }
};

VELMORA_TEST(LoadTrialTest)
#include "tst_load.moc"
