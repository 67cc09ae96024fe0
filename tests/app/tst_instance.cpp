#include "app/Velmora.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "roster/Form1.h"
#include "support/Fixture.h"
#include "support/Mounts.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

// One copy of the application per data folder.
class InstanceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

    // Starts the application and leaves it by "&ESCI" as soon as its window is up; title
    // and seasons are what the window showed.
    static int startAndLeave(bool &started, QString *title = nullptr,
                             QStringList *seasons = nullptr)
    {
        started = false;
        QObject call; // a start that ends before the event loop drops the pending leave
        QTimer::singleShot(0, &call, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<Form1 *>(w)) {
                    started = true;
                    if (title)
                        *title = form->windowTitle();
                    for (int i = 0; seasons && i < form->ComboStag->count(); ++i)
                        *seasons << form->ComboStag->itemText(i);
                    form->BtnEsci->click();
                }
        });
        return runVelmora(*qApp);
    }

    // The lock file as this program writes it.
    static QByteArray ownLockContent()
    {
        QDir().mkpath(QStringLiteral("Dati"));
        QLockFile ours(QStringLiteral("Dati/Velmora.lock"));
        if (!ours.tryLock())
            return {};
        QFile f(QStringLiteral("Dati/Velmora.lock"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Our own lock's content, with another computer's name in it.
    static void lockOfAnotherComputer(const QDateTime &since)
    {
        QDir().mkpath(QStringLiteral("Dati"));
        const QByteArray content = ownLockContent();
        QList<QByteArray> lines = content.split('\n');
        QVERIFY(lines.size() > 3);
        lines[2] = "PC-SEGRETERIA";
        if (lines.size() > 4)
            lines[3] = "0123456789abcdef0123456789abcdef"; // that computer's own id
        QFile other(QStringLiteral("Dati/Velmora.lock"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(lines.join('\n'));
        QVERIFY(other.flush());
        QVERIFY(other.setFileTime(since, QFileDevice::FileModificationTime));
    }

private slots:
    void init() { fx = std::make_unique<Fixture>(false); }
    void cleanup()
    {
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    // Another copy holds the folder: the second start says so and touches nothing.
    void secondStartOnTheSameFolderEnds()
    {
        QDir().mkpath(QStringLiteral("Dati"));
        QLockFile other(QStringLiteral("Dati/Velmora.lock"));
        QVERIFY(other.tryLock());
        MsgRecorder rec;
        bool started = false;
        QCOMPARE(startAndLeave(started), 1);
        QVERIFY(!started);
        QCOMPARE(rec.calls.size(), 1);
        QVERIFY2(
            rec.last().text.startsWith(QStringLiteral("Velmora è già aperto su questa cartella")),
            qPrintable(rec.last().text));
        QVERIFY(rec.last().text.contains(
            QDir::toNativeSeparators(QDir::current().absoluteFilePath("Dati"))));
        QVERIFY(!QFile::exists(QStringLiteral("Dati/Velmora.mdb")));

        // Once the other copy has closed, the folder is free again, and free after us.
        other.unlock();
        rec.clear();
        QCOMPARE(startAndLeave(started), 0);
        QVERIFY(started);
        QVERIFY(rec.calls.isEmpty());
        QVERIFY(other.tryLock());
    }

    // A copy that crashed leaves its lock behind; the next start takes it over.
    void lockOfACrashedRunIsTakenOver()
    {
        QProcess gone;
        gone.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        QDir().mkpath(QStringLiteral("Dati"));
        // The lock as a run leaves it, but naming a process that no longer exists.
        QByteArray content = ownLockContent();
        QVERIFY(!content.isEmpty());
        content = QByteArray::number(pid) + content.mid(content.indexOf('\n'));
        QFile stale(QStringLiteral("Dati/Velmora.lock"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(content);
        stale.close();
        MsgRecorder rec;
        bool started = false;
        QCOMPARE(startAndLeave(started), 0);
        QVERIFY(started);
        QVERIFY(rec.calls.isEmpty());
    }

    // A lock left by Velmora on another computer (the folder on a USB stick): the user is
    // told which computer and since when, and decides; No, the default, ends the start.
    void lockOfAnotherComputerIsTheUsersCall_data()
    {
        QTest::addColumn<bool>("takeOver");
        QTest::newRow("continue") << true;
        QTest::newRow("do not") << false;
    }
    void lockOfAnotherComputerIsTheUsersCall()
    {
        QFETCH(bool, takeOver);
        lockOfAnotherComputer(QDateTime(QDate(2026, 12, 10), QTime(18, 30)));
        MsgRecorder rec;
        rec.answers << (takeOver ? ui::Answer::Yes : ui::Answer::No);
        bool started = false;
        QCOMPARE(startAndLeave(started), takeOver ? 0 : 1);
        QCOMPARE(started, takeOver);
        QCOMPARE(rec.calls.size(), 1);
        QCOMPARE(rec.last().text,
                 QStringLiteral("Velmora risulta aperto sul computer PC-SEGRETERIA dal "
                                "10/12/2026 alle 18:30: se non è più aperto, continuare?"));
        QCOMPARE(rec.last().buttons, ui::Buttons::YesNo);
        QVERIFY(rec.last().defaultSecond);
        QCOMPARE(QFile::exists(QStringLiteral("Dati/Velmora.mdb")), takeOver);
        // Taken over, the lock was ours and went with us; refused, it stays that computer's.
        QCOMPARE(QFile::exists(QStringLiteral("Dati/Velmora.lock")), !takeOver);
    }

    // A folder that takes no writes is told as such, never as a copy already open; a store
    // that is there opens for reading.
    void folderThatTakesNoWrites_data()
    {
        QTest::addColumn<QString>("folder"); // the one that takes no writes
        QTest::addColumn<bool>("store");
        QTest::addColumn<QString>("said");
        QTest::newRow("data folder with the store")
            << "Dati" << true
            << "La cartella dei dati non consente la scrittura:\n%1/Dati\n\n"
               "I dati vengono aperti in sola lettura.";
        QTest::newRow("data folder without a store")
            << "Dati" << false
            << "La cartella dei dati non consente la scrittura:\n%1/Dati\n\n"
               "Impossibile creare il database.";
        QTest::newRow("working folder") << "." << false
                                        << "Impossibile creare la cartella dei dati:\n%1/Dati\n\n"
                                           "La cartella %1 non consente la scrittura.";
    }
    void folderThatTakesNoWrites()
    {
        QFETCH(QString, folder);
        QFETCH(bool, store);
        QFETCH(QString, said);
        if (!TestMount::possible())
            QSKIP("a folder that takes no writes even from root needs root to be mounted");
        if (folder == QStringLiteral("Dati"))
            QVERIFY(QDir().mkpath(folder));
        if (store) {
            QCOMPARE(data::openStore(data::storePath()), QString());
            data::run(QStringLiteral("INSERT INTO Stagioni (Nome) VALUES (2024)"));
            data::closeStore();
        }
        const QString here = QDir::currentPath();
        const TestMount readOnly = TestMount::readOnly(folder);
        QVERIFY(readOnly.ok());
        QDir::setCurrent(here); // into the folder as mounted
        struct Leave {
            QString here;
            ~Leave() { QDir::setCurrent(QDir::tempPath()); }
        } leave{here};

        MsgRecorder rec;
        bool started = false;
        QString title;
        QStringList seasons;
        QCOMPARE(startAndLeave(started, &title, &seasons), store ? 0 : 1);
        QCOMPARE(rec.texts(), QStringList{said.arg(QDir::toNativeSeparators(here))});
        QCOMPARE(started, store);
        if (store) {
            QVERIFY2(title.endsWith(QStringLiteral(" - sola lettura")), qPrintable(title));
            QCOMPARE(seasons, QStringList{"2024-25"});
        }
    }
};

VELMORA_TEST(InstanceTest)
#include "tst_instance.moc"
