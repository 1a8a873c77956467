#pragma once
// One column of a table as the database declares it, and the value rules of its kind:
// what a column of that kind accepts (and turns it into) and how its stored values read back.

#include "platform/core/Variant.h"

#include <QString>

struct sqlite3_stmt;

namespace velm {

// The value kinds of the database, taken from the declared type of a column.
enum class ColumnKind {
    Untyped,  // no or unknown declared type: values read back by their storage class
    Boolean,  // BIT: stored 1/0, read as Boolean (True = -1)
    Integer,  // SHORT / SMALLINT: 16-bit
    Long,     // LONG / INT / INTEGER: 32-bit
    Single,   // SINGLE
    Double,   // DOUBLE / FLOAT / REAL / NUMERIC
    Date,     // DATETIME: days from 1899-12-30, stored as REAL
    Text,     // TEXT / MEMO / LONGTEXT / CHAR / VARCHAR
};

struct ColumnInfo {
    QString table;
    QString name;
    QString declaredType;
    ColumnKind kind = ColumnKind::Untyped;
    bool notNull = false;

    // The kind of a declared type ("SINGLE", "TEXT COLLATE JET", "LONGTEXT", ...).
    static ColumnKind kindOf(const QString& declaredType);

    bool isNumeric() const;

    // The value as this column stores it. Numeric and Boolean columns take numbers,
    // Booleans and number texts in the session's number format ("12,345" in a German
    // session is 12.345); a blank text and Empty become Null. Anything else (a text that
    // is not a number, a value out of range) is refused with VbError DatabaseConstraint
    // naming the value, the column and the table; nothing is stored then.
    Variant accept(const Variant& value) const;

    // A stored value read back with the rules of a kind (Null stays Null).
    static Variant read(sqlite3_stmt* stmt, int column, ColumnKind kind);
};

}  // namespace velm
