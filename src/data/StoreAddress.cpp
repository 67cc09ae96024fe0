#include "data/StoreAddress.h"

#include <QUrl>
#include <QUrlQuery>

namespace data {

QString StoreAddress::shown() const
{
    if (!isServer())
        return path;
    // A socket folder is no host name to show, so "/tmp" with database "club" reads
    // "localhost/club".
    QString where =
        host.isEmpty() || host.startsWith(QLatin1Char('/')) ? QStringLiteral("localhost") : host;
    return where + QLatin1Char('/') + database;
}

QString StoreAddress::text() const
{
    if (!isServer())
        return path;
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    // A host starting with '/' is a socket folder, which cannot be a URI host: it goes into the
    // query as host=..., with its port beside it.
    if (!host.startsWith(QLatin1Char('/')))
        url.setHost(host);
    url.setUserName(user);
    // Port 0 means the default and is left out of the URI.
    if (port > 0 && !host.startsWith(QLatin1Char('/')))
        url.setPort(port);
    url.setPath(QLatin1Char('/') + database);
    QUrlQuery query;
    if (host.startsWith(QLatin1Char('/'))) {
        query.addQueryItem(QStringLiteral("host"), host);
        if (port > 0)
            query.addQueryItem(QStringLiteral("port"), QString::number(port));
    }
    if (!sslMode.isEmpty())
        query.addQueryItem(QStringLiteral("sslmode"), sslMode);
    for (const auto &o : options)
        query.addQueryItem(o.first, o.second);
    url.setQuery(query);
    return url.toString();
}

StoreAddress parseStoreAddress(const QString &text, QString *error)
{
    StoreAddress a;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return StoreAddress();
    };
    // The error is cleared first, so an empty error after the call means the text was read.
    if (error)
        error->clear();
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        // "sqlite:" is seven characters long, so "sqlite:club.db" gives "club.db", and "sqlite:"
        // alone fails.
        a.path = t.mid(7);
        if (a.path.isEmpty())
            return fail(QStringLiteral("manca il percorso del file SQLite"));
        return a;
    }
    // Any other non-empty text is taken as a file path, so "club.db" is a file store.
    if (!t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) &&
        !t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)) {
        if (t.isEmpty())
            return fail(QStringLiteral("indirizzo del database vuoto"));
        a.path = t;
        return a;
    }
    const QUrl url(t, QUrl::StrictMode);
    // On any failure the returned address is a default one: SQLite with an empty path.
    if (!url.isValid())
        return fail(QStringLiteral("indirizzo del server non valido: %1").arg(url.errorString()));
    a.engine = Engine::Server;
    a.host = url.host();
    a.port = url.port(0);
    a.user = url.userName();
    a.password = url.password();
    // "/club" becomes "club".
    a.database = url.path().mid(1);
    // Only 1 to 65535 is a port: "0", "70000" and "abc" all give -1.
    const auto number = [&](const QString &value) {
        bool ok = false;
        const int n = value.toInt(&ok);
        return ok && n > 0 && n < 65536 ? n : -1;
    };
    // Items are read in order, so a later duplicate wins; keys not known here keep their order in
    // options.
    for (const auto &item : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        const QString key = item.first, value = item.second;
        if (key == QLatin1String("host"))
            a.host = value;
        else if (key == QLatin1String("port")) {
            a.port = number(value);
            if (a.port < 0)
                return fail(QStringLiteral("porta del server non valida: %1").arg(value));
        } else if (key == QLatin1String("dbname"))
            a.database = value;
        else if (key == QLatin1String("user"))
            a.user = value;
        else if (key == QLatin1String("password"))
            a.password = value;
        else if (key == QLatin1String("sslmode"))
            a.sslMode = value;
        else
            a.options.append({key, value});
    }
    // The database name is required, whether it came from the path or from dbname.
    if (a.database.isEmpty())
        return fail(QStringLiteral("manca il nome del database sul server"));
    return a;
}

} // namespace data
