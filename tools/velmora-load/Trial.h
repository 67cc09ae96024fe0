#pragma once

#include "data/Games.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the trial's clients write and its check expects: both sides build it from the same
// few rows of the store, so that a client needs nothing but the season and championship.
namespace load {

// The players of the trial's season and championship, by IdGio.
struct Club {
    int season = 0;
    int camp = 0;
    QList<int> cards;   // IdGio
    QList<int> persons; // IdAna, in the same order
};

constexpr int players = 30;
// Every client edits the same few persons and cards, so that their edits meet.
constexpr int sharedPersons = 2;
constexpr int sharedCards = 2;

// Makes a season, a championship and its players for a trial; the store is open.
Club makeClub();
// Reads them back in a client.
Club readClub(int season, int camp);

// Client k's game g: 18 line-up rows and 10 events (28 rows), its players shifted by k,
// its teams naming the client and the game.
data::GameDraft draftOf(const Club &club, int client, int game);
QString teamOf(int client);
QString opponentOf(int game);

// A game's rows as "Tipo:IdGio:Min", the line-up without its minute, sorted.
QString rowText(const QString &tipo, int idGio, const QString &minute);
QStringList rowsOf(const data::GameDraft &draft);

// An event that a client removes from its game after saving it.
struct Removal {
    QString tipo;
    int idGio = 0;
    int minute = 0; // 0: none given (a card)
};
// The events a client may remove from game g: a yellow card and a goal.
QList<Removal> removableOf(const Club &club, int client);
QString rowOf(const Removal &removal);

// The edited rows: where each client's token goes.
struct EditTarget {
    QString table; // "Anagrafica" or "Giocatori"
    qint64 key = 0;
    QString column; // "Documento" or "SocPre"
};
QList<EditTarget> editTargets(const Club &club);

} // namespace load
