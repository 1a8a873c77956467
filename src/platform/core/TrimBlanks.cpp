/*
 * Moves two indices inwards over spaces and returns the slice between them, empty for an all-blank
 * text.
 */
#include "platform/core/TrimBlanks.h"

namespace velm {

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace velm
