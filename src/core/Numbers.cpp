/*
 * Parses and formats numbers as users type and read them: lenient prefix reading for stored text,
 * strict reading for typed boxes, and comma decimals for display.
 */
#include "core/Numbers.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace core {

double leadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    qsizetype digits = 0;
    // isDigit alone also accepts non-ASCII digits; the check below 128 limits the scan to 0-9.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    // A sign or point with no digits, such as "-" or ".", gives 0.
    if (digits == 0)
        return 0.0;
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    // A value out of range gives 0 rather than infinity.
    return ok && std::isfinite(value) ? value : 0.0;
}

int wholeNumber(const QString &text)
{
    const double value = std::round(leadingNumber(text));
    // Absurdly long digit strings must not overflow into nonsense.
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

QString atMinute(int minute)
{
    const bool vowel = minute == 1 || minute == 8 || minute == 11 || (minute >= 80 && minute < 90);
    return (vowel ? QStringLiteral("all'") : QStringLiteral("al ")) + QString::number(minute) +
           QStringLiteral("°");
}

std::optional<double> typedNumber(const QString &text, bool decimals)
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
    if (!(decimals ? decimal : whole).match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern allows at most one separator between digits, so changing a comma to a point is
    // enough: "75,5" becomes 75.5.
    const double value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString italianNumber(double value)
{
    // With 'g' and 15 digits, trailing zeros are dropped, so 75.0 shows "75" and 75.5 shows
    // "75,5".
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace core
