#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

// A folder of the test's made into a disk of its own (a small one, or one that takes no
// writes) for as long as the object lives. Mounting needs root; tests say so when not.
class TestMount {
public:
    static bool possible() { return geteuid() == 0; }

    // A small empty disk at path.
    static TestMount small(const QString &path, const QString &size)
    {
        const QString at = QDir::current().absoluteFilePath(path);
        return TestMount(at, {{"-t", "tmpfs", "-o", "size=" + size, "tmpfs", at}});
    }
    // path as it is, but taking no writes, root's included.
    static TestMount readOnly(const QString &path)
    {
        const QString at = QDir::current().absoluteFilePath(path);
        return TestMount(at, {{"--bind", at, at}, {"-o", "remount,bind,ro", at}});
    }

    TestMount(TestMount &&other) noexcept
        : m_path(other.m_path), m_mounts(other.m_mounts), m_ok(other.m_ok)
    {
        other.m_mounts = 0;
    }
    ~TestMount()
    {
        for (; m_mounts > 0; --m_mounts)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
    }
    bool ok() const { return m_ok; }

private:
    TestMount(const QString &path, const QList<QStringList> &steps) : m_path(path)
    {
        for (const QStringList &args : steps) {
            if (QProcess::execute(QStringLiteral("mount"), args) != 0)
                return;
            if (!args.contains(QStringLiteral("remount,bind,ro")))
                ++m_mounts;
        }
        m_ok = true;
    }
    QString m_path;
    int m_mounts = 0;
    bool m_ok = false;
};
