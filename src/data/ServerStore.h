#pragma once

#include "data/Database.h"
#include "data/Schema.h"

namespace data {

// Connects to a server store, sets the session up and makes or completes its layout.
Opening openServer(const StoreAddress &address);

// Adds the named connection and connects it to the server as the store's own connection
// is: timeout, application name, SSL mode. Returns the driver's text on failure, empty on
// success.
QString connectServer(const StoreAddress &address, const QString &connectionName);

// What a failed connection means, in Italian, with the driver's text as the detail.
Opening connectionFailure(const StoreAddress &address, const QString &driverText);

// Tries the server store on a connection of its own, from any thread, and closes it again:
// whether it can be reached and whether Velmora may use the database there (state tells
// what it holds). Nothing is written; the application's connection is left alone.
Opening checkServer(const StoreAddress &address, ServerStoreState *state = nullptr);

} // namespace data
