#include "platform/core/MarkupText.h"

#include "platform/core/Variant.h"

namespace velm {

std::vector<MarkupRun> splitMarkup(const QString& text, UnusableCount unusable)
{
    std::vector<MarkupRun> runs;
    auto plain = [&](QString characters) {
        MarkupRun run;
        run.text = std::move(characters);
        runs.push_back(std::move(run));
    };
    const qsizetype length = text.size();
    qsizetype pos = 0;
    std::int16_t lastCount = 0;
    // Every group ends past its opening brace, so a malformed text cannot keep the reading
    // from moving on.
    do {
        const qsizetype open = text.indexOf(QLatin1Char('{'), pos);
        if (open < 0) {
            plain(text.mid(pos));
            break;
        }
        if (open > 0)
            plain(text.mid(pos, open - pos));
        MarkupRun group;
        group.isGroup = true;
        const qsizetype comma = text.indexOf(QLatin1Char(','), open + 1);
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        if (comma < 0) {
            group.fault = MarkupFault::NoComma;
            runs.push_back(std::move(group));
            break;
        }
        group.code = text.mid(open + 1, comma - open - 1);
        if (close < 0 || close < comma) {
            group.fault = close < 0 ? MarkupFault::NoClosingBrace : MarkupFault::BraceBeforeComma;
            runs.push_back(std::move(group));
            if (close < 0)
                break;
            pos = close + 1;
            continue;
        }
        try {
            group.count = Variant::string(text.mid(comma + 1, close - comma - 1)).toInteger();
        } catch (const VbError& e) {
            group.countError = e;
        }
        const bool usable = !group.countError && group.count >= 0;
        if (usable)
            lastCount = group.count;
        pos = close + 1;
        if (group.code != QLatin1String("c")) {
            const int n = usable ? group.count : unusable == UnusableCount::KeepsLastCount ? lastCount : 0;
            group.text = text.mid(pos, n);
            pos += group.text.size();
        }
        runs.push_back(std::move(group));
    } while (pos < length);
    return runs;
}

QString withoutMarkupGroups(const QString& text)
{
    QString out = text;
    for (;;) {
        const qsizetype open = out.indexOf(QLatin1Char('{'));
        if (open < 0)
            break;
        const qsizetype close = out.indexOf(QLatin1Char('}'), open + 1);
        if (close < 0)
            break;
        out.remove(open, close - open + 1);
    }
    return out;
}

}  // namespace velm
