#pragma once

#include "data/StoreAddress.h"

#include <QString>

// Server passwords the user asked to remember, kept in the desktop's keyring (the Secret
// Service or KWallet), never in a file of ours.
namespace store {

// Whether a keyring answers on the session bus; asked once, and within a second or two.
bool keyringAvailable();

// The password remembered for the address's user, server and database; empty when none
// (or no keyring runs).
QString rememberedPassword(const data::StoreAddress &address);

// Keeps (or, with an empty password, forgets) the password for the address. Returns the
// keyring's reason when it fails.
QString rememberPassword(const data::StoreAddress &address, const QString &password);

} // namespace store
