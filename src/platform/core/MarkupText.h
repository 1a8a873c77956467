#pragma once
// Markup text: plain characters and groups "{code,count}" that give the next count characters
// a style of the renderer's (a font, a raised or lowered baseline). The group of code "c"
// stands for the one character whose number in the code page is its count and governs none.
// The renderers (chart texts, grid captions) keep their own fonts, shifts and error boxes;
// what they share is here: how a text splits into runs, and the text that is measured. Those
// on an output object also share each run's characters and font (platform/draw/MarkupRuns.h).

#include "platform/core/VbError.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace velm {

// How a group is broken.
enum class MarkupFault {
    None,
    NoComma,           // no comma after the opening brace: the text ends with this group
    NoClosingBrace,    // a comma, but no closing brace after the opening one: the text ends here
    BraceBeforeComma,  // the first closing brace comes before the comma: the group ends there
};

// What a group whose count is of no use (no number, beyond 16 bits, negative) governs.
enum class UnusableCount {
    GovernsNone,     // no characters: they follow as plain text
    KeepsLastCount,  // as many as the last group with a usable count (none before any)
};

struct MarkupRun {
    bool isGroup = false;
    // A group's code: the characters between the opening brace and the first comma after it
    // (empty when there is no comma).
    QString code;
    // A well-formed group's count as written; when it does not read as a 16-bit number, the
    // error that reading raised (13 no number, 6 out of range) stands in countError and count
    // is 0. A broken group reads no count.
    std::int16_t count = 0;
    std::optional<VbError> countError;
    MarkupFault fault = MarkupFault::None;
    // A plain run's characters, or the characters the group governs (the next count after its
    // closing brace, fewer where the text ends first; none for "c" and for a broken group).
    QString text;
};

// The runs of a text in order: the plain text before every group that does not open the text
// (empty between adjacent groups), the group, and the text after the last group when any is
// left. A text without groups is one plain run, also when it is empty. A broken group is
// reported as such; after NoComma and NoClosingBrace nothing follows.
std::vector<MarkupRun> splitMarkup(const QString& text, UnusableCount unusable = UnusableCount::GovernsNone);

// The text with every group taken out: from each "{" through the first "}" after it, until a
// "{" has no "}" after it. The characters the groups govern stay. Texts are measured this way.
QString withoutMarkupGroups(const QString& text);

}  // namespace velm
