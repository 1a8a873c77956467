#pragma once
// The engine's complaints that a user can meet (a file in use, read-only, damaged, not a
// database, a full disk, ...) in the session's language, German or English. The engine
// itself speaks English only.

#include <QString>

namespace velm::SqliteMessages {

// The text for the engine's result code `rc` (extended codes count as their primary code), in
// the language of the current locale; `engineText` when the code is not one of them.
QString text(int rc, const QString& engineText);

}  // namespace velm::SqliteMessages
