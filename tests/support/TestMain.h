#pragma once

#include <QObject>

#include <QStringList>

#include <functional>
#include <memory>

namespace testsupport {

using Factory = std::function<std::unique_ptr<QObject>()>;
bool registerTest(const char *name, Factory factory);

// A routine that the test executable runs in place of its tests when started as
// "tst_folder --child NAME args...": a test starts several of its own processes, as several
// PCs would be, each with its one connection. Returns the exit status.
using Child = std::function<int(const QStringList &args)>;
bool registerChild(const char *name, Child child);

} // namespace testsupport

// Registers a QtTest class with the folder's test executable. Run one class with
// "tst_folder ClassName [test functions...]".
#define VELMORA_TEST(Class)                                                                        \
    static const bool Class##Registered =                                                          \
        testsupport::registerTest(#Class, [] { return std::make_unique<Class>(); });
