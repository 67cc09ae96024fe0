#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the clients say they did, one line per outcome:
//   game ID G                    client's game G saved as IdGara ID
//   game-failed G                game G not saved (the client was told why)
//   removed ID TIPO IDGIO MIN    an event freed from game ID (MIN 0: none given)
//   remove-failed ID TIPO IDGIO MIN
//   edit TABLE KEY TOKEN SEEN    TOKEN saved over SEEN, the value loaded with the version
//   refused TABLE KEY TOKEN      refused: the row had changed since it was loaded
//   edit-failed TABLE KEY TOKEN  refused for another reason
namespace load {

struct SavedGame {
    int id = 0;
    int client = 0;
    int game = 0;
};

struct RemovedEvent {
    int id = 0;
    QString row; // as rowOf() gives it
};

struct Edit {
    QString table;
    qint64 key = 0;
    QString token;
    QString seen; // "-" for none
    bool saved = false;
};

struct Reported {
    QList<SavedGame> games;
    int failedGames = 0;
    QList<RemovedEvent> removals;
    int failedRemovals = 0;
    QList<Edit> edits;
    int unreadable = 0; // lines that say nothing known

    int saves() const;
};

// Adds one client's lines.
void readReport(const QByteArray &lines, int client, Reported &into);

} // namespace load
