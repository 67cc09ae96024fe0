#pragma once

#include <QString>

namespace load {

// One client of the trial, in a process of its own with its own connection: saves its
// games, removes one of their events now and then, and edits the shared persons and cards,
// with short random pauses. Every outcome goes to standard output, one line each, as
// Report.h reads it; the reasons of failures go to standard error. Returns the exit status.
int runClient(const QString &url, int client, int season, int camp, int games);

} // namespace load
