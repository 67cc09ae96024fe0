#pragma once

#include "data/StoreAddress.h"

// The store that tests run on: an SQLite file in the test's folder, or, when
// VELMORA_TEST_CLUSTER names the throwaway PostgreSQL cluster of the run, a database of this
// test process on it.
namespace teststore {

bool onServer();

// True in the file store's registration of the tests (CTest's sqlite/ runs), which leaves the
// server's own tests to the server/ runs.
bool fileRegistration();

// This process's database on the throwaway cluster, made on first use. Fails the run, never
// skips, when the cluster cannot be reached.
data::StoreAddress serverAddress();

// Empties this process's database: every table, sequence and function of the last test gone.
void emptyServerDatabase();

// Ends the application's connections to this process's database from the server's side, as
// a restarted server or a dropped network would.
void cutConnections();

// The store a fresh Fixture opens: the file Dati/Velmora.mdb, or the emptied server database.
data::StoreAddress freshStore();

// Removes this process's database (at the end of the run).
void dropServerDatabase();

} // namespace teststore

// A test about the SQLite file itself (its journal, its header, its pages, a file made by
// hand) means nothing on a server: it says so and runs on the file store only.
#define VELMORA_FILE_ONLY()                                                                        \
    do {                                                                                           \
        if (teststore::onServer())                                                                 \
            QSKIP("about the SQLite file: runs on the file store only");                           \
    } while (false)

// A test about the server itself (its users' rights, its locks, its sessions) means nothing on
// the file store: the file store's registration skips it. Anywhere else it needs the server
// that scripts/test starts, and fails without one instead of passing unseen.
#define VELMORA_SERVER_ONLY(why)                                                                   \
    do {                                                                                           \
        if (!teststore::onServer()) {                                                              \
            if (teststore::fileRegistration())                                                     \
                QSKIP(why);                                                                        \
            QFAIL("needs the PostgreSQL test server (VELMORA_TEST_CLUSTER); scripts/test starts "  \
                  "one");                                                                          \
        }                                                                                          \
    } while (false)
