#pragma once

#include "data/StoreAddress.h"

#include <QStringList>

namespace app {

// The store this run opens, in this order: "--database URL" on the command line, the
// environment's VELMORA_DATABASE, the choice kept in the settings, else the file
// Dati/Velmora.mdb below the working folder. error says why a given address is unusable.
data::StoreAddress chosenStore(const QStringList &arguments, QString *error);

// The settings key that keeps the chosen store's address (never a password).
QString storeSettingKey();

} // namespace app
