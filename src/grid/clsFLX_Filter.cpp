// The grid controller's row filter.
#include "grid/clsFLX.h"

#include "platform/core/Prompter.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"
#include "platform/grid/FlexGrid.h"

#include <cmath>
#include <limits>
#include <optional>

namespace velm {

void clsFLX::ZEILENFILTER()
{
    const QString inputTitle = QStringLiteral("Zeilenfilter");
    const QString boxTitle = QStringLiteral("MSFlexGrid / Zeilenfilter");
    ErrorScope es(prompter_, boxTitle);

    // Asks until the answer is a number (at least 1 where `positive`), its whole part;
    // none when the user ends it with Cancel.
    auto ask = [&](const QString& prompt, int proposal, const QString& refusal,
                   bool positive) -> std::optional<std::int16_t> {
        for (;;) {
            const QString answer = prompter_.input(prompt, inputTitle, QString::number(proposal));
            double d = 0;
            if (parseNumber(answer, d) && std::isfinite(d) && (!positive || d >= 1)) {
                d = std::floor(d);
                if (d >= std::numeric_limits<std::int16_t>::min() && d <= std::numeric_limits<std::int16_t>::max())
                    return static_cast<std::int16_t>(d);
                // A row number beyond 16 bits: the overflow box; OK asks again.
                if (es.report(VbError(vberr::Overflow)))
                    return std::nullopt;
                continue;
            }
            if (prompter_.message(refusal, MsgButtons::OkCancel, MsgIcon::Exclamation, boxTitle) != MsgResult::Ok)
                return std::nullopt;
        }
    };

    int rows = 0, fixed = 0;
    if (!es.step([&] {
            rows = grid().Rows();
            fixed = grid().FixedRows();
        }))
        return;
    const auto first = ask(QStringLiteral("Erste Zeile: "), 1, QStringLiteral("Ungültige Angabe für die Nummer der ersten Zeile!"), false);
    if (!first)
        return;
    const auto last = ask(QStringLiteral("Letzte Zeile: "), rows - 1,
                          QStringLiteral("Ungültige Angabe für die Nummer der letzten Zeile!"), false);
    if (!last)
        return;
    // The range is held to the data rows, so no row is removed that the grid does not have.
    const int from = std::max<int>(*first, fixed);
    const int to = std::min<int>(*last, rows - 1);
    const auto count = ask(QStringLiteral("Reduzierte Zeilenanzahl: "), std::max(1, to - from + 1),
                           QStringLiteral("Ungültige Angabe für die reduzierte Zeilenanzahl!"), true);
    if (!count)
        return;

    // A step below 1 (a range of one row, or more rows asked for than it has) keeps every row
    // of the range; the filter never divides by it.
    const int step = static_cast<int>(roundHalfEven(static_cast<double>(to - from) / *count));
    clsFLX* other = companionHasGrid() ? FLXK.data() : nullptr;
    if (step > 1) {
        for (int r = to; r >= from; --r) {
            if (r % step == 0)
                continue;
            if (!es.step([&] { grid().RemoveItem(r); }))
                return;
            // The companion grid keeps its rows in line with this one.
            if (other && !es.step([&] {
                    FlexGrid& k = *other->FLX;
                    if (r >= k.FixedRows() && r < k.Rows() && k.Rows() - k.FixedRows() > 1)
                        k.RemoveItem(r);
                }))
                return;
        }
    }
    AKTUALISIEREN();
    if (!es.step([&] { NUMMERIEREN(); }))
        return;
    if (other) {
        other->AKTUALISIEREN();
        es.step([&] { other->NUMMERIEREN(); });
    }
}

}  // namespace velm
