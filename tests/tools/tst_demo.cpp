/*
 * Tests the demo club builder. Each test gets a fresh Fixture and must leave no windows open. With
 * small options the build must give the counts that follow from those options, refuse a store that
 * already has persons, and give an identical dump from the same options in a second store. The
 * main window's player figures for one championship must match a count rebuilt row by row from
 * DatiGare and Gare.
 */
#include "app/Module1.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "demo/DemoClub.h"
#include "roster/Form1.h"
#include "support/Drive.h"
#include "support/Dump.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Grid.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace {
// Small options keep the build quick, and the counts follow as products: 2 seasons × 2
// championships × 25 players gives 100 Giocatori rows.
demo::Options small()
{
    demo::Options o;
    o.seasons = 2;
    o.championships = 2;
    o.players = 25;
    o.games = 8;
    return o;
}

// Every row of every table, in a stable order.
QByteArray dump()
{
    // Hashing the dump lets two whole stores be compared as one 32-byte SHA-256 value.
    return QCryptographicHash::hash(storeDump().toUtf8(), QCryptographicHash::Sha256);
}
} // namespace

class DemoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

private slots:
    void init() { fx = std::make_unique<Fixture>(); }
    void cleanup()
    {
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    void makesAWholeClub()
    {
        QCOMPARE(demo::buildClub(small()), QString());
        QCOMPARE(fx->count("Stagioni"), 2);
        QCOMPARE(fx->count("Campionati"), 2);
        QCOMPARE(fx->count("Giocatori"), 2 * 2 * 25);
        QCOMPARE(fx->count("Gare"), 2 * 2 * 8);
        QCOMPARE(fx->count("Giocatori", "Stagione=2026 AND Camp=1"), 25);
        // That is 18 valid Formazione rows for each season and championship pair, 72 in all.
        QCOMPARE(fx->count("Formazione", "Valid=1"), 2 * 2 * 18);
        // The demo must include some invalid DatiGare rows, while every valid row points at an
        // existing game.
        QVERIFY(fx->count("DatiGare", "Valid=0") > 0);
        QCOMPARE(fx->count("DatiGare", "Valid=1 AND IdGara NOT IN (SELECT IdGara FROM Gare)"), 0);
        // Names are unique, as the registry requires.
        QCOMPARE(fx->scalar("SELECT count(DISTINCT Nome) FROM Anagrafica").toInt(),
                 fx->count("Anagrafica"));
    }

    void refusesAStoreWithPersons()
    {
        fx->addPerson(QStringLiteral("ROSSI"));
        // A non-empty string is the refusal, and the store is left as it was: one person and no
        // Giocatori.
        QVERIFY(!demo::buildClub(small()).isEmpty());
        QCOMPARE(fx->count("Anagrafica"), 1);
        QCOMPARE(fx->count("Giocatori"), 0);
    }

    void sameOptionsSameData()
    {
        QCOMPARE(demo::buildClub(small()), QString());
        const QByteArray first = dump();
        Fixture other; // another folder, another store
        QCOMPARE(demo::buildClub(small()), QString());
        // Equal hashes show that the same options give the same data whatever store or folder the
        // build goes to.
        QCOMPARE(dump(), first);
    }

    // The main window's figures against a count made row by row from the tables.
    void rosterFiguresMatchTheRows()
    {
        QCOMPARE(demo::buildClub(small()), QString());
        Form1 form;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::choose(*form.ComboCamp, form.ComboCamp->itemText(1)));
        // The loop below starts at 1, so row 0 is the header and the other 25 rows are the chosen
        // championship's players.
        QCOMPARE(form.Fgrid->Rows(), 26);
        int checked = 0;
        for (int r = 1; r < form.Fgrid->Rows(); ++r) {
            const int idGio = form.Fgrid->TextMatrix(r, 1).toInt();
            int pres = 0, goals = 0, amm = 0, esp = 0, sa = 0, sf = 0, minutes = 0;
            QSqlQuery q = data::run(QStringLiteral("SELECT Valid,IdGara,Tipo,Min FROM DatiGare "
                                                   "WHERE IdGio=?"),
                                    {idGio});
            while (q.next()) {
                if (q.value(0).toInt() != 1)
                    continue;
                const QVariant added =
                    fx->scalar("SELECT Recupero FROM Gare WHERE IdGara=?", {q.value(1)});
                // A null Recupero also skips the row when no Gare row matches, since the scalar
                // then yields no value.
                if (added.isNull())
                    continue; // no such game
                const QString tipo = q.value(2).toString();
                const int m = q.value(3).toInt();
                if (tipo == "TIT") {
                    ++pres;
                    minutes += 90;
                } else if (tipo == "SF") {
                    ++pres;
                    ++sf;
                    // For an SF row at minute 70 in a game with 3 added minutes: 90 + 3 - 70 = 23
                    // minutes.
                    minutes += 90 + added.toInt() - m;
                } else if (tipo == "SA") {
                    ++sa;
                    minutes += m - 90;
                } else if (tipo == "RETE") {
                    ++goals;
                } else if (tipo == "AMM") {
                    ++amm;
                } else if (tipo == "ESP") {
                    ++esp;
                }
            }
            const QStringList expected{QString::number(pres),   QString::number(goals),
                                       QString::number(amm),    QString::number(esp),
                                       QString::number(sa),     QString::number(sf),
                                       QString::number(minutes)};
            QStringList shown;
            // Grid column 9 is not checked; these seven columns line up with the expected list in
            // order.
            for (int c : {5, 6, 7, 8, 10, 11, 12})
                shown << form.Fgrid->TextMatrix(r, c);
            QCOMPARE(shown, expected);
            checked += pres > 0;
        }
        // Requiring more than 10 players with appearances keeps the comparison from passing on
        // empty figures.
        QVERIFY(checked > 10);
    }
};

VELMORA_TEST(DemoTest)
#include "tst_demo.moc"
