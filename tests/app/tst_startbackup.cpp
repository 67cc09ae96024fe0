#include "app/Velmora.h"
#include "core/Dates.h"
#include "data/Backup.h"
#include "data/Certificates.h"
#include "data/Database.h"
#include "data/Restore.h"
#include "data/Sql.h"
#include "roster/Form1.h"
#include "support/Dump.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QDate today(2031, 3, 15); // not the real one, which the start must not use

QStringList backups()
{
    return QDir(QStringLiteral("Dati/Backup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// An automatic backup from days before today, written with the store as it is now.
void backupFrom(int daysBefore)
{
    QVERIFY(data::openStore(data::storePath()).isEmpty());
    const QDate day = today.addDays(-daysBefore);
    QCOMPARE(data::writeBackup(QStringLiteral("Dati/Backup/") + day.toString(Qt::ISODate),
                               QDateTime(day, QTime(9, 0))),
             QString());
    data::closeStore();
}

// Starts the application as a user does and leaves it as soon as the main window has been
// painted and the backup that waits for that paint has run; returns what the status bar
// said.
QString start(int &status)
{
    QString shown;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *form = qobject_cast<Form1 *>(w); form && form->isVisible()) {
                if (QTest::qWaitForWindowExposed(form))
                    QCoreApplication::processEvents();
                shown = form->statusBar()->currentMessage();
                form->BtnEsci->click();
            }
        }
    });
    status = runVelmora(*qApp);
    return shown;
}

} // namespace

// The daily backup at start: written when due, never in the way of the start.
class StartBackupTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>(false);
        core::setToday(today);
    }
    void cleanup()
    {
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    void writtenWhenDue_data()
    {
        QTest::addColumn<QList<int>>("before"); // days before today of the backups there
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first start") << QList<int>{} << QStringList{"2031-03-15"};
        QTest::newRow("yesterday's is the newest")
            << QList<int>{1} << QStringList{"2031-03-14", "2031-03-15"};
        QTest::newRow("today's there already") << QList<int>{0} << QStringList{"2031-03-15"};
        QTest::newRow("the eleventh removes the oldest")
            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 12}
            << QStringList{"2031-03-06", "2031-03-07", "2031-03-08", "2031-03-09", "2031-03-10",
                           "2031-03-11", "2031-03-12", "2031-03-13", "2031-03-14", "2031-03-15"};
    }
    void writtenWhenDue()
    {
        QFETCH(QList<int>, before);
        QFETCH(QStringList, after);
        for (int days : before)
            backupFrom(days);

        int status = -1;
        QCOMPARE(start(status), QString());
        QCOMPARE(status, 0);
        QCOMPARE(backups(), after);
        QVERIFY(data::checkBackup(QStringLiteral("Dati/Backup/2031-03-15")).error.isEmpty());
    }

    // The season's certificates that have run out or are about to are counted at start.
    void certificatesAreCountedAtStart()
    {
        QVERIFY(data::openStore(data::storePath()).isEmpty());
        fx->addSeason(2030);
        const int camp = fx->addChampionship(QStringLiteral("SERIE D"));
        const QList<QDate> expiries{today.addDays(-1), today.addDays(30), today.addDays(31),
                                    today.addDays(-400)};
        for (int i = 0; i < expiries.size(); ++i) {
            const int person = fx->addPerson(QStringLiteral("GIOCATORE %1").arg(i));
            fx->enrol(person, 2030, camp);
            data::saveCertificateExpiry(person, expiries.at(i));
        }
        data::closeStore();
        int status = -1;
        QCOMPARE(start(status),
                 QStringLiteral("Certificati medici: 2 scaduti, 1 in scadenza entro 30 giorni."));
        QCOMPARE(status, 0);
    }

    // A backup that cannot be written is said once in the status bar; the start goes on.
    void failureIsShownInTheStatusBar()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("Dati")));
        QFile blocker(QStringLiteral("Dati/Backup"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MsgRecorder msgs;

        int status = -1;
        const QString shown = start(status);
        QCOMPARE(status, 0);
        QVERIFY2(shown.startsWith(QStringLiteral("Backup automatico non riuscito: Impossibile "
                                                 "creare la cartella ")),
                 qPrintable(shown));
        QVERIFY(msgs.calls.isEmpty());
        QVERIFY(QFileInfo(QStringLiteral("Dati/Backup")).isFile());
        QVERIFY(QFileInfo(QStringLiteral("Dati/Velmora.mdb")).isFile());
    }

    // A restore cut short by a crash is undone at the next start, which says so in the
    // status bar.
    void restoreCutShortIsUndoneAndSaid()
    {
        VELMORA_FILE_ONLY(); // the swap of the store file and the photo folder
        QVERIFY(data::openStore(data::storePath()).isEmpty());
        fx->addSeason(2030);
        QCOMPARE(data::writeBackup(QStringLiteral("copia"), QDateTime(today, QTime(8, 5))),
                 QString());
        fx->addSeason(2031);
        QCOMPARE(fx->addPerson(QStringLiteral("ROSSI MARIO")), 1);
        writePhoto(1, "foto nuova");
        const QString before = storeDump();
        data::setRestoreStepHook(
            [](data::RestoreStep step) { return step != data::RestoreStep::StoreAside; });
        QVERIFY(!data::restoreBackup(QStringLiteral("copia"), QDateTime(today, QTime(9, 0)))
                     .error.isEmpty());
        data::setRestoreStepHook({});
        data::closeStore();
        QVERIFY(!QFileInfo::exists(data::storePath())); // the crash left no store in place

        int status = -1;
        const QString shown = start(status);
        QCOMPARE(status, 0);
        QVERIFY2(shown.startsWith(QStringLiteral("Il ripristino del backup del 15/03/2031 alle "
                                                 "08:05, interrotto da una chiusura improvvisa, "
                                                 "è stato annullato")),
                 qPrintable(shown));
        QVERIFY(data::openStore(data::storePath()).isEmpty());
        QCOMPARE(storeDump(), before);
        QCOMPARE(photo(1), QByteArray("foto nuova"));
        data::closeStore();
    }
};

VELMORA_TEST(StartBackupTest)
#include "tst_startbackup.moc"
