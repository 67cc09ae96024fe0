#pragma once

#include "data/Database.h"
#include "data/Schema.h"

namespace data {

// Connects to a server store, sets the session up and makes or completes its layout.
Opening openServer(const StoreAddress &address);

// Tries the server store on a connection of its own, from any thread, and closes it again:
// whether it can be reached and whether Velmora may use the database there (state tells
// what it holds). Nothing is written; the application's connection is left alone.
Opening checkServer(const StoreAddress &address, ServerStoreState *state = nullptr);

// What a failed connection means, in Italian, with the driver's text as the detail.
Opening connectionFailure(const StoreAddress &address, const QString &driverText);

} // namespace data
