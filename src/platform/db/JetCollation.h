#pragma once
// Text comparison as Jet does it: case-insensitive and Unicode-aware ("m" equals "M",
// "äpfel" equals "Äpfel", "Äpfel" sorts between "Apfel" and "Birne"). Installed on every
// connection as the collation JET (which the schema gives every text column) and as the
// LIKE operator (Unicode case-insensitive, with % and _ and an optional ESCAPE character).

#include <QString>

struct sqlite3;

namespace velm {

class JetCollation {
public:
    static constexpr const char* name = "JET";

    // Registers the collation and like() (two and three arguments) on a database handle.
    static void install(sqlite3* db);

    // <0, 0, >0
    static int compare(const QString& a, const QString& b);
    // `text` LIKE `pattern` [ESCAPE `escape`]; a null escape means none.
    static bool like(const QString& text, const QString& pattern, QChar escape = QChar());
};

}  // namespace velm
