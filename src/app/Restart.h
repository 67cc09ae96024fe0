#pragma once

#include <QStringList>

// A restart that the store window asks for: carried out once the main window has closed,
// the store is closed and the folder's lock is free, so that the new run finds them so.
namespace app {

// The next run gets the same arguments minus "--database": the choice just saved decides.
void requestRestart();
void cancelRestart();
bool restartRequested();

// arguments (the program first, as QCoreApplication::arguments() gives them) without the
// program and without "--database URL" / "--database=URL".
QStringList restartArguments(const QStringList &arguments);

// Starts the application again when asked to; returns false when it could not.
bool restartIfRequested();

} // namespace app
