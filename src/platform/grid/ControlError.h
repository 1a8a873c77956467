/*
 * Names the error numbers and pairs them with their German messages, so that callers need not
 * write the text themselves. The function only builds the error; throwing it is left to the
 * caller.
 */
#pragma once
// The run-time errors that the grid and the form controls raise when a property is given a
// value they refuse.

#include "platform/core/VbError.h"

namespace velm::controlerr {

constexpr int ObjectNotAnArray = 343;
constexpr int InvalidPropertyValue = 380;
constexpr int InvalidPropertyIndex = 381;
constexpr int PropertyReadOnly = 383;
constexpr int InvalidRowValue = 30009;
constexpr int InvalidColValue = 30010;
constexpr int CannotRemoveLastRow = 30015;

inline VbError error(int number)
{
    switch (number) {
    // The messages hold umlauts, so the compiler has to read this file in the encoding it is saved
    // in.
    case ObjectNotAnArray: return VbError(number, QStringLiteral("Objekt ist kein Datenfeld"));
    case InvalidPropertyValue: return VbError(number, QStringLiteral("Unzulässiger Eigenschaftswert"));
    case InvalidPropertyIndex: return VbError(number, QStringLiteral("Unzulässiger Index für Eigenschaftenfeld"));
    case PropertyReadOnly: return VbError(number, QStringLiteral("Eigenschaft ist schreibgeschützt"));
    case InvalidRowValue: return VbError(number, QStringLiteral("Ungültiger Wert für Zeile"));
    case InvalidColValue: return VbError(number, QStringLiteral("Ungültiger Wert für Spalte"));
    case CannotRemoveLastRow: return VbError(number, QStringLiteral("Die letzte nicht fixierte Zeile kann nicht entfernt werden"));
    // A number outside the list is still accepted, but no message is passed for it.
    default: return VbError(number);
    }
}

}  // namespace velm::controlerr
