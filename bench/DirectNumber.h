#pragma once
// The number of a typed number text as a bare program reads it: the characters copied with the
// decimal comma made a point, then std::from_chars (0 for a text that is no number).

#include <QString>

#include <charconv>

namespace velm::bench {

inline double directNumber(const QString& text)
{
    char buf[64];
    int k = 0;
    for (const QChar c : text) {
        if (k == int(sizeof buf))
            return 0;
        const char16_t u = c.unicode();
        if (u == u' ')
            continue;
        buf[k++] = u == u',' ? '.' : char(u);
    }
    double d = 0;
    std::from_chars(buf, buf + k, d);
    return d;
}

}  // namespace velm::bench
