/*
 * Follows the current ChangeListener's changed signal for the tables a window shows. For a list,
 * changed tables collect in m_waiting. reloadWhenFree then passes them to the reload hook, or,
 * while the window has unsaved changes or another modal widget stands in front, retries every 300
 * ms through m_again. For an editor made by forEditor, a change only compares the row as stored
 * with the text read at creation and shows the status label when they differ.
 */
#include "ui/LiveReload.h"

#include "data/ChangeListener.h"
#include "data/Sql.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QWidget>

namespace ui {

namespace {
// How soon a window that had to wait looks again whether it is free.
constexpr int againMs = 300;
} // namespace

LiveReload::LiveReload(QWidget &window, const QSet<QString> &tables, Hooks hooks)
    : QObject(&window), m_window(window), m_tables(tables), m_hooks(std::move(hooks))
{
    data::ChangeListener *listener = data::ChangeListener::current();
    // Without a listener nothing is built: m_status and m_request stay null.
    if (!listener)
        return;
    connect(listener, &data::ChangeListener::changed, this, &LiveReload::changed);
    m_again.setInterval(againMs);
    connect(&m_again, &QTimer::timeout, this, &LiveReload::reloadWhenFree);

    m_status = new QLabel(texts::newerDataWaiting);
    m_status->setObjectName(QStringLiteral("LblDatiRecenti"));
    m_status->setWordWrap(true);
    m_status->hide();
    if (!m_hooks.reload)
        return; // an editor: nothing to reload
    m_request = new QAction(QStringLiteral("Aggior&na"), &window);
    m_request->setObjectName(QStringLiteral("actAggiorna"));
    m_request->setShortcut(QKeySequence(Qt::Key_F5));
    m_request->setShortcutContext(Qt::WindowShortcut);
    window.addAction(m_request);
    connect(m_request, &QAction::triggered, this, &LiveReload::requested);
}

void LiveReload::forEditor(QDialog &editor, const QSet<QString> &tables,
                           std::function<QString()> stored)
{
    if (!data::ChangeListener::current())
        return;
    auto *live = new LiveReload(editor, tables, Hooks{});
    live->m_stored = std::move(stored);
    // A failed read is shown by guard in an error box, and m_loaded then stays empty.
    ui::guard([&] { live->m_loaded = live->m_stored(); });
    // The editor must already have a layout, since its layout() is used without a check.
    editor.layout()->addWidget(live->m_status);
}

void LiveReload::changed(const QSet<QString> &tables)
{
    if (!tables.intersects(m_tables))
        return;
    if (m_stored) {
        QString now;
        // A store that cannot be read now is told by the editor's own next action.
        try {
            now = m_stored();
        } catch (const data::DbError &) {
            return;
        }
        if (now != m_loaded)
            m_status->show();
        return;
    }
    // Only tables that are both changed and followed are added, so repeated notices merge into one
    // pending set.
    m_waiting |= tables & m_tables;
    reloadWhenFree();
}

void LiveReload::reloadWhenFree()
{
    if (m_waiting.isEmpty()) {
        m_again.stop();
        return;
    }
    const bool unsaved = m_hooks.unsaved && m_hooks.unsaved();
    // The status shows only while unsaved changes hold the reload back, not while a modal widget
    // does.
    m_status->setVisible(unsaved);
    // A question in front of the window is about what it shows now.
    const QWidget *front = QApplication::activeModalWidget();
    // A modal widget that is this window itself does not block the reload.
    if (unsaved || (front && front != &m_window)) {
        m_again.start();
        return;
    }
    reload(m_waiting);
}

void LiveReload::requested()
{
    if (m_hooks.leaveOnRequest && !m_hooks.leaveOnRequest())
        return;
    // F5 reloads every followed table, not only the ones waiting.
    reload(m_tables);
}

void LiveReload::reload(QSet<QString> tables)
{
    // Pending tables and the timer are cleared before the hook runs, so a change that arrives
    // during the reload starts a new wait.
    m_waiting.clear();
    m_again.stop();
    m_status->hide();
    m_hooks.reload(tables);
}

void keepCurrentEntry(QListWidget &list, const std::function<void()> &refill)
{
    const QListWidgetItem *item = list.currentItem();
    // Only a selected current item counts. An empty text is never looked for again, and the first
    // exact match becomes current.
    const QString current = item && item->isSelected() ? item->text() : QString();
    refill();
    const QList<QListWidgetItem *> found = list.findItems(current, Qt::MatchExactly);
    if (!current.isEmpty() && !found.isEmpty())
        list.setCurrentItem(found.first());
}

} // namespace ui
