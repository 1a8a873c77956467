/*
 * Brings the texts of imported logger rows into the form the grid expects. convertLoggerRows runs
 * its steps column by column in a fixed order: affixes, leading zero, date and time, decimal
 * separator, factor. Each step works on the text the one before it left, so the order must be
 * kept. Cells are changed in place; when a step throws, the result is false and the cells
 * converted so far stay converted.
 */
#include "grid/LoggerConversion.h"

#include "grid/LoggerReader.h"
#include "platform/core/Prompter.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

#include <cmath>
#include <functional>
#include <limits>

namespace velm {

// The affixes count only by their length and are not compared with the text. "T=12,5C" with "T="
// and "C" becomes "12,5"; a text no longer than the affix is left alone, so a cut never empties a
// cell.
QString cutAffixes(const QString& text, const QString& prefix, const QString& suffix)
{
    QString t = text;
    if (!prefix.isEmpty() && t.size() > prefix.size())
        t.remove(0, prefix.size());
    if (!suffix.isEmpty() && t.size() > suffix.size())
        t.chop(suffix.size());
    return t;
}

// ",5" becomes "0.5" and "-,5" becomes "-0.5". The mark is a point whatever it was before;
// withDecimalSeparator replaces it later where the column type allows.
QString withLeadingZero(const QString& text)
{
    QString t = text;
    if (t.startsWith(QLatin1String("-.")) || t.startsWith(QLatin1String("-,")))
        t = QStringLiteral("-0.") + t.mid(2);
    if (t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1Char(',')))
        t = QStringLiteral("0.") + t.mid(1);
    return t;
}

// "TT.MM.JJJJ" gives 0, 3 and 8: for a four-digit year the position is moved by 2, because
// rearranged takes two characters per part and so gets the last two digits of the year.
std::optional<std::array<int, 3>> dateTokens(const QString& layout)
{
    const int day = static_cast<int>(layout.indexOf(QLatin1String("TT")));
    const int month = static_cast<int>(layout.indexOf(QLatin1String("MM")));
    const qsizetype longYear = layout.indexOf(QLatin1String("JJJJ"));
    const int year = static_cast<int>(longYear >= 0 ? longYear + 2 : layout.indexOf(QLatin1String("JJ")));
    if (day < 0 || month < 0 || year < 0)
        return std::nullopt;
    return std::array<int, 3>{day, month, year};
}

// The search is case-sensitive, which keeps the minutes "mm" apart from the month "MM". A layout
// without seconds gives no result.
std::optional<std::array<int, 3>> timeTokens(const QString& layout)
{
    const int h = static_cast<int>(layout.indexOf(QLatin1String("hh")));
    const int m = static_cast<int>(layout.indexOf(QLatin1String("mm")));
    const int s = static_cast<int>(layout.indexOf(QLatin1String("ss")));
    if (h < 0 || m < 0 || s < 0)
        return std::nullopt;
    return std::array<int, 3>{h, m, s};
}

// With 0, 3 and 8, "01/03/2003" becomes "01.03.03". A text shorter than the layout yields short or
// empty parts, not an error.
QString rearranged(const QString& text, const std::array<int, 3>& at, QChar separator)
{
    return text.mid(at[0], 2) + separator + text.mid(at[1], 2) + separator + text.mid(at[2], 2);
}

// Changes a text only if it is a number from end to end: with a comma as separator "1.5e-3"
// becomes "1,5e-3", while "1.234,5" has two marks and stays as it is.
QString withDecimalSeparator(const QString& text, QChar separator)
{
    // [sign] digits [mark digits] [e [sign] digits], with at least one digit before the exponent.
    const qsizetype n = text.size();
    qsizetype i = 0, mark = -1;
    int digits = 0;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && mark < 0)
            mark = i;
        else
            break;
    }
    if (digits == 0)
        return text;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
            ++i;
        const qsizetype start = i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
        if (i == start)
            return text;
    }
    if (i != n || mark < 0 || text[mark] == separator)
        return text;
    QString out = text;
    out[mark] = separator;
    return out;
}

QString timesFactor(const QString& text, float factor)
{
    double d = 0;
    if (!parseNumber(text, d))
        throw VbError(vberr::TypeMismatch);
    // Checked before the cast, as converting a double beyond the float range is undefined in C++.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw VbError(vberr::Overflow);
    const float product = static_cast<float>(d) * factor;
    if (!std::isfinite(product))
        throw VbError(vberr::Overflow);
    // A product halfway between two values goes to the even digit: 0.125 times 0.5 is 0.0625 and
    // is rounded to 0.062.
    return numberToText(roundHalfEven(static_cast<double>(product), 3));
}

bool convertLoggerRows(LoggerRows& rows, const LoggerConfig& config, const std::vector<int>& columnTypes, int dateColumn,
                       int timeColumn, Prompter& prompter)
{
    // Every non-empty cell of a column in the imported rows.
    auto eachCell = [&](int col, const std::function<QString(const QString&)>& change) {
        // A target column outside the rows ends the whole conversion through the catch below.
        if (col < 0 || col >= rows.cols())
            throw VbError(vberr::SubscriptOutOfRange);
        for (int r = rows.first(); r <= rows.last(); ++r) {
            QString& cell = rows.row(r)[col];
            // Blank cells are skipped in each step; timesFactor would otherwise throw on them and
            // end the import of the rows.
            if (!cell.isEmpty())
                cell = change(cell);
        }
    };
    auto formatMessage = [&](const char* what) {
        prompter.message(QStringLiteral("Es wurde für diese Konfiguration ein ungültiges %1 im Menü Elektronikvorgaben "
                                        "eingegeben!")
                             .arg(QLatin1String(what)),
                         MsgButtons::Ok, MsgIcon::Exclamation, importBoxTitle());
    };
    // Dates and times: the column's texts in the grid's form, or the message when the layout
    // lacks a token (the step is then left out).
    auto rewrite = [&](const QString& layout, const std::optional<std::array<int, 3>>& at, int col, QChar sep,
                       const char* what) {
        if (layout.isEmpty())
            return;
        if (!at)
            formatMessage(what);
        else if (col >= 0)
            eachCell(col, [&](const QString& t) { return rearranged(t, *at, sep); });
    };
    // Only the channels that were placed: a channel of a gap in the numbering has no column
    // of its own, and cutting its prefix would cut the texts of column 0.
    const int channels = std::min<int>(config.count, static_cast<int>(config.channels.size()));
    auto channel = [&](int ch) -> const LoggerChannel& { return config.channels[static_cast<std::size_t>(ch)]; };
    const QChar separator = sessionDecimalSeparator();
    try {
        for (int ch = 0; ch < channels; ++ch)
            eachCell(channel(ch).target,
                     [&](const QString& t) { return cutAffixes(t, channel(ch).PRAEFIX, channel(ch).SUFFIX); });
        // Needs all prefixes cut first, since in "T=,5" the mark is not yet at the start.
        for (int ch = 0; ch < channels; ++ch)
            eachCell(channel(ch).target, withLeadingZero);
        rewrite(config.DATUM, dateTokens(config.DATUM), dateColumn, QLatin1Char('.'), "Datumsformat");
        rewrite(config.UHRZEIT, timeTokens(config.UHRZEIT), timeColumn, QLatin1Char(':'), "Zeitformat");
        for (int ch = 0; ch < channels; ++ch) {
            const int col = channel(ch).target;
            // A column without an entry in columnTypes counts as type 0 and has its separator set;
            // types 4 and 5 keep their texts.
            const int type = col >= 0 && col < static_cast<int>(columnTypes.size()) ? columnTypes[static_cast<std::size_t>(col)] : 0;
            if (type != 4 && type != 5)
                eachCell(col, [&](const QString& t) { return withDecimalSeparator(t, separator); });
        }
        for (int ch = 0; ch < channels; ++ch) {
            const float factor = channel(ch).FAKTOR;
            // With a factor of exactly 1 the texts keep their decimals and need not be numbers.
            // With another factor a text that is not a number makes the conversion fail.
            if (factor != 1.0f)
                eachCell(channel(ch).target, [&](const QString& t) { return timesFactor(t, factor); });
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace velm
