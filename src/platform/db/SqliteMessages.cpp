/*
 * Turns an engine result code into a sentence for the user by a linear search of a constant table
 * that pairs each primary code with a German and an English text, kept as UTF-8.
 */
#include "platform/db/SqliteMessages.h"

#include "platform/core/LocaleInfo.h"

#include <sqlite3.h>

namespace velm::SqliteMessages {

namespace {

struct Entry {
    int code;
    const char* german;
    const char* english;
};

constexpr Entry kEntries[] = {
    {SQLITE_BUSY, "die Datenbank wird von einem anderen Programm benutzt", "the database is in use by another program"},
    {SQLITE_LOCKED, "die Datenbank wird von einem anderen Programm benutzt", "the database is in use by another program"},
    {SQLITE_READONLY, "die Datenbank ist schreibgeschützt und kann nicht geändert werden",
     "the database is read-only and cannot be changed"},
    {SQLITE_IOERR, "Lese- oder Schreibfehler auf dem Datenträger", "read or write error on the disk"},
    {SQLITE_CORRUPT, "die Datenbankdatei ist beschädigt", "the database file is damaged"},
    {SQLITE_NOTADB, "die Datei ist keine Datenbank", "the file is not a database"},
    {SQLITE_FULL, "der Datenträger ist voll", "the disk is full"},
    {SQLITE_CANTOPEN, "die Datenbankdatei kann nicht geöffnet werden", "the database file cannot be opened"},
    {SQLITE_PERM, "der Zugriff auf die Datenbankdatei ist nicht erlaubt", "access to the database file is not allowed"},
    {SQLITE_NOMEM, "zu wenig Arbeitsspeicher", "out of memory"},
    {SQLITE_INTERRUPT, "der Vorgang wurde abgebrochen", "the operation was interrupted"},
};

}  // namespace

QString text(int rc, const QString& engineText)
{
    // Any session language other than English gets the German text.
    const bool english = LocaleInfo::current().sprache() == kLanguageEnglish;
    for (const Entry& e : kEntries) {
        // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266
        // & 0xff gives 10, SQLITE_IOERR.
        if (e.code == (rc & 0xff))
            return QString::fromUtf8(english ? e.english : e.german);
    }
    // Codes outside the table, such as SQLITE_CONSTRAINT, keep the engine's own wording.
    return engineText;
}

}  // namespace velm::SqliteMessages
