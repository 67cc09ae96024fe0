// The roster's rows with each player's figures, and removing a player from them.
#include "roster/Form1.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "data/Certificates.h"
#include "data/Discipline.h"
#include "data/Roster.h"
#include "data/Sql.h"
#include "roster/PlayerCard.h"
#include "ui/Conflicts.h"
#include "ui/Dialogs.h"
#include "ui/Grid.h"
#include "ui/Texts.h"

#include <QLineEdit>

namespace {
QString standingText(data::Discipline d)
{
    switch (d) {
    case data::Discipline::Warned:
        return QStringLiteral("Diffidato");
    case data::Discipline::Suspended:
        return QStringLiteral("Squalificato");
    case data::Discipline::Clear:
        break;
    }
    return {};
}
} // namespace

// The roster with each player's figures, birth dates read as Italians read them.
// Beside the figures, who is one caution away from a suspension and who sits out the next
// game: computed from the games, never written into the stored suspensions.
void Form1::showRoster(const QList<data::RosterRow> &players)
{
    static const QStringList headers{"IdGio", "Nome", "Nato il", "R.",   "Pres",   "Reti", "Amm",
                                     "Esp.",  "Squ.", "S.av",    "S.fa", "Min.g.", "Diff."};
    QList<QStringList> rows;
    rows.reserve(players.size());
    for (const data::RosterRow &p : players) {
        QString born = data::text(p.born);
        if (!born.isEmpty()) {
            const QDate date = core::parseBirthDate(born);
            if (date.isValid())
                born = core::formatDate(date);
        }
        const data::PlayerFigures &f = p.figures;
        rows.append({QString::number(p.idGio), p.name, born, p.role, QString::number(f.presences),
                     QString::number(f.goals), QString::number(f.cautions),
                     QString::number(f.sendingsOff), data::text(p.suspensions),
                     QString::number(f.substituted), QString::number(f.cameOn),
                     QString::number(f.minutes), standingText(p.standing)});
    }
    Fgrid->FillRows(headers, rows);
    // A certificate expired, or about to: the player's row says so in red or orange.
    const QDate today = core::today();
    for (int r = 0; r < players.size(); ++r) {
        const QDate &certificate = players.at(r).certificate;
        const std::optional<QDate> expiry =
            certificate.isValid() ? std::optional(certificate) : std::nullopt;
        if (const QString why = data::certificateWarning(expiry, today); !why.isEmpty())
            Fgrid->MarkRow(r + 1, why,
                           data::certificateState(expiry, today) == data::CertificateState::Expired
                               ? QColor(Qt::red)
                               : Grid::markSoon);
    }
}

void Form1::removePlayer()
{
    if (Fgrid->Rows() == 1) {
        ui::msgBox(ui::texts::noPlayers, ui::Information, ui::texts::noticeTitle);
        return;
    }
    // The player on the card, whose row is the highlighted one; none before the user picks.
    const int row = card->TxtId->text().isEmpty() ? 0 : card->rowOf(card->TxtId->text());
    if (row == 0) {
        ui::msgBox(ui::texts::choosePlayerFirst, ui::Information, ui::texts::noticeTitle);
        return;
    }
    const QString name = Fgrid->TextMatrix(row, 2);
    if (ui::msgBox(QStringLiteral("Eliminazione Giocatore ") + name + QStringLiteral(" ?"),
                   ui::YesNo | ui::Question | ui::DefaultSecond,
                   QStringLiteral("CONFERMI")) != ui::Answer::Yes)
        return;
    const int id = core::wholeNumber(Fgrid->TextMatrix(row, 1));

    // Over the card as loaded: another PC's change since is asked about first.
    data::RemoveResult result = data::RemoveResult::NotFound;
    switch (card->writeOverCard([&] { result = data::removeEnrolment(id); })) {
    case ui::SaveOutcome::Saved:
        break;
    case ui::SaveOutcome::Reload:
    case ui::SaveOutcome::Cancelled:
    case ui::SaveOutcome::Failed:
        return; // roster and card stay as they were, or the card shows the other change
    }
    const QString refused = QStringLiteral("Impossibile procedere");
    switch (result) {
    case data::RemoveResult::InFormation:
        ui::msgBox(QStringLiteral("Il Giocatore è presente nella Formazione"), ui::Information,
                   refused);
        break;
    case data::RemoveResult::InGames:
        ui::msgBox(QStringLiteral("Il Giocatore è presente nelle GARE"), ui::Information, refused);
        break;
    case data::RemoveResult::NotFound:
        ui::msgBox(ui::texts::duringTheDeletion, ui::OkOnly, ui::texts::errorTitle);
        break;
    case data::RemoveResult::Removed:
        refreshRoster();
        break;
    }
}
