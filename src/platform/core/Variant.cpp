/*
 * Holds a value together with its type tag and converts it on request, raising VbError where a
 * conversion is not possible. Texts become numbers through parseNumber() and numbers become texts
 * through numberToText(); both follow one decimal separator for the whole process. Dates are day
 * counts from a fixed epoch, with the time of day as the fraction. The integer conversions share
 * roundHalfEven(), and arrays share their storage until one holder asks for write access.
 */
#include "platform/core/Variant.h"

#include "platform/core/VbError.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace velm {

namespace {

// Reading and writing both depend on this, so a text written under one separator may not read back
// under another: "1,5" is no number while the separator is a point.
QChar g_decimalSeparator = QLatin1Char('.');

// Day 0 is 30 December 1899, which makes day 2 the 1 January 1900.
const QDateTime& epoch()
{
    static const QDateTime e(QDate(1899, 12, 30), QTime(0, 0, 0));
    return e;
}

double toNumberOrThrow(const QString& s)
{
    double d = 0;
    if (!parseNumber(s, d))
        throw VbError(vberr::TypeMismatch);
    return d;
}

}  // namespace

Variant stringArray(std::initializer_list<const char*> items)
{
    VariantArray a;
    a.reserve(items.size());
    for (const char* s : items)
        a.push_back(Variant::string(QString::fromUtf8(s)));
    return Variant::array(std::move(a));
}

// The items must lie between -32768 and 32767; the cast narrows without the range check that
// toInteger() makes.
Variant integerArray(std::initializer_list<int> items)
{
    VariantArray a;
    a.reserve(items.size());
    for (int i : items)
        a.push_back(Variant::integer(static_cast<std::int16_t>(i)));
    return Variant::array(std::move(a));
}

Variant singleArray(std::initializer_list<float> items)
{
    VariantArray a;
    a.reserve(items.size());
    for (float f : items)
        a.push_back(Variant::single(f));
    return Variant::array(std::move(a));
}

void setSessionDecimalSeparator(QChar sep) { g_decimalSeparator = sep; }
QChar sessionDecimalSeparator() { return g_decimalSeparator; }

// nearbyint() follows the thread's current rounding mode, so the mode is set for the call and put
// back afterwards. Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
double roundHalfEven(double v)
{
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(old);
    return r;
}

double roundHalfEven(double v, int decimals)
{
    if (!std::isfinite(v))
        return v;
    // Go through the shortest decimal text of the value, so that 2.675 counts as the half it is written as.
    const QString text = QString::number(v, 'g', 15);
    // 2.675 to two decimals becomes 267.5, then 268 and 2.68; 0.125 becomes 12.5, then 12 and
    // 0.12.
    double scaled = text.toDouble() * std::pow(10.0, decimals);
    const double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) < 1e-9 * std::max(1.0, std::fabs(scaled)))
        scaled = nearest;
    return roundHalfEven(scaled) / std::pow(10.0, decimals);
}

bool parseNumber(const QString& text, double& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar sep = g_decimalSeparator;
    QString norm;
    norm.reserve(t.size());
    int i = 0;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) {
        norm += t[0];
        i = 1;
    }
    bool digits = false, point = false, exp = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // isDigit() also accepts the digits of other scripts, so the code point is limited to
        // ASCII.
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            norm += c;
        } else if (c == sep && !point && !exp) {
            point = true;
            norm += QLatin1Char('.');
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && digits && !exp) {
            exp = true;
            norm += QLatin1Char('e');
            // A sign is taken only directly after the exponent letter. The test that follows
            // rejects texts that stop there, such as "1e" or "1e+".
            if (i + 1 < t.size() && (t[i + 1] == QLatin1Char('+') || t[i + 1] == QLatin1Char('-')))
                norm += t[++i];
            if (i + 1 >= t.size())
                return false;
        } else {
            return false;
        }
    }
    // Catches a lone sign or separator.
    if (!digits)
        return false;
    bool ok = false;
    const double d = norm.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

// Writes up to 7 significant digits for a single and 15 for a double. Seven digits hide what
// widening a float adds: 0.1 held as a single prints as 0.1, not 0.100000001490116.
QString numberToText(double v, bool single)
{
    // Takes zero out before the exponent test and the logarithm below; negative zero also gives
    // "0".
    if (v == 0)
        return QStringLiteral("0");
    const int digits = single ? 7 : 15;
    QString s;
    const double a = std::fabs(v);
    // Exponent form starts at 1E+07 for singles and 1E+15 for doubles, and below 0.0001 for both:
    // 0.00005 gives "5E-05".
    if (a >= std::pow(10.0, digits) || a < 1e-4) {
        s = QString::number(v, 'E', digits - 1);
        // Trim the mantissa's trailing zeros: 1.500000E+20 -> 1.5E+20
        const int e = s.indexOf(QLatin1Char('E'));
        QString mant = s.left(e), ex = s.mid(e + 1);
        if (mant.contains(QLatin1Char('.'))) {
            while (mant.endsWith(QLatin1Char('0')))
                mant.chop(1);
            if (mant.endsWith(QLatin1Char('.')))
                mant.chop(1);
        }
        const QChar sign = ex[0];
        QString num = ex.mid(1);
        // Leading zeros go, but at least two exponent digits stay.
        while (num.size() > 2 && num.startsWith(QLatin1Char('0')))
            num.remove(0, 1);
        s = mant + QLatin1Char('E') + sign + num;
    } else {
        s = QString::number(v, 'g', digits);
        if (s.contains(QLatin1Char('e')))  // 'g' chose exponent form for mid-range values
            s = QString::number(v, 'f', std::max(0, digits - 1 - int(std::floor(std::log10(a)))));
        // Zeros are trimmed only behind a point, so 100 keeps its own.
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    if (g_decimalSeparator != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), g_decimalSeparator);
    return s;
}

// 29 December 1899, 06:00 gives -1.25: day -1, then a quarter day further from zero.
double daysFromDateTime(const QDateTime& dt)
{
    const qint64 days = epoch().date().daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction counts away from zero, as the runtime stores it.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime dateTimeFromDays(double days)
{
    const double whole = std::trunc(days);
    double frac = std::fabs(days - whole);
    qint64 ms = static_cast<qint64>(std::llround(frac * 86400000.0));
    qint64 d = static_cast<qint64>(whole);
    // Rounding to milliseconds can fill a whole day, which QTime cannot hold. 1.9999999999 gives
    // 86400000 ms and so becomes day 2 at midnight.
    if (ms >= 86400000) {
        ms -= 86400000;
        d += days >= 0 ? 1 : -1;
    }
    return QDateTime(epoch().date().addDays(d), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// The factories set the tag and at most one payload field. Integer and Long share i_, while
// Single, Double and Date share d_, so the tag alone tells how a payload is to be read.
Variant Variant::null() { Variant v; v.type_ = VarType::Null; return v; }
Variant Variant::missing() { Variant v; v.type_ = VarType::Error; return v; }
Variant Variant::boolean(bool b) { Variant v; v.type_ = VarType::Boolean; v.b_ = b; return v; }
Variant Variant::integer(std::int16_t i) { Variant v; v.type_ = VarType::Integer; v.i_ = i; return v; }
Variant Variant::lng(std::int32_t l) { Variant v; v.type_ = VarType::Long; v.i_ = l; return v; }
Variant Variant::single(float f) { Variant v; v.type_ = VarType::Single; v.d_ = f; return v; }
Variant Variant::dbl(double d) { Variant v; v.type_ = VarType::Double; v.d_ = d; return v; }
Variant Variant::date(double days) { Variant v; v.type_ = VarType::Date; v.d_ = days; return v; }
Variant Variant::dateTime(const QDateTime& dt) { return date(daysFromDateTime(dt)); }
Variant Variant::string(const QString& s) { Variant v; v.type_ = VarType::String; v.s_ = s; return v; }
Variant Variant::array(VariantArray items)
{
    Variant v;
    v.type_ = VarType::Array;
    v.a_ = std::make_shared<VariantArray>(std::move(items));
    return v;
}

// Empty counts as a number here, but a Date and a text of digits do not; isNumberLike() adds those
// two.
bool Variant::isNumeric() const
{
    switch (type_) {
    case VarType::Empty: case VarType::Boolean: case VarType::Integer: case VarType::Long:
    case VarType::Single: case VarType::Double:
        return true;
    default:
        return false;
    }
}

bool Variant::isNumberLike() const
{
    if (isNumeric() || type_ == VarType::Date)
        return true;
    double d;
    return type_ == VarType::String && parseNumber(s_, d);
}

double Variant::rawNumber() const
{
    switch (type_) {
    // True is -1 as a number, so toInteger() and toLong() give -1 for it as well.
    case VarType::Boolean: return b_ ? -1.0 : 0.0;
    case VarType::Integer: case VarType::Long: return i_;
    case VarType::Single: case VarType::Double: case VarType::Date: return d_;
    default: return 0.0;
    }
}

// Empty counts as 0, but Null raises its own error. A text must pass parseNumber() in full, so an
// empty text is a type mismatch and not 0.
double Variant::toDouble() const
{
    switch (type_) {
    case VarType::Empty: return 0.0;
    case VarType::Null: throw VbError(vberr::InvalidUseOfNull);
    case VarType::Error: case VarType::Array: throw VbError(vberr::TypeMismatch);
    case VarType::String: return toNumberOrThrow(s_);
    default: return rawNumber();
    }
}

float Variant::toSingle() const
{
    const double d = toDouble();
    if (std::fabs(d) > std::numeric_limits<float>::max())
        throw VbError(vberr::Overflow);
    return static_cast<float>(d);
}

std::int16_t Variant::toInteger() const
{
    // Rounding comes before the range check: 32767.4 becomes 32767 and passes, while 32767.5
    // becomes 32768 and overflows.
    const double r = roundHalfEven(toDouble());
    if (r < -32768.0 || r > 32767.0)
        throw VbError(vberr::Overflow);
    return static_cast<std::int16_t>(r);
}

std::int32_t Variant::toLong() const
{
    const double r = roundHalfEven(toDouble());
    if (r < -2147483648.0 || r > 2147483647.0)
        throw VbError(vberr::Overflow);
    return static_cast<std::int32_t>(r);
}

bool Variant::toBoolean() const
{
    switch (type_) {
    case VarType::Empty: return false;
    case VarType::Null: throw VbError(vberr::InvalidUseOfNull);
    case VarType::Boolean: return b_;
    // German and English words are accepted in any letter case, whatever the session's language.
    // Other texts must be numbers: "0" is false, "-1" is true, and an empty text is a type
    // mismatch.
    case VarType::String: {
        const QString t = s_.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("Wahr"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("Falsch"), Qt::CaseInsensitive) == 0)
            return false;
        return toNumberOrThrow(s_) != 0.0;
    }
    default:
        return toDouble() != 0.0;
    }
}

namespace {

// A number as a date: 1 January 100 to 31 December 9999; beyond that overflow (6), as the
// runtime's CDate does, never a date the calendar cannot hold.
double dateInRange(double days)
{
    constexpr double kFirstDay = -657434.0;  // 01.01.0100
    constexpr double kAfterLastDay = 2958466.0;  // 01.01.10000
    // Written as a negated range test so that NaN fails too. The upper bound is exclusive, which
    // lets the last day keep its time of day.
    if (!(days >= kFirstDay && days < kAfterLastDay))
        throw VbError(vberr::Overflow);
    return days;
}

}  // namespace

double Variant::toDate() const
{
    switch (type_) {
    case VarType::Empty: return 0.0;
    case VarType::Null: throw VbError(vberr::InvalidUseOfNull);
    case VarType::Date: return d_;
    case VarType::String: {
        double d;
        // A number is tried first, so "2" means day 2. A text such as "01.02.2024" has two points,
        // fails as a number under either separator and reaches the date formats.
        if (parseNumber(s_, d))
            return dateInRange(d);
        const QString t = s_.trimmed();
        for (const char* f : {"dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm", "dd.MM.yyyy", "yyyy-MM-dd hh:mm:ss",
                              "yyyy-MM-dd", "d.M.yyyy", "hh:mm:ss", "hh:mm", "h:mm"}) {
            QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
            if (!dt.isValid()) {
                const QTime tm = QTime::fromString(t, QLatin1String(f));
                if (tm.isValid())
                    return tm.msecsSinceStartOfDay() / 86400000.0;
                continue;
            }
            return daysFromDateTime(dt);
        }
        throw VbError(vberr::TypeMismatch);
    }
    default:
        return dateInRange(toDouble());
    }
}

QDateTime Variant::toDateTime() const { return dateTimeFromDays(toDate()); }

QString Variant::toString() const
{
    switch (type_) {
    case VarType::Empty: return QString();
    case VarType::Null: throw VbError(vberr::InvalidUseOfNull);
    case VarType::Error: case VarType::Array: throw VbError(vberr::TypeMismatch);
    case VarType::Boolean: return b_ ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Integer: case VarType::Long: return QString::number(i_);
    // The flag limits the stored double to the digits that a single really carries.
    case VarType::Single: return numberToText(d_, true);
    case VarType::Double: return numberToText(d_, false);
    case VarType::Date: {
        const QDateTime dt = dateTimeFromDays(d_);
        const bool hasTime = dt.time().msecsSinceStartOfDay() != 0;
        // A value within day 0 prints as a time alone, so 0.5 gives "12:00:00". Exactly 0 has no
        // time either and gives "30.12.1899", while 2.5 gives "01.01.1900 12:00:00".
        const bool hasDate = std::trunc(d_) != 0;
        if (!hasDate && hasTime)
            return dt.time().toString(QStringLiteral("hh:mm:ss"));
        if (!hasTime)
            return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case VarType::String: return s_;
    }
    return QString();
}

// Reading a value that is not an array gives a shared empty list, where the writable form below
// raises a type mismatch.
const VariantArray& Variant::items() const
{
    static const VariantArray none;
    return a_ ? *a_ : none;
}

VariantArray& Variant::items()
{
    if (type_ != VarType::Array)
        throw VbError(vberr::TypeMismatch);
    // Another holder of the same vector must not see the coming change, so this value moves to its
    // own copy first.
    if (a_.use_count() > 1)
        a_ = std::make_shared<VariantArray>(*a_);  // copy on write
    return *a_;
}

// The types must match before the contents count: Integer 1 and Long 1 are unequal. Two Nulls are
// equal, and arrays compare item by item.
bool Variant::operator==(const Variant& o) const
{
    if (type_ != o.type_)
        return false;
    switch (type_) {
    case VarType::Empty: case VarType::Null: case VarType::Error: return true;
    case VarType::Boolean: return b_ == o.b_;
    case VarType::Integer: case VarType::Long: return i_ == o.i_;
    case VarType::Single: case VarType::Double: case VarType::Date: return d_ == o.d_;
    case VarType::String: return s_ == o.s_;
    case VarType::Array: return items() == o.items();
    }
    return false;
}

// Gives a text for Null, missing and array values too, where toString() raises an error. 9 and 17
// digits are enough to tell any two singles or doubles apart.
QString Variant::debugText() const
{
    switch (type_) {
    case VarType::Empty: return QStringLiteral("Empty");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Error: return QStringLiteral("Missing");
    case VarType::Boolean: return QStringLiteral("Boolean(%1)").arg(b_ ? "True" : "False");
    case VarType::Integer: return QStringLiteral("Integer(%1)").arg(i_);
    case VarType::Long: return QStringLiteral("Long(%1)").arg(i_);
    case VarType::Single: return QStringLiteral("Single(%1)").arg(d_, 0, 'g', 9);
    case VarType::Double: return QStringLiteral("Double(%1)").arg(d_, 0, 'g', 17);
    case VarType::Date: return QStringLiteral("Date(%1)").arg(d_, 0, 'g', 17);
    case VarType::String: return QStringLiteral("String(\"%1\")").arg(s_);
    case VarType::Array: return QStringLiteral("Array[%1]").arg(items().size());
    }
    return {};
}

}  // namespace velm
