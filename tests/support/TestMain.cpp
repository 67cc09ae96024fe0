#include "support/TestMain.h"

#include "support/TestStore.h"

#include <QApplication>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <vector>

namespace testsupport {

namespace {
struct Entry {
    const char *name;
    Factory factory;
};
std::vector<Entry> &entries()
{
    static std::vector<Entry> list;
    return list;
}
} // namespace

bool registerTest(const char *name, Factory factory)
{
    entries().push_back({name, std::move(factory)});
    return true;
}

namespace {
QHash<QString, Child> &children()
{
    static QHash<QString, Child> list;
    return list;
}
} // namespace

bool registerChild(const char *name, Child child)
{
    children().insert(QString::fromLatin1(name), std::move(child));
    return true;
}

} // namespace testsupport

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings the application remembers go to a place of the tests' own.
    QStandardPaths::setTestModeEnabled(true);
    // The settings go to a folder of this process alone: every test clears them, and so do
    // the runs of other folders or of the other engine at the same time.
    QTemporaryDir settings;
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationName(QStringLiteral("Velmora"));

    // A child runs its routine only: it owns no database of the run and drops none.
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0) {
        const testsupport::Child child =
            testsupport::children().value(QString::fromLocal8Bit(argv[2]));
        if (!child)
            return 2;
        return child(QApplication::arguments().mid(3));
    }

    // "tst_x ClassName ..." runs that class only, with the remaining arguments.
    const char *only = nullptr;
    std::vector<char *> args(argv, argv + argc);
    if (argc > 1) {
        for (const auto &e : testsupport::entries()) {
            if (std::strcmp(argv[1], e.name) == 0) {
                only = e.name;
                args.erase(args.begin() + 1);
                break;
            }
        }
    }
    int failures = 0;
    for (const auto &e : testsupport::entries()) {
        if (only && std::strcmp(only, e.name) != 0)
            continue;
        std::unique_ptr<QObject> test = e.factory();
        failures += QTest::qExec(test.get(), int(args.size()), args.data());
    }
    teststore::dropServerDatabase();
    return failures == 0 ? 0 : 1;
}
