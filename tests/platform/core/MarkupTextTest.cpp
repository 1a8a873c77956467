#include "platform/core/MarkupText.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace velm;

namespace {

// The runs in one line: a plain run as 'text'; a group as its code, then its count (#n for
// the error its count raised, !fault for a broken group) and 'the characters it governs'.
QString describe(const std::vector<MarkupRun>& runs)
{
    QStringList out;
    for (const MarkupRun& r : runs) {
        QString head;
        if (r.isGroup) {
            head = r.code;
            switch (r.fault) {
            case MarkupFault::NoComma: head += QStringLiteral("!NoComma"); break;
            case MarkupFault::NoClosingBrace: head += QStringLiteral("!NoClosingBrace"); break;
            case MarkupFault::BraceBeforeComma: head += QStringLiteral("!BraceBeforeComma"); break;
            case MarkupFault::None:
                head += r.countError ? QStringLiteral("#%1").arg(r.countError->number()) : QString::number(r.count);
                break;
            }
        }
        out << head + QLatin1Char('\'') + r.text + QLatin1Char('\'');
    }
    return out.join(QLatin1Char(' '));
}

}  // namespace

TEST(MarkupText, SplitsIntoPlainRunsAndGroups)
{
    struct Case {
        const char* text;
        const char* runs;
    };
    const Case cases[] = {
        {"", "''"},
        {"E-Modul", "'E-Modul'"},
        {"m{t,1}c", "'m' t1'c'"},
        // A group that opens the text has no plain run before it; adjacent groups have an
        // empty one between them.
        {"{g,1}r{t,1}s", "g1'r' '' t1's'"},
        {"{gt,1}a{gh,2}bcd", "gt1'a' '' gh2'bc' 'd'"},
        {"1.5*10{h,3}-03", "'1.5*10' h3'-03'"},
        // "c" governs nothing; every other code, known or not, the next count characters.
        {"20{c,176}C", "'20' c176'' 'C'"},
        {"{c,65}BC", "c65'' 'BC'"},
        {"{s,1}3{q,2}uvw", "s1'3' '' q2'uv' 'w'"},
        {"{h,0}ab", "h0'' 'ab'"},
        {"x{t,5}ab", "'x' t5'ab'"},  // fewer characters than counted
        {"{t,3}{h,1}x", "t3'{h,' '1}x'"},  // a brace among the governed characters is text
        // Broken groups.
        {"a{t1}b", "'a' !NoComma''"},
        {"q{t,1", "'q' t!NoClosingBrace''"},
        {"{a}{t,1}x", "a}{t!BraceBeforeComma'' '' t1'x'"},
        {"{t,-2}ab", "t-2'' 'ab'"},
        {"{h,z}ab", "h#13'' 'ab'"},
        {"{t,40000}ab", "t#6'' 'ab'"},
        {"{c,-3}x", "c-3'' 'x'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(splitMarkup(QString::fromUtf8(c.text))), QString::fromUtf8(c.runs)) << c.text;
}

TEST(MarkupText, AnUnusableCountGovernsNothingOrTheLastUsableCount)
{
    struct Case {
        const char* text;
        const char* governsNone;
        const char* keepsLast;
    };
    const Case cases[] = {
        {"a{t,2}bc{t,x}de{t,z}q", "'a' t2'bc' '' t#13'' 'de' t#13'' 'q'", "'a' t2'bc' '' t#13'de' '' t#13'q'"},
        {"{t,x}yz", "t#13'' 'yz'", "t#13'' 'yz'"},  // none before the first
        {"{c,2}{t,-1}abc", "c2'' '' t-1'' 'abc'", "c2'' '' t-1'ab' 'c'"},  // a "c" count counts
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(describe(splitMarkup(text, UnusableCount::GovernsNone)), QString::fromUtf8(c.governsNone)) << c.text;
        EXPECT_EQ(describe(splitMarkup(text, UnusableCount::KeepsLastCount)), QString::fromUtf8(c.keepsLast)) << c.text;
    }
}

TEST(MarkupText, MeasuredTextLeavesTheGroupsOut)
{
    struct Case {
        const char* text;
        const char* measured;
    };
    const Case cases[] = {
        {"", ""},       {"x{t,1}2", "x2"}, {"1*10{h,3}-03", "1*10-03"}, {"20{c,176}C", "20C"},
        {"a{b", "a{b"}, {"{a}{b", "{b"},   {"}{x}y", "}y"},            {"a{t1}b", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withoutMarkupGroups(QString::fromUtf8(c.text)), QString::fromUtf8(c.measured)) << c.text;
}
