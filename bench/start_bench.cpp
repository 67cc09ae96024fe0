// Measures the start on a large club (the process begins and Velmora starts as the user
// starts it, until the main window with the roster is painted for the first time) against
// two floors: a process that shows an empty Qt window, and one that opens the same store,
// fills a table with a simple query's rows and shows it in a main window.
//
//   build/bench/velmora_start_bench [runs]
#include "app/Velmora.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "demo/DemoClub.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Tells the parent when the first window has been painted, then ends the event loop. A
// window is painted when the platform exposes it, which under a window manager comes well
// after show(): the paint is waited for in the event loop, as the user waits for it.
class FirstPaint : public QObject {
public:
    FirstPaint() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            !static_cast<QWidget *>(watched)->isWindow())
            return false;
        qApp->removeEventFilter(this);
        // Queued: the window's children are painted and the whole is flushed first.
        QMetaObject::invokeMethod(
            this,
            [] {
                // The parent's clock stops here.
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            },
            Qt::QueuedConnection);
        return false;
    }
};

int emptyWindow(QApplication &app)
{
    const FirstPaint paint;
    QMainWindow window;
    window.resize(800, 600);
    window.show();
    return app.exec();
}

// What any program that shows a store's rows in a table does: the driver, the file, one
// query, a table widget in a main window.
int storeAndTable(QApplication &app)
{
    const FirstPaint paint;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral("Dati/Velmora.mdb"));
    if (!db.open())
        return 1;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT A.Nome,A.DataNas,G.Ruolo FROM Giocatori G "
                               "JOIN Anagrafica A ON A.IdAna=G.IdAna "
                               "WHERE G.Stagione=(SELECT max(Stagione) FROM Giocatori) "
                               "AND G.Camp=(SELECT min(Camp) FROM Giocatori) ORDER BY A.Nome")))
        return 1;
    QMainWindow window;
    auto *table = new QTableWidget(0, q.record().count());
    window.setCentralWidget(table);
    while (q.next()) {
        const int row = table->rowCount();
        table->insertRow(row);
        for (int c = 0; c < q.record().count(); ++c)
            table->setItem(row, c, new QTableWidgetItem(q.value(c).toString()));
    }
    window.resize(800, 600);
    window.show();
    return app.exec();
}

int velmora(QApplication &app)
{
    const FirstPaint paint;
    return runVelmora(app);
}

struct Child {
    QString mode;
    QString folder;
    std::vector<double> times;
};

// From the process's beginning to its window painted; the process then ends before the
// next one starts.
void startOnce(Child &child, const QProcessEnvironment &environment, bool counted)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setWorkingDirectory(child.folder);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {child.mode});
    if (!p.waitForReadyRead(60000)) {
        std::fprintf(stderr, "%s: no window\n", qPrintable(child.mode));
        std::exit(1);
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s: ended with %d\n", qPrintable(child.mode), p.exitCode());
        std::exit(1);
    }
    if (counted)
        child.times.push_back(ms);
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (first == QLatin1String("--empty"))
        return emptyWindow(app);
    if (first == QLatin1String("--store-table"))
        return storeAndTable(app);
    if (first == QLatin1String("--velmora"))
        return velmora(app);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    if (const QString e = data::openStore(data::storePath()); !e.isEmpty()) {
        std::fprintf(stderr, "store: %s\n", qPrintable(e));
        return 1;
    }
    demo::Options large;
    large.seasons = 20;
    large.championships = 6;
    large.games = 40;
    if (const QString e = demo::buildClub(large); !e.isEmpty()) {
        std::fprintf(stderr, "demo: %s\n", qPrintable(e));
        return 1;
    }
    std::printf("club: %d seasons x %d championships x %d games, DatiGare %d rows\n", large.seasons,
                large.championships, large.games,
                data::scalar(QStringLiteral("SELECT count(*) FROM DatiGare")).toInt());
    data::closeStore();

    // The same window on a store with nothing in it: what the club's size costs the start.
    QTemporaryDir bare;
    // Settings of their own, so that no window place saved by the user's Velmora counts.
    QTemporaryDir config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());

    Child empty{QStringLiteral("--empty"), dir.path(), {}};
    Child floor{QStringLiteral("--store-table"), dir.path(), {}};
    Child start{QStringLiteral("--velmora"), dir.path(), {}};
    Child bareStart{QStringLiteral("--velmora"), bare.path(), {}};
    // Each start is a process of its own; the four take turns, so that a machine that
    // slows down meanwhile weighs on all of them alike. The first turn warms the caches and
    // writes the day's backups.
    for (int i = 0; i <= runs; ++i)
        for (Child *c : {&empty, &floor, &start, &bareStart})
            startOnce(*c, environment, i > 0);

    const double emptyMs = median(empty.times);
    const double floorMs = median(floor.times);
    const double startMs = median(start.times);
    const double bareMs = median(bareStart.times);
    std::printf("empty Qt window: %.1f ms (median of %d process starts)\n", emptyMs, runs);
    std::printf("floor with store and table: %.1f ms (median of %d process starts)\n", floorMs,
                runs);
    std::printf("Velmora on the large club: %.1f ms (median of %d process starts)\n", startMs,
                runs);
    std::printf("Velmora on an empty store: %.1f ms (median of %d process starts)\n", bareMs, runs);
    std::printf("ratio to the empty window: %.2f (target 1.5 or less)\n", startMs / emptyMs);
    std::printf("start / floor with store and table: %.2f (target 1.2 or less)\n",
                startMs / floorMs);
    std::printf("large club / empty store: %.2f\n", startMs / bareMs);
    return 0;
}
