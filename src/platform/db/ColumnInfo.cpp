/*
 * Carries values between Variants and the typed columns of a table. kindOf reduces a declared type
 * to a kind; accept converts a value to that kind before it is written, or refuses it; read turns
 * a stored cell back into a Variant. The two directions differ in strictness: accept refuses what
 * does not fit, while read widens or falls back to text, so that unexpected stored values can
 * still be shown.
 */
#include "platform/db/ColumnInfo.h"

#include "platform/core/VbError.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace velm {

namespace {

// Used inside the refusal message. A value that has no text form is described by debugText
// instead, so that the conversion error does not replace the refusal.
QString shownValue(const Variant& v)
{
    if (v.isString())
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    try {
        return v.toString();
    } catch (const VbError&) {
        return v.debugText();
    }
}

// SQLite integers have 64 bits. What does not fit a Long becomes a Double: 3000000000 is returned
// as Double 3000000000.
Variant integerValue(sqlite3_int64 i)
{
    if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
        return Variant::lng(std::int32_t(i));
    return Variant::dbl(double(i));
}

QString textOf(sqlite3_stmt* stmt, int column)
{
    // The text is fetched before its length, because fetching may convert the cell to UTF-8 and
    // the byte count must be that of the converted text.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(p, sqlite3_column_bytes(stmt, column));
}

}  // namespace

ColumnKind ColumnInfo::kindOf(const QString& declaredType)
{
    // Only the first word counts: "varchar(50)" becomes "VARCHAR" and "TEXT COLLATE JET" becomes
    // "TEXT".
    QString t = declaredType.trimmed().toUpper();
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].isSpace() || t[i] == QLatin1Char('(')) {
            t.truncate(i);
            break;
        }
    }
    if (t.isEmpty())
        return ColumnKind::Untyped;
    if (t == u"BIT" || t == u"BOOLEAN" || t == u"BOOL" || t == u"YESNO" || t == u"LOGICAL")
        return ColumnKind::Boolean;
    if (t == u"SHORT" || t == u"SMALLINT" || t == u"INTEGER2" || t == u"INT2")
        return ColumnKind::Integer;
    if (t == u"LONG" || t == u"INT" || t == u"INTEGER" || t == u"INTEGER4" || t == u"INT4" || t == u"COUNTER"
        || t == u"AUTOINCREMENT" || t == u"BIGINT")
        return ColumnKind::Long;
    if (t == u"SINGLE" || t == u"FLOAT4" || t == u"IEEESINGLE")
        return ColumnKind::Single;
    if (t == u"DOUBLE" || t == u"FLOAT" || t == u"FLOAT8" || t == u"REAL" || t == u"NUMERIC" || t == u"DECIMAL"
        || t == u"IEEEDOUBLE" || t == u"NUMBER" || t == u"CURRENCY")
        return ColumnKind::Double;
    if (t == u"DATETIME" || t == u"DATE" || t == u"TIME" || t == u"TIMESTAMP")
        return ColumnKind::Date;
    // A partial match, so that LONGTEXT and NVARCHAR are found as well.
    if (t.contains(u"TEXT") || t.contains(u"CHAR") || t == u"MEMO" || t == u"STRING" || t == u"CLOB")
        return ColumnKind::Text;
    return ColumnKind::Untyped;
}

bool ColumnInfo::isNumeric() const
{
    return kind != ColumnKind::Untyped && kind != ColumnKind::Text;
}

Variant ColumnInfo::accept(const Variant& value) const
{
    // Always throws; the declared return type only lets callers write "return refuse()".
    auto refuse = [&]() -> Variant {
        throw VbError(vberr::DatabaseConstraint,
                      QStringLiteral("Der Wert %1 ist für das Feld [%2] der Tabelle [%3] nicht zulässig.")
                          .arg(shownValue(value), name, table));
    };
    // Decided before the kind is looked at, so an Untyped column also receives Null for Empty.
    if (value.isEmpty() || value.isNull())
        return Variant::null();
    if (value.isMissing() || value.isArray())
        return refuse();
    if (kind == ColumnKind::Untyped)
        return value;
    if (kind == ColumnKind::Text)
        return value.isString() ? value : Variant::string(value.toString());

    // Text columns have returned above, so a blank text stays a text there and becomes Null only
    // in the other typed columns.
    if (value.isString() && value.toString().trimmed().isEmpty())
        return Variant::null();

    double d = 0;
    if (value.isString()) {
        try {
            if (kind == ColumnKind::Boolean)
                return Variant::boolean(value.toBoolean());
            if (kind == ColumnKind::Date)
                d = value.toDate();
            else if (!parseNumber(value.toString(), d))
                return refuse();
        } catch (const VbError&) {
            // The refuse() inside the try lands here too and is raised again with the same
            // message. Callers thus see DatabaseConstraint and not the conversion's own error
            // number.
            return refuse();
        }
    } else {
        d = value.rawNumber();
    }
    // NaN compares false with both limits, so without this test it would pass the range checks
    // below and reach the casts.
    if (!std::isfinite(d))
        return refuse();

    switch (kind) {
    case ColumnKind::Boolean:
        return Variant::boolean(d != 0.0);
    case ColumnKind::Integer: {
        // Rounding comes before the range check: 32767.4 becomes 32767 and is taken, 32767.5
        // becomes 32768 and is refused. 2.5 is stored as 2.
        const double r = roundHalfEven(d);
        if (r < -32768.0 || r > 32767.0)
            return refuse();
        return Variant::integer(std::int16_t(r));
    }
    case ColumnKind::Long: {
        const double r = roundHalfEven(d);
        if (r < -2147483648.0 || r > 2147483647.0)
            return refuse();
        return Variant::lng(std::int32_t(r));
    }
    case ColumnKind::Single:
        // Checked before the cast, since converting a double outside the range of float is
        // undefined.
        if (std::fabs(d) > std::numeric_limits<float>::max())
            return refuse();
        return Variant::single(float(d));
    case ColumnKind::Double:
        return Variant::dbl(d);
    case ColumnKind::Date:
        return Variant::date(d);
    default:
        return value;
    }
}

Variant ColumnInfo::read(sqlite3_stmt* stmt, int column, ColumnKind kind)
{
    // Asked before any value is fetched, because a conversion made by fetching leaves the reported
    // type undefined.
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL)
        return Variant::null();
    if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
        // A numeric column never holds text in our files; a foreign file may: show it as it is.
        return Variant::string(textOf(stmt, column));
    }
    switch (kind) {
    case ColumnKind::Boolean:
        return Variant::boolean(sqlite3_column_double(stmt, column) != 0.0);
    case ColumnKind::Integer: {
        // SQLite does not enforce the declared width, so 40000 in a SHORT column is read as a
        // Long. A stored fraction such as 2.5 is kept as a Double instead of being rounded.
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 i = sqlite3_column_int64(stmt, column);
            if (i >= -32768 && i <= 32767)
                return Variant::integer(std::int16_t(i));
            return integerValue(i);
        }
        return Variant::dbl(sqlite3_column_double(stmt, column));
    }
    case ColumnKind::Long:
        if (type == SQLITE_INTEGER)
            return integerValue(sqlite3_column_int64(stmt, column));
        return Variant::dbl(sqlite3_column_double(stmt, column));
    case ColumnKind::Single:
        return Variant::single(float(sqlite3_column_double(stmt, column)));
    case ColumnKind::Double:
        return Variant::dbl(sqlite3_column_double(stmt, column));
    case ColumnKind::Date:
        return Variant::date(sqlite3_column_double(stmt, column));
    case ColumnKind::Text:
        return Variant::string(textOf(stmt, column));
    case ColumnKind::Untyped:
        break;
    }
    // Null, text and blob cells have returned above, so only whole and floating-point numbers are
    // left here.
    if (type == SQLITE_INTEGER)
        return integerValue(sqlite3_column_int64(stmt, column));
    return Variant::dbl(sqlite3_column_double(stmt, column));
}

}  // namespace velm
