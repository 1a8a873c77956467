#pragma once
// A tagged value with the conversion rules of the program's original runtime:
// Empty converts to 0 / "" / False / date 0, Null where a value is needed raises 94,
// a text that is not a number raises 13, overflow raises 6, halves round to even.

#include <QChar>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace velm {

enum class VarType { Empty, Null, Error, Boolean, Integer, Long, Single, Double, Date, String, Array };

class Variant;
using VariantArray = std::vector<Variant>;

class Variant {
public:
    Variant() = default;  // Empty

    // Explicit factories: a value's kind never changes silently.
    static Variant null();
    static Variant missing();  // the marker of an omitted optional argument
    static Variant boolean(bool b);
    static Variant integer(std::int16_t i);
    static Variant lng(std::int32_t l);
    static Variant single(float f);
    static Variant dbl(double d);
    static Variant date(double days);  // days from 1899-12-30 00:00, fraction = time of day
    static Variant dateTime(const QDateTime& dt);
    static Variant string(const QString& s);
    static Variant array(VariantArray items);

    VarType type() const { return type_; }
    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isMissing() const { return type_ == VarType::Error; }
    bool isString() const { return type_ == VarType::String; }
    bool isArray() const { return type_ == VarType::Array; }
    // Boolean, Integer, Long, Single, Double (and Empty, as the runtime counts it).
    bool isNumeric() const;
    // True when the value converts to a number: numbers, Empty, dates and number texts.
    bool isNumberLike() const;

    // Conversions; each throws VbError (6, 13 or 94) as the runtime does.
    std::int16_t toInteger() const;  // CInt
    std::int32_t toLong() const;     // CLng
    float toSingle() const;          // CSng
    double toDouble() const;         // CDbl
    bool toBoolean() const;          // CBool
    double toDate() const;           // CDate, as days
    QDateTime toDateTime() const;
    QString toString() const;        // CStr, numbers with the session's decimal separator

    // The stored value of a Date or a number as double, without range checks (Null/Empty give 0).
    double rawNumber() const;

    const VariantArray& items() const;
    VariantArray& items();

    bool operator==(const Variant& o) const;  // same kind and same value
    bool operator!=(const Variant& o) const { return !(*this == o); }

    // A short description for test output, e.g. "Single(2.5)".
    QString debugText() const;

private:
    VarType type_ = VarType::Empty;
    bool b_ = false;
    std::int32_t i_ = 0;  // Integer and Long
    double d_ = 0.0;      // Single (held exactly as float), Double, Date
    QString s_;
    std::shared_ptr<VariantArray> a_;
};

// Arrays of texts, of Integers and of Singles, for the list-valued settings of the windows
// and the drawing.
Variant stringArray(std::initializer_list<const char*> items);
Variant integerArray(std::initializer_list<int> items);
Variant singleArray(std::initializer_list<float> items);

// Rounds to the nearest whole number, halves to the even neighbour.
double roundHalfEven(double v);
// Rounds to a number of decimals, halves to the even neighbour (decimal halves as written).
double roundHalfEven(double v, int decimals);

// The decimal separator used by text <-> number conversions of the session.
// Set once at start (and by tests); "." by default.
void setSessionDecimalSeparator(QChar sep);
QChar sessionDecimalSeparator();

// Reads a number text with the session's decimal separator; false when it is none.
// Leading and trailing blanks are allowed, the other separator is not.
bool parseNumber(const QString& text, double& out);

// Formats a number the way CStr does: up to 15 (7 for Single) significant digits,
// no trailing zeros, the session's decimal separator, exponent form for large values.
QString numberToText(double v, bool single = false);

// Days from 1899-12-30 <-> QDateTime (local, no time zone arithmetic).
double daysFromDateTime(const QDateTime& dt);
QDateTime dateTimeFromDays(double days);

}  // namespace velm
