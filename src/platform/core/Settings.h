#pragma once
// The per-user settings store of the program family: application "TERRAV"; the family
// database folder lies in section "Extras", key "Datenbankpfad". Tests point the store at
// a file of their own.

#include <QString>

namespace velm {

class Settings {
public:
    // The stored text; the empty text when the key is missing.
    static QString value(const QString& section, const QString& key);
    static void setValue(const QString& section, const QString& key, const QString& value);

    // DATENBANKPFAD: section "Extras", key "Datenbankpfad".
    static QString databaseFolder();
    static void setDatabaseFolder(const QString& folder);

    // Keeps the store in this INI file instead of the user's store; the empty text goes
    // back to the user's store.
    static void setFileOverride(const QString& path);
    static QString fileOverride();
};

}  // namespace velm
