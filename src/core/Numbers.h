#pragma once

#include <QString>

#include <optional>

namespace core {

// The leading number of a text, "." as decimal point; 0 when the text does not start
// with a number. Leading blanks and a sign are allowed ("  75kg" is 75, "-3" is -3).
double leadingNumber(const QString &text);

// leadingNumber() rounded to the nearest whole number.
int wholeNumber(const QString &text);

// "al 60°", "all'80°": a minute as a sentence says it (uno, otto, undici and the eighties
// begin with a vowel).
QString atMinute(int minute);

// The number a box holds, written as a user writes it: digits only, and with decimals a
// comma or a point between digits ("75,5", "75.5"). Nothing for any other text.
std::optional<double> typedNumber(const QString &text, bool decimals);

// A stored number as Italians write it: a comma before the decimals (75.5 shows "75,5").
QString italianNumber(double value);

} // namespace core
