#pragma once

#include "data/Database.h"

namespace data {

// Connects to a server store, sets the session up and makes or completes its layout.
Opening openServer(const StoreAddress &address);

// What a failed connection means, in Italian, with the driver's text as the detail.
Opening connectionFailure(const StoreAddress &address, const QString &driverText);

} // namespace data
