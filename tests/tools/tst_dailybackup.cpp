#include "ToolRun.h"
#include "data/Backup.h"
#include "data/Database.h"
#include "data/Restore.h"
#include "data/ServerStore.h"
#include "data/Sql.h"
#include "roster/ArchiveMenu.h"
#include "roster/Form1.h"
#include "support/Fixture.h"
#include "support/OtherProgram.h"
#include "support/TestMain.h"
#include "support/TestStore.h"
#include "ui/FileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

// The server store's daily backup, taken by one PC a day, and its restore, kept to the
// secretary's logins.
namespace {

const QDate day(2026, 12, 10);

QDateTime morningOf(const QDate &d)
{
    return QDateTime(d, QTime(8, 30));
}

Ran serverTool(const QStringList &arguments)
{
    return runTool(QStringLiteral(VELMORA_SERVER), arguments, 120000);
}

QString url()
{
    const data::StoreAddress a = teststore::serverAddress();
    return QStringLiteral("postgresql:///%1?host=%2&port=%3&user=%4")
        .arg(a.database, a.host)
        .arg(a.port)
        .arg(a.user);
}

// Logins are the server's: named after this process and this test, and dropped at the end.
QString login(const QString &role)
{
    return QStringLiteral("backup_%1_%2").arg(role).arg(QCoreApplication::applicationPid());
}

data::StoreAddress as(const QString &role)
{
    data::StoreAddress a = teststore::serverAddress();
    a.user = login(role);
    return a;
}

QString dayFolder(const QString &workingFolder, const QDate &d)
{
    return QDir(workingFolder).filePath(QStringLiteral("Dati/Backup/") + d.toString(Qt::ISODate));
}

// The persons in the backup's store.
int personsIn(const QString &folder)
{
    int n = -1;
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "backup-read");
        file.setDatabaseName(data::backupStorePath(folder));
        QSqlQuery q(file);
        if (file.open() && q.exec(QStringLiteral("SELECT count(*) FROM Anagrafica")) && q.next())
            n = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("backup-read"));
    return n;
}

// One PC starting on a day, in its working folder: prints "written" when it put the day's
// backup into its Dati/Backup, "skipped" when not.
int pcStart(const QStringList &args)
{
    if (const QString e = data::open(data::parseStoreAddress(args.value(0))).reason; !e.isEmpty()) {
        std::fprintf(stderr, "open: %s\n", qPrintable(e));
        return 1;
    }
    const QDate d = QDate::fromString(args.value(1), Qt::ISODate);
    const bool had = QFileInfo::exists(dayFolder(QDir::currentPath(), d));
    if (const QString e = data::dailyBackup(morningOf(d)); !e.isEmpty()) {
        std::fprintf(stderr, "backup: %s\n", qPrintable(e));
        return 1;
    }
    data::closeStore();
    const bool has = QFileInfo::exists(dayFolder(QDir::currentPath(), d));
    std::printf(!had && has ? "written\n" : "skipped\n");
    return 0;
}
const bool pcStartRegistered = testsupport::registerChild("pc-start", pcStart);

// Answers the folder dialogs from a script and keeps every call.
struct FolderAnswers {
    QList<ui::FileCall> calls;
    QStringList answers;
    FolderAnswers()
    {
        ui::setFileHandler([this](const ui::FileCall &call) {
            calls << call;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~FolderAnswers() { ui::setFileHandler({}); }
};

} // namespace

class DailyBackupTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

    int rows(const QString &where = QStringLiteral("true"))
    {
        return data::scalar(QStringLiteral("SELECT count(*) FROM BackupGiornalieri WHERE ") + where)
            .toInt();
    }

    // PCs started at once (each in a folder of its own) on d; returns what each said.
    QStringList startPcs(const QList<QTemporaryDir *> &pcs, const QDate &d)
    {
        QList<QProcess *> processes;
        for (QTemporaryDir *pc : pcs) {
            auto *p = new QProcess(this);
            p->setWorkingDirectory(pc->path());
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--child"), QStringLiteral("pc-start"),
                      data::openAddress().text(), d.toString(Qt::ISODate)});
            processes << p;
        }
        QStringList said;
        for (QProcess *p : processes) {
            p->waitForFinished(120000);
            said << (p->exitCode() == 0 ? QString::fromUtf8(p->readAllStandardOutput()).trimmed()
                                        : QString::fromUtf8(p->readAllStandardError()));
        }
        qDeleteAll(processes);
        return said;
    }

private slots:
    void initTestCase()
    {
        VELMORA_SERVER_ONLY("one PC a day backs a server up: runs on the server run only");
        teststore::emptyServerDatabase();
        QCOMPARE(serverTool({QStringLiteral("setup"), url()}).code, 0);
        for (const QString role : {"segreteria", "allenatore", "medico"})
            QCOMPARE(serverTool({QStringLiteral("add-user"), login(role), role, url()}).code, 0);
    }

    void cleanupTestCase()
    {
        if (!teststore::onServer())
            return;
        data::closeStore();
        teststore::emptyServerDatabase();
        QCOMPARE(data::open(teststore::serverAddress()).reason, QString());
        for (const QString role : {"segreteria", "allenatore", "medico"})
            data::runPlain(QStringLiteral("DROP ROLE IF EXISTS %1").arg(login(role)));
        data::closeStore();
    }

    void init()
    {
        fx = std::make_unique<Fixture>();
        fx->addSeason(2026);
        const int camp = fx->addChampionship(QStringLiteral("ALLIEVI"));
        for (const char *name : {"ROSSI MARIO", "VERDI LUCA", "BIANCHI ANDREA"})
            fx->enrol(fx->addPerson(QString::fromLatin1(name)), 2026, camp);
        fx->sql(QStringLiteral("UPDATE Giocatori SET Infortuni='Menisco'"));
    }
    void cleanup()
    {
        QVERIFY(fx->noWindowsLeft());
        data::closeStore();
        fx.reset();
    }

    // Two PCs starting together: one writes the day's backup of the whole club, the other
    // none. The next day the other comes first and writes it; the first then does not.
    void oneBackupADayAmongThePcs()
    {
        QTemporaryDir first, second;
        const QStringList said = startPcs({&first, &second}, day);
        QVERIFY2(said.count(QStringLiteral("written")) == 1 &&
                     said.count(QStringLiteral("skipped")) == 1,
                 qPrintable(said.join(QStringLiteral(" | "))));
        QTemporaryDir *writer = said.first() == QLatin1String("written") ? &first : &second;
        QTemporaryDir *other = writer == &first ? &second : &first;
        const QString folder = dayFolder(writer->path(), day);
        QCOMPARE(data::checkBackup(folder).error, QString());
        QCOMPARE(personsIn(folder), 3);
        QVERIFY(!QFileInfo::exists(dayFolder(other->path(), day)));
        QCOMPARE(rows(QStringLiteral("Giorno='2026-12-10' AND Postazione LIKE 'Velmora %'")), 1);

        QCOMPARE(startPcs({other}, day.addDays(1)), QStringList{QStringLiteral("written")});
        QCOMPARE(startPcs({writer}, day.addDays(1)), QStringList{QStringLiteral("skipped")});
        QCOMPARE(startPcs({writer, other}, day), QStringList({"skipped", "skipped"}));
        QCOMPARE(rows(), 2);
    }

    // A PC at work on the day's backup holds its lock: a PC starting meanwhile leaves the day
    // to it, quietly. Had that one been switched off half-way, the next start writes it.
    void aPcAtWorkOnItIsLeftAlone()
    {
        {
            OtherPc other(QStringLiteral("Velmora pc-segreteria"), data::Exclusive::DailyBackup);
            QVERIFY(other.holds());
            QCOMPARE(data::dailyBackup(morningOf(day)), QString());
            QVERIFY(!QFileInfo::exists(dayFolder(fx->dir(), day)));
            QCOMPARE(rows(), 0);
        }
        QCOMPARE(data::dailyBackup(morningOf(day)), QString());
        QCOMPARE(data::checkBackup(dayFolder(fx->dir(), day)).error, QString());
        QCOMPARE(rows(QStringLiteral("Giorno='2026-12-10'")), 1);
    }

    void backupFollowsTheRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("writes");
        QTest::newRow("segreteria") << "segreteria" << true;
        QTest::newRow("medico") << "medico" << true;
        QTest::newRow("allenatore") << "allenatore" << false;
    }

    // A coach may not read the medical notes, so a backup of his would lack them: his PC
    // skips without a word and leaves the day to a PC that may, which then writes it.
    void backupFollowsTheRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, writes);
        data::closeStore();
        QCOMPARE(serverTool({QStringLiteral("setup"), url()}).code, 0);
        QCOMPARE(data::open(as(role)).reason, QString());
        QCOMPARE(data::dailyBackup(morningOf(day)), QString());
        QCOMPARE(QFileInfo::exists(dayFolder(fx->dir(), day)), writes);
        data::closeStore();
        QCOMPARE(data::open(teststore::serverAddress()).reason, QString());
        QCOMPARE(rows(), int(writes));
        if (writes)
            QCOMPARE(personsIn(dayFolder(fx->dir(), day)), 3);
    }

    void restoreFollowsTheRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("restores");
        QTest::newRow("segreteria") << "segreteria" << true;
        QTest::newRow("allenatore") << "allenatore" << false;
        QTest::newRow("medico") << "medico" << false;
    }

    // Only the secretary's login replaces the club with a backup: the others find the entry
    // closed, with a tip that says why, and the data layer refuses them as well.
    void restoreFollowsTheRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, restores);
        const QString backup = QDir(fx->dir()).filePath(QStringLiteral("copia"));
        QCOMPARE(data::writeBackup(backup, morningOf(day)), QString());
        fx->addPerson(QStringLiteral("NERI PAOLO"));
        data::closeStore();
        QCOMPARE(serverTool({QStringLiteral("setup"), url()}).code, 0);
        QCOMPARE(data::open(as(role)).reason, QString());
        const auto persons = [] {
            return data::scalar(QStringLiteral("SELECT count(*) FROM Anagrafica")).toInt();
        };
        MsgRecorder msg;
        FolderAnswers folders;
        {
            Form1 form;
            QCOMPARE(form.archive->mnuRipristina->isEnabled(), restores);
            QCOMPARE(form.archive->mnuRipristina->toolTip().contains(
                         QStringLiteral("il ripristino è riservato alla segreteria")),
                     !restores);
            QCOMPARE(form.archive->mnuArchivio->toolTipsVisible(), !restores);
            msg.answers << ui::Answer::Yes;
            folders.answers << backup;
            form.archive->mnuRipristina->trigger();
            QCOMPARE(folders.calls.size(), int(restores));
            QCOMPARE(persons(), restores ? 3 : 4);
            form.close();
        }
        if (!restores) {
            QCOMPARE(msg.texts(), QStringList());
            const data::Restored refused = data::restoreBackup(backup, morningOf(day));
            QVERIFY2(refused.error.contains(QStringLiteral("riservato alla segreteria")),
                     qPrintable(refused.error));
            QVERIFY(refused.unchanged);
            QCOMPARE(persons(), 4);
        }
    }
};

VELMORA_TEST(DailyBackupTest)
#include "tst_dailybackup.moc"
