#include "core/Csv.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

namespace core {

namespace {

// A text that a spreadsheet would run as a formula (a name such as =HYPERLINK(...) or
// -2+3) gets an apostrophe in front, which spreadsheets take as "this is text". A number,
// negative ones too, is left as it is.
bool runsAsFormula(const QString &text)
{
    static const QString starts = QStringLiteral("=+-@\t\r");
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
    return !text.isEmpty() && starts.contains(text.front()) && !number.match(text).hasMatch();
}

QString field(const QString &given)
{
    const QString text = runsAsFormula(given) ? QLatin1Char('\'') + given : given;
    const bool quoted = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                        text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
    if (!quoted)
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}
} // namespace

QByteArray csvText(const QList<QStringList> &rows)
{
    QByteArray out("\xEF\xBB\xBF");
    for (const QStringList &row : rows) {
        QStringList fields;
        for (const QString &text : row)
            fields << field(text);
        out += fields.join(QLatin1Char(';')).toUtf8() + "\r\n";
    }
    return out;
}

QString writeCsv(const QString &path, const QList<QStringList> &rows)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Impossibile scrivere %1: %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    const QByteArray text = csvText(rows);
    if (file.write(text) != text.size() || !file.commit())
        return QStringLiteral("Impossibile scrivere %1: %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
}

} // namespace core
