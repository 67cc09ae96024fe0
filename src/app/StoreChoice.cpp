/*
 * Finds the text of the store address in the first non-empty source: the command line, the
 * environment, the settings, then the default path. It then parses that text.
 */
#include "app/StoreChoice.h"

#include "data/Database.h"

#include <QSettings>

namespace app {

QString storeSettingKey()
{
    return QStringLiteral("database");
}

data::StoreAddress chosenStore(const QStringList &arguments, QString *error)
{
    QString text;
    // Index 0 is skipped as the program name. When --database is given more than once, the last
    // one wins.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--database") && i + 1 < arguments.size())
            text = arguments.at(i + 1);
        else if (a.startsWith(QLatin1String("--database=")))
            text = a.mid(11);
    }
    if (text.isEmpty())
        text = qEnvironmentVariable("VELMORA_DATABASE");
    if (text.isEmpty())
        text = QSettings().value(storeSettingKey()).toString();
    if (text.isEmpty())
        text = data::storePath();
    return data::parseStoreAddress(text, error);
}

} // namespace app
