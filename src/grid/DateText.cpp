/*
 * Reads a trimmed text as a date, then as a time, then as both, split at the first white space,
 * and returns the first reading that fits as a count of days. The patterns are anchored, so extra
 * characters make a reading fail, and the validity check of Qt rejects values such as 31.02.2003
 * or 25:00.
 */
#include "grid/DateText.h"

#include "platform/core/LocaleInfo.h"
#include "platform/core/Variant.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace velm {

namespace {

// The length decides, not the value: "29" gives 2029 and "30" gives 1930, while four digits are
// taken as they stand.
int fullYear(const QString& y)
{
    const int v = y.toInt();
    if (y.size() > 2)
        return v;
    return v < 30 ? 2000 + v : 1900 + v;
}

bool readDate(const QString& t, QDate& out)
{
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4}|\\d{2})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression slashed(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})$"));
    QRegularExpressionMatch m = dotted.match(t);
    if (m.hasMatch()) {
        out = QDate(fullYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
        return out.isValid();
    }
    m = iso.match(t);
    if (m.hasMatch()) {
        out = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return out.isValid();
    }
    m = slashed.match(t);
    if (m.hasMatch()) {
        // The order depends on the session's language: 3/1/2003 is 1 March in English and 3
        // January otherwise.
        const bool english = LocaleInfo::current().sprache() == kLanguageEnglish;
        const int a = m.captured(1).toInt(), b = m.captured(2).toInt();
        out = QDate(fullYear(m.captured(3)), english ? a : b, english ? b : a);
        return out.isValid();
    }
    return false;
}

bool readTime(const QString& t, QTime& out)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return false;
    out = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    return out.isValid();
}

}  // namespace

bool readDateTimeText(const QString& text, double& days)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    QDate d;
    QTime tm;
    if (readDate(t, d)) {
        days = daysFromDateTime(QDateTime(d, QTime(0, 0)));
        return true;
    }
    if (readTime(t, tm)) {
        // 8:00 is 28,800,000 of 86,400,000 ms, about 0.3333.
        days = tm.msecsSinceStartOfDay() / 86400000.0;
        return true;
    }
    const int space = t.indexOf(QRegularExpression(QStringLiteral("\\s")));
    if (space > 0 && readDate(t.left(space), d) && readTime(t.mid(space).trimmed(), tm)) {
        days = daysFromDateTime(QDateTime(d, tm));
        return true;
    }
    return false;
}

}  // namespace velm
