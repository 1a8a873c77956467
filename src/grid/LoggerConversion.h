#pragma once
// Turning the raw texts of a logger import into the grid's values: prefixes and suffixes
// cut by count, a leading decimal point completed, dates and times rewritten into the grid's
// forms (day.month.year in two digits each, hours:minutes:seconds), the decimal mark made the
// session's, and the channels' factors applied.

#include <QChar>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace velm {

class LoggerRows;
class Prompter;
struct LoggerConfig;

// Cuts as many characters as the prefix has from the start and as the suffix has from the
// end, each only from a text longer than it; the characters are not compared.
QString cutAffixes(const QString& text, const QString& prefix, const QString& suffix);
// "-.5" and "-,5" give "-0.5", ".25" and ",25" give "0.25".
QString withLeadingZero(const QString& text);
// Where the day, month and year (its last two digits) stand in a date layout of "TT", "MM"
// and "JJJJ" or "JJ"; none when a token is missing.
std::optional<std::array<int, 3>> dateTokens(const QString& layout);
// Where the hours, minutes and seconds stand in a time layout of "hh", "mm" and "ss".
std::optional<std::array<int, 3>> timeTokens(const QString& layout);
// The two characters at each of the three places, joined by the separator.
QString rearranged(const QString& text, const std::array<int, 3>& at, QChar separator);
// A number text written with "." or "," gets the given decimal separator; any other text
// comes back unchanged.
QString withDecimalSeparator(const QString& text, QChar separator);
// The number of the text (session's separator) times the factor, rounded to three decimals
// (halves to even), as the text of that number; error 13 for a text that is no number.
QString timesFactor(const QString& text, float factor);

// Converts the staged rows of an import. columnTypes holds the type of every grid column,
// dateColumn and timeColumn the grid's date and time columns (-1: none). False when a step
// failed (the steps before it stay done).
bool convertLoggerRows(LoggerRows& rows, const LoggerConfig& config, const std::vector<int>& columnTypes, int dateColumn,
                       int timeColumn, Prompter& prompter);

}  // namespace velm
