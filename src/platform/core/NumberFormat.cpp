#include "platform/core/NumberFormat.h"

#include "platform/core/Variant.h"

#include <cmath>

namespace velm {

namespace {

struct Pattern {
    bool valid = false;
    int minInteger = 0;   // "0" before the point
    int minDecimals = 0;  // "0" after the point
    int maxDecimals = 0;  // "0" and "#" after the point
    bool point = false;
};

Pattern parsePattern(const QString& p)
{
    Pattern r;
    if (p.isEmpty())
        return r;
    bool afterPoint = false;
    for (const QChar c : p) {
        if (c == QLatin1Char('.')) {
            if (afterPoint)
                return r;
            afterPoint = true;
        } else if (c == QLatin1Char('0')) {
            if (afterPoint) {
                ++r.minDecimals;
                ++r.maxDecimals;
            } else {
                ++r.minInteger;
            }
        } else if (c == QLatin1Char('#')) {
            if (afterPoint)
                ++r.maxDecimals;
        } else {
            return r;
        }
    }
    r.point = afterPoint;
    r.valid = true;
    return r;
}

// Decimal digits of |value| rounded to `decimals` places: whole part and fraction.
void roundedDigits(double value, int significant, int decimals, HalfRounding halves, QString& whole, QString& fraction)
{
    // d.ddd...e±x: `significant` digits of the value as it is written.
    const QString e = QString::number(std::fabs(value), 'e', significant - 1);
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();
    // Place the digits: the whole part has exponent + 1 digits.
    int point = exponent + 1;
    if (point < 0) {
        digits.prepend(QString(-point, QLatin1Char('0')));
        point = 0;
    }
    if (digits.size() < point)
        digits.append(QString(point - digits.size(), QLatin1Char('0')));
    const int keep = point + decimals;
    QString kept = digits.left(keep);
    if (kept.size() < keep)
        kept.append(QString(keep - kept.size(), QLatin1Char('0')));
    bool up = false;
    if (digits.size() > keep) {
        const QChar first = digits.at(keep);
        const bool restZero = digits.mid(keep + 1).count(QLatin1Char('0')) == digits.size() - keep - 1;
        if (first > QLatin1Char('5') || (first == QLatin1Char('5') && !restZero)) {
            up = true;
        } else if (first == QLatin1Char('5')) {
            if (halves == HalfRounding::AwayFromZero)
                up = true;
            else
                up = !kept.isEmpty() && (kept.back().digitValue() % 2 == 1);
        }
    }
    if (up) {
        int i = kept.size() - 1;
        for (; i >= 0; --i) {
            if (kept[i] == QLatin1Char('9')) {
                kept[i] = QLatin1Char('0');
            } else {
                kept[i] = QChar(kept[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            kept.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    whole = kept.left(point);
    fraction = kept.mid(point);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole == QLatin1String("0"))
        whole.clear();
}

}  // namespace

QString formatNumber(double value, const QString& pattern, bool single, HalfRounding halves)
{
    const Pattern p = parsePattern(pattern);
    if (!p.valid || !std::isfinite(value))
        return numberToText(value, single);
    QString whole, fraction;
    roundedDigits(value, single ? 7 : 15, p.maxDecimals, halves, whole, fraction);
    while (fraction.size() > p.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (whole.size() < p.minInteger)
        whole.prepend(QString(p.minInteger - whole.size(), QLatin1Char('0')));
    const bool zero = whole.count(QLatin1Char('0')) == whole.size() && fraction.count(QLatin1Char('0')) == fraction.size();
    QString s = whole;
    if (p.point)
        s += sessionDecimalSeparator() + fraction;
    if (value < 0 && !zero)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString formatNumberText(const QString& text, const QString& pattern)
{
    if (pattern.isEmpty())
        return text;
    double v = 0;
    if (!parseNumber(text, v))
        return text;
    return formatNumber(v, pattern);
}

}  // namespace velm
