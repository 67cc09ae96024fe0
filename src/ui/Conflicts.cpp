/*
 * Saves a versioned row and, when another PC changed it first, asks whether to reload, overwrite
 * or cancel, looping until the write succeeds or the user gives up.
 */
#include "ui/Conflicts.h"

#include "ui/Dialogs.h"

namespace ui {

QString conflictText(const data::LastChange &change)
{
    // Without a name, the change is credited to another program.
    QString who = change.who.isEmpty() ? QStringLiteral("Un altro programma") : change.who;
    QString when;
    // An invalid time leaves the "when" part out of the sentence.
    if (change.when.isValid())
        when = QStringLiteral(" il %1 alle %2")
                   .arg(change.when.toString(QStringLiteral("dd/MM/yyyy")),
                        change.when.toString(QStringLiteral("HH:mm")));
    return QStringLiteral("%1 ha modificato questi dati%2, dopo che sono stati aperti qui.\n\n"
                          "Ricarica: mostra la sua modifica; la propria va persa.\n"
                          "Sovrascrivi: salva la propria modifica al posto della sua.\n"
                          "Annulla: torna alla finestra senza salvare.")
        .arg(who, when);
}

// version is changed only on a successful save. On Reload, Cancelled or Failed it keeps the value
// it had.
SaveOutcome saveOrAsk(const data::Versioned &row, qint64 &version,
                      const std::function<void()> &write)
{
    SaveOutcome outcome = SaveOutcome::Failed;
    // guard shows any DbError, and the outcome then stays Failed.
    guard([&] {
        for (qint64 expected = version;;) {
            try {
                // The first try expects the caller's version; after Overwrite, any version is
                // accepted.
                version = data::saveVersioned(row, expected, write);
                outcome = SaveOutcome::Saved;
                return;
            } catch (const data::Conflict &conflict) {
                switch (msgBox(conflictText(conflict.change), ReloadOverwriteCancel | Exclamation,
                               QStringLiteral("Dati modificati da un'altra postazione"))) {
                case Answer::Reload:
                    outcome = SaveOutcome::Reload;
                    return;
                case Answer::Overwrite:
                    // Retries with any version, writing over the other change. If that save raises
                    // another Conflict, the question is asked again.
                    expected = data::anyVersion;
                    break;
                // Cancel and Esc both end up here, as does any answer other than Reload or
                // Overwrite.
                default:
                    outcome = SaveOutcome::Cancelled;
                    return;
                }
            }
        }
    });
    return outcome;
}

} // namespace ui
