#include "app/Start.h"

#include <QEvent>
#include <QList>
#include <QTimer>
#include <QWidget>

namespace app {

namespace {

// Waits for the window's first paint, then runs the work, in the order it was given, from
// the event loop.
class FirstPaint : public QObject {
    Q_OBJECT
public:
    explicit FirstPaint(QWidget &window) : QObject(&window)
    {
        window.installEventFilter(this);
        // A window that is not painted (started minimised, say) holds the work back no
        // longer than this.
        QTimer::singleShot(1000, this, &FirstPaint::run);
    }

    QList<std::function<void()>> work;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the window's children are painted and the whole is on the screen first.
            QMetaObject::invokeMethod(this, &FirstPaint::run, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void run()
    {
        if (m_done)
            return;
        m_done = true;
        parent()->removeEventFilter(this);
        setParent(nullptr); // work given from now on waits for a paint of its own
        deleteLater();
        for (const std::function<void()> &w : std::as_const(work))
            w();
    }

    bool m_done = false;
};

} // namespace

void afterFirstPaint(QWidget &window, std::function<void()> work)
{
    auto *waiting = window.findChild<FirstPaint *>(QString(), Qt::FindDirectChildrenOnly);
    if (!waiting)
        waiting = new FirstPaint(window);
    waiting->work << std::move(work);
}

} // namespace app

#include "FirstPaint.moc"
