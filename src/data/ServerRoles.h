#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace data {

// The words a login's role is given by (segreteria, allenatore, medico), in that order.
QStringList serverRoleWords();

// The group role of the server that a word names (velmora_allenatore); empty for any other
// word.
QString serverGroupRole(const QString &word);

// On connection db, as a user who may create roles: makes or completes the store's layout,
// the three group roles and their grants. Running it again changes nothing, also while
// another database of the same server is being set up. Throws DbError.
void setUpServerRoles(QSqlDatabase &db, const QString &appVersion);

// Creates the login name (no password) in the group of role word. Refuses a name that is not
// a plain lower-case identifier, an unknown word, a name in use and groups not yet set up.
// Throws DbError with the reason in Italian.
void addServerUser(QSqlDatabase &db, const QString &name, const QString &word);

} // namespace data
