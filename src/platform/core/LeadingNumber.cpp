#include "platform/core/LeadingNumber.h"

namespace velm {

double leadingNumber(const QString& s)
{
    QString t;
    int i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        t += s[i++];
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128)
            t += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            t += c;
        } else
            break;
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? d : 0.0;
}

}  // namespace velm
