/*
 * Runs one trial client: it opens the store, reads the trial club for the season and championship,
 * and plays the given number of games in order. Each play inserts the game built by draftOf,
 * sometimes frees one of its events, then edits one shared target by loading its version, pausing,
 * and saving over that version with saveVersioned. Each outcome is printed as one stdout line in
 * the form readReport parses, with failure reasons on stderr. The generator is seeded per process,
 * so pauses and removals differ between clients.
 */
#include "Client.h"

#include "Trial.h"
#include "data/Database.h"
#include "data/Games.h"
#include "data/Persons.h"
#include "data/Roster.h"
#include "data/Versions.h"

#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <functional>

namespace load {

namespace {

void say(std::FILE *to, const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), to);
    std::fflush(to);
}

class Client {
public:
    // The targets and removable events are derived once from the club, the same way the checker
    // derives them.
    Client(const Club &club, int client)
        : m_club(club), m_client(client), m_targets(editTargets(club)),
          m_removable(removableOf(club, client)), m_random(QRandomGenerator::securelySeeded())
    {
    }

    void play(int game)
    {
        // bounded(longest + 1) gives 0 to longest ms inclusive, so the clients' saves overlap
        // differently on each run.
        pause(10);
        int id = 0;
        try {
            id = data::insertGame(draftOf(m_club, m_client, game));
            say(stdout, QStringLiteral("game %1 %2").arg(id).arg(game));
        } catch (const data::DbError &e) {
            say(stdout, QStringLiteral("game-failed %1").arg(game));
            say(stderr, e.text());
            return;
        }
        // Freed rows are what the next saves race for.
        if (const int pick = int(m_random.bounded(3)); pick < m_removable.size()) {
            pause(5);
            remove(id, m_removable.at(pick));
        }
        // The target is (game + client) mod the target count, e.g. with 4 targets client 1's game
        // 2 edits target 3, so different clients hit the same row in different games.
        edit(m_targets.at((game + m_client) % m_targets.size()),
             QStringLiteral("c%1-%2").arg(m_client).arg(game));
    }

private:
    void pause(int longest) { QThread::msleep(m_random.bounded(longest + 1)); }

    // A minute of 0 means none and is passed as nullopt; a false result and a DbError both end in
    // a "remove-failed" line.
    void remove(int id, const Removal &r)
    {
        const QString what =
            QStringLiteral("%1 %2 %3 %4").arg(id).arg(r.tipo).arg(r.idGio).arg(r.minute);
        try {
            const std::optional<int> minute =
                r.minute ? std::optional<int>(r.minute) : std::nullopt;
            if (data::freeGameEvent(id, r.idGio, r.tipo, minute)) {
                say(stdout, QStringLiteral("removed ") + what);
                return;
            }
            say(stderr, QStringLiteral("Evento non trovato: ") + what);
        } catch (const data::DbError &e) {
            say(stderr, e.text());
        }
        say(stdout, QStringLiteral("remove-failed ") + what);
    }

    // As a window does it: the version with the values, a pause while the user types, then
    // the save over that version.
    void edit(const EditTarget &t, const QString &token)
    {
        // Every outcome line repeats table, key and token, which readReport takes from fields 1 to
        // 3.
        const QString what = QStringLiteral("%1 %2 %3").arg(t.table).arg(t.key).arg(token);
        try {
            qint64 version = 0;
            QVariant seen;
            std::function<void()> write;
            if (t.table == QLatin1String("Anagrafica")) {
                std::optional<data::Person> p;
                if (const auto name = data::personName(int(t.key)))
                    p = data::findPerson(*name);
                if (!p)
                    throw data::DbError(QStringLiteral("Persona %1 non trovata").arg(t.key));
                version = p->version;
                seen = p->document;
                p->document = token;
                // The lambda holds its own copy of the changed values; saveVersioned is given it
                // with the loaded version, and a Conflict from it is reported below as refused.
                write = [p] {
                    if (!data::updatePerson(*p))
                        throw data::DbError(QStringLiteral("Persona non scritta"));
                };
            } else {
                std::optional<data::SeasonData> card = data::seasonData(int(t.key));
                if (!card)
                    throw data::DbError(QStringLiteral("Scheda %1 non trovata").arg(t.key));
                version = card->version;
                seen = card->previousClub;
                card->previousClub = token;
                write = [card, key = int(t.key)] {
                    if (!data::saveSeasonData(key, *card))
                        throw data::DbError(QStringLiteral("Scheda non scritta"));
                };
            }
            // The pause between load and save is the window in which another client may save the
            // same row first.
            pause(20);
            data::saveVersioned({t.table, t.key}, version, write);
            const QString loaded = data::text(seen);
            // An empty loaded value is printed as "-", the form checkEdits compares against.
            say(stdout, QStringLiteral("edit %1 %2").arg(what, loaded.isEmpty() ? "-" : loaded));
        } catch (const data::Conflict &) {
            say(stdout, QStringLiteral("refused ") + what);
        } catch (const data::DbError &e) {
            say(stderr, e.text());
            say(stdout, QStringLiteral("edit-failed ") + what);
        }
    }

    Club m_club;
    int m_client;
    QList<EditTarget> m_targets;
    QList<Removal> m_removable;
    QRandomGenerator m_random;
};

} // namespace

int runClient(const QString &url, int client, int season, int camp, int games)
{
    const data::Opening opened = data::open(data::parseStoreAddress(url));
    if (!opened.reason.isEmpty()) {
        say(stderr, opened.reason);
        return 1;
    }
    Club club;
    try {
        club = readClub(season, camp);
    } catch (const data::DbError &e) {
        say(stderr, e.text());
        return 1;
    }
    // players is the trial's player count; fewer cards means this season was not made by makeClub.
    if (club.cards.size() < players) {
        say(stderr,
            QStringLiteral("I giocatori della prova non ci sono (stagione %1).").arg(season));
        return 1;
    }
    Client c(club, client);
    for (int game = 0; game < games; ++game)
        c.play(game);
    // The store is closed only after all games were played.
    data::closeStore();
    return 0;
}

} // namespace load
