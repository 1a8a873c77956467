#pragma once
// Display formats with digit placeholders, as the grid columns and chart labels use them:
// "0" always a digit, "#" a digit only when significant, "." the decimal point, written with
// the session's decimal separator. So "#0" and "####0" give whole numbers, "#0.0" one and
// "#0.000" three decimals: 12,3456 with "#0.0" gives 12,3 in a German session.
//
// The value is rounded as it is written in decimal (up to 15 significant digits, 7 for a
// Single), so 2.675 counts as the half it looks like. Halves go away from zero, as the
// runtime's display formatting does; the whole-number and decimal rounding of calculations
// (halves to even) is roundHalfEven in Variant.h. A result of zero carries no minus sign.

#include <QString>

namespace velm {

enum class HalfRounding { AwayFromZero, ToEven };

// Formats a number by a pattern of "#", "0" and one ".". Another pattern gives the plain
// number text (numberToText); an empty pattern too.
QString formatNumber(double value, const QString& pattern, bool single = false,
                     HalfRounding halves = HalfRounding::AwayFromZero);

// Formats a text that reads as a number with the session's separator; any other text, and
// every text when the pattern is empty, comes back unchanged.
QString formatNumberText(const QString& text, const QString& pattern);

}  // namespace velm
