#pragma once
// Removes leading and trailing blanks: spaces only; tabs and other white space stay (unlike
// QString::trimmed). The view form returns a part of the text it is given.

#include <QString>
#include <QStringView>

namespace velm {

QStringView trimBlanks(QStringView text);
inline QString trimBlanks(const QString& text) { return trimBlanks(QStringView(text)).toString(); }

}  // namespace velm
