#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

class QAction;
class QDialog;
class QLabel;
class QListWidget;
class QWidget;

namespace ui {

namespace texts {
inline const QString newerDataWaiting =
    QStringLiteral("Sono disponibili dati più recenti: saranno mostrati dopo il salvataggio.");
} // namespace texts

// Keeps a window showing what other PCs save to a server store. When one of the tables it
// shows changes, the window reloads, keeping the user's place. While it holds changes of its
// own that are not saved, or while a box or another window stands in front of it, it is not
// reloaded under the user: its status says that newer data is waiting, and it reloads once
// the changes are saved or dropped. "Aggiorna" (F5) reloads on request. On a file, or
// without a listener, nothing of this exists.
class LiveReload : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const QSet<QString> &tables)> reload;
        std::function<bool()> unsaved;        // empty: the window holds nothing of its own
        std::function<bool()> leaveOnRequest; // before F5 reloads; false keeps things as they are
    };
    LiveReload(QWidget &window, const QSet<QString> &tables, Hooks hooks);
    // A list, which holds nothing unsaved.
    LiveReload(QWidget &window, const QSet<QString> &tables,
               std::function<void(const QSet<QString> &tables)> reload)
        : LiveReload(window, tables, Hooks{std::move(reload), {}, {}})
    {
    }

    // An editor of one row is never reloaded under the user, who is changing that very row
    // (its save checks for others' changes): once the row as stored differs from what it
    // read when this was made, its status, at the bottom, says that newer data is there.
    static void forEditor(QDialog &editor, const QSet<QString> &tables,
                          std::function<QString()> stored);

    // The request (an action of the window, objectName "actAggiorna", F5) and the status label
    // ("LblDatiRecenti", hidden while nothing waits); both null where nothing is followed.
    QAction *request() const { return m_request; }
    QLabel *status() const { return m_status; }

private:
    void changed(const QSet<QString> &tables);
    void reloadWhenFree();
    void requested();
    void reload(QSet<QString> tables);

    QWidget &m_window;
    QSet<QString> m_tables;
    Hooks m_hooks;
    QSet<QString> m_waiting; // changed tables not shown yet
    QTimer m_again;
    QAction *m_request = nullptr;
    QLabel *m_status = nullptr;
    std::function<QString()> m_stored; // an editor's row as stored
    QString m_loaded;                  // the same when the editor read it
};

// Refills the list and puts the current entry back on the one with the same text, while
// there is one.
void keepCurrentEntry(QListWidget &list, const std::function<void()> &refill);

} // namespace ui
