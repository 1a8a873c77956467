#pragma once
// The locale-independent number reader: an optional sign, digits and an optional decimal part
// after a point; reading stops at the first character that does not fit ("3a" -> 3,
// "2,5" -> 2, "" -> 0). Leading blanks are skipped.

#include <QString>

namespace velm {

double leadingNumber(const QString& text);

}  // namespace velm
