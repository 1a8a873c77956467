/*
 * Writes number texts by a column pattern that the constructor has broken down once into digit
 * counts. apply tries fastApply first, which rounds on the characters of the text; a false from it
 * is no error but sends the text to formatNumberText with the raw pattern. The same way is taken
 * when the constructor could not read the pattern.
 */
#include "grid/CellFormat.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Variant.h"

namespace velm {

namespace {
// More significant digits than a double keeps: rounded through the double instead.
constexpr int kMaxDigits = 15;
}

// "#0.00#" gives minInteger_ 1, minDecimals_ 2 and maxDecimals_ 3; a "#" before the point adds
// nothing. A second point or a foreign character returns early with valid_ still false and the
// counts half done, so they may be used only when valid_ is set.
CellFormat::CellFormat(const QString& pattern) : pattern_(pattern)
{
    if (pattern.isEmpty())
        return;
    bool afterPoint = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('.')) {
            if (afterPoint)
                return;
            afterPoint = true;
        } else if (c == QLatin1Char('0')) {
            if (afterPoint) {
                ++minDecimals_;
                ++maxDecimals_;
            } else {
                ++minInteger_;
            }
        } else if (c == QLatin1Char('#')) {
            if (afterPoint)
                ++maxDecimals_;
        } else {
            return;
        }
    }
    point_ = afterPoint;
    valid_ = true;
}

QString CellFormat::apply(const QString& text) const
{
    if (pattern_.isEmpty())
        return text;
    QString out;
    if (valid_ && fastApply(text, out))
        return out;
    return formatNumberText(text, pattern_);
}

bool CellFormat::fastApply(const QString& text, QString& out) const
{
    // Only [+-]digits[,digits]: everything else goes the general way.
    const QChar sep = sessionDecimalSeparator();
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const qsizetype intStart = i;
    while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
        ++i;
    const qsizetype intEnd = i;
    // At least one digit is needed on each side of the separator: ",5" and "5," go the general
    // way.
    if (intEnd == intStart)
        return false;
    qsizetype fracStart = i, fracEnd = i;
    if (i < n) {
        if (text[i] != sep)
            return false;
        fracStart = ++i;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
        fracEnd = i;
        if (i < n || fracEnd == fracStart)
            return false;
    }
    // Significant digits: from the first that is not 0.
    int digits = 0;
    bool seen = false;
    // The flag carries over from the whole part to the decimals: "0,0012" has 2 significant
    // digits, "100,5" has 4.
    auto count = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            seen = seen || text[k] != QLatin1Char('0');
            if (seen)
                ++digits;
        }
    };
    count(intStart, intEnd);
    count(fracStart, fracEnd);
    if (digits > kMaxDigits)
        return false;

    // Keep the whole part and maxDecimals decimals; the next digit decides (halves up).
    QString kept;
    kept.reserve(intEnd - intStart + maxDecimals_ + 1);
    kept.append(QStringView(text).mid(intStart, intEnd - intStart));
    int point = static_cast<int>(intEnd - intStart);
    const qsizetype fracLen = fracEnd - fracStart;
    for (int d = 0; d < maxDecimals_; ++d)
        kept.append(d < fracLen ? text[fracStart + d] : QLatin1Char('0'));
    // The carry runs leftwards through the nines. "9,96" with "#0.0" keeps "99", the 6 rounds up
    // to "00", and a 1 goes in front: "100" with the point moved to 2, so "10,0".
    if (fracLen > maxDecimals_ && text[fracStart + maxDecimals_] >= QLatin1Char('5')) {
        qsizetype k = kept.size() - 1;
        for (; k >= 0; --k) {
            if (kept[k] == QLatin1Char('9')) {
                kept[k] = QLatin1Char('0');
            } else {
                kept[k] = QChar(kept[k].unicode() + 1);
                break;
            }
        }
        if (k < 0) {
            kept.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    QString whole = kept.left(point);
    QString fraction = kept.mid(point);
    qsizetype lead = 0;
    while (lead < whole.size() && whole[lead] == QLatin1Char('0'))
        ++lead;
    whole.remove(0, lead);
    while (fraction.size() > minDecimals_ && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // All leading zeros are gone by now, so "0" has an empty whole part until it is filled up to
    // minInteger_.
    if (whole.size() < minInteger_)
        whole.prepend(QString(minInteger_ - whole.size(), QLatin1Char('0')));
    // A value that rounds to zero loses its minus: "-0,04" with "#0.0" becomes "0,0".
    bool zero = true;
    for (const QChar c : whole)
        zero = zero && c == QLatin1Char('0');
    for (const QChar c : fraction)
        zero = zero && c == QLatin1Char('0');
    out.clear();
    out.reserve(whole.size() + fraction.size() + 2);
    if (negative && !zero)
        out += QLatin1Char('-');
    out += whole;
    if (point_) {
        out += sep;
        out += fraction;
    }
    return true;
}

}  // namespace velm
