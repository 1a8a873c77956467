/*
 * Gives SQLite a text order and a LIKE operator that both disregard case, through callbacks
 * registered on each handle passed to install(). The two work differently: sorting and equality go
 * through a German QCollator, while LIKE folds the case of both texts and compares them character
 * by character.
 */
#include "platform/db/JetCollation.h"

#include <QCollator>
#include <QLocale>

#include <sqlite3.h>

#include <cstring>
#include <vector>

namespace velm {

namespace {

// Each thread builds its own collator on its first comparison, so comparisons need no lock.
QCollator& collator()
{
    // One fixed order (German rules, without regard to case), whatever the user's locale,
    // so that a file sorts the same in every session.
    thread_local QCollator c = [] {
        QCollator k{QLocale(QLocale::German, QLocale::Germany)};
        k.setCaseSensitivity(Qt::CaseInsensitive);
        k.setNumericMode(false);
        k.setIgnorePunctuation(false);
        return k;
    }();
    return c;
}

int collate(void*, int n1, const void* p1, int n2, const void* p2)
{
    // Identical bytes are equal without the conversion to UTF-16, which spares the collator for
    // exact matches.
    if (n1 == n2 && std::memcmp(p1, p2, std::size_t(n1)) == 0)
        return 0;
    return JetCollation::compare(QString::fromUtf8(static_cast<const char*>(p1), n1),
                                 QString::fromUtf8(static_cast<const char*>(p2), n2));
}

QString valueText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// like(pattern, text [, escape]) as SQLite calls it for "text LIKE pattern [ESCAPE escape]".
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    QChar escape;
    if (argc == 3) {
        const QString e = valueText(argv[2]);
        // The size counts UTF-16 units, so a character that needs a surrogate pair is refused too.
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    sqlite3_result_int(ctx, JetCollation::like(valueText(argv[1]), valueText(argv[0]), escape) ? 1 : 0);
}

}  // namespace

void JetCollation::install(sqlite3* db)
{
    sqlite3_create_collation(db, name, SQLITE_UTF8, nullptr, &collate);
    for (int args : {2, 3})
        sqlite3_create_function(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &likeFunction, nullptr, nullptr);
}

int JetCollation::compare(const QString& a, const QString& b)
{
    return collator().compare(a, b);
}

bool JetCollation::like(const QString& text, const QString& pattern, QChar escape)
{
    enum Kind : char { Literal, One, Any };
    struct Token {
        Kind kind;
        QChar c;
    };
    const QString p = pattern.toCaseFolded();
    const QString t = text.toCaseFolded();
    // The escape is folded like the pattern; otherwise an escape "X" would never be found in a
    // pattern where it has become "x".
    const QChar esc = escape.isNull() ? QChar() : QString(escape).toCaseFolded().at(0);
    std::vector<Token> tokens;
    tokens.reserve(std::size_t(p.size()));
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        // With the escape "!", the pattern "10!%" becomes the literals 1, 0 and %. An escape at
        // the very end has nothing to protect and counts as a literal.
        if (!esc.isNull() && c == esc && i + 1 < p.size())
            tokens.push_back({Literal, p[++i]});
        else if (c == QLatin1Char('%'))
            tokens.push_back({Any, {}});
        else if (c == QLatin1Char('_'))
            tokens.push_back({One, {}});
        else
            tokens.push_back({Literal, c});
    }
    // Wildcard match with backtracking to the last '%'.
    std::size_t ti = 0, pi = 0, star = std::size_t(-1), mark = 0;
    const std::size_t tn = std::size_t(t.size()), pn = tokens.size();
    while (ti < tn) {
        if (pi < pn && (tokens[pi].kind == One || (tokens[pi].kind == Literal && tokens[pi].c == t[ti]))) {
            ++pi;
            ++ti;
        } else if (pi < pn && tokens[pi].kind == Any) {
            star = pi++;
            mark = ti;
        } else if (star != std::size_t(-1)) {
            // Lets the last '%' take one more character and tries again behind it. For "a%bc" on
            // "abbc", the first b matches but c then fails on the second b; mark goes from 1 to 2,
            // and "bc" matches from there.
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up, so what remains of the pattern may only be '%', each matching nothing:
    // "ab%" matches "ab", "ab_" does not.
    while (pi < pn && tokens[pi].kind == Any)
        ++pi;
    return pi == pn;
}

}  // namespace velm
