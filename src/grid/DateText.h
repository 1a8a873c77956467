#pragma once
// Reading a cell text as a date, a time of day or both, as the user writes them: 1.3.2003,
// 01.03.03, 2003-03-01, (English sessions: 3/1/2003), 8:00, 23:50:00, and a date followed by
// a time. Two-digit years run from 1930 to 2029. Pure numbers are not dates.

#include <QString>

namespace velm {

// Days from 1899-12-30 00:00 (a time alone gives its fraction of a day); false when the
// text is neither a date nor a time.
bool readDateTimeText(const QString& text, double& days);
inline bool isDateTimeText(const QString& text)
{
    double d = 0;
    return readDateTimeText(text, d);
}

}  // namespace velm
