#include "pages/MarkupLine.h"

#include "platform/core/MarkupText.h"
#include "platform/core/VbError.h"
#include "platform/draw/MarkupRuns.h"

#include <optional>
#include <vector>

namespace velm {

namespace {

constexpr float kGreekRaise = 0.1f;      // of the height of "g"
constexpr float kLowering = -0.35f;      // of the run's height
constexpr float kRaise = 0.25f;          // of the run's height
constexpr float kPrinterCharacterShift = 0.35f;  // of the run's height

constexpr int CallFont = 0;  // the cache entry of the output object's font at the call

Surface& device(Surface* surface)
{
    if (!surface)
        throw VbError(vberr::ObjectNotSet);
    return *surface;
}

}  // namespace

void drawMarkupLine(Prompter& prompter, Surface* surface, FontCache& SCHRIFTEN, float x, float y,
                    const QString& text, std::int16_t ARX, std::int16_t ARY, MarkupLineStyle style)
{
    ErrorScope scope(prompter, "Sub TEXT, Klassenmodul clsGRAFIK");
    auto out = [&]() -> Surface& { return device(surface); };
    if (!scope.step([&] { SCHRIFTEN[CallFont] = out().fontObject(); }))
        return;

    // Anchored on the text without its groups, in the font of the call.
    const QString measured = withoutMarkupGroups(text);
    float w = 0, h = 0;
    if (!scope.step([&] {
            w = float(out().textWidth(measured));
            h = float(out().textHeight(measured));
        }))
        return;
    float x0 = 0, y0 = 0;
    switch (ARX) {
    case 0:
        x0 = x;
        y0 = y;
        break;
    case 1:
        x0 = x - w / 2;
        y0 = y;
        break;
    case 2:
        x0 = x - w;
        y0 = y;
        break;
    default: break;
    }
    if (ARY == 1)
        y0 -= h / 2;
    else if (ARY == 2)
        y0 -= h;

    const std::vector<MarkupRun> runs = splitMarkup(text);
    FontRef previousFont = cachedFont(SCHRIFTEN, CallFont);
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const MarkupRun& r = runs[k];
        const std::optional<QString> characters = markupRunCharacters(scope, r);
        if (!characters)
            return;
        const QString& run = *characters;
        const QString& code = r.code;
        const bool character = r.isGroup && code == QLatin1String("c");

        // "s" has no meaning here: like any unknown code it keeps the font of the run before.
        const FontRef font = markupRunFont(SCHRIFTEN, r, previousFont);
        if (!scope.step([&] { out().setFontObject(font); }))
            return;

        float d = 0;
        if (!scope.step([&] {
                if (code == QLatin1String("g"))
                    d = style.raiseGreek ? kGreekRaise * float(out().textHeight(QStringLiteral("g"))) : 0.0f;
                else if (code == QLatin1String("t") || code == QLatin1String("gt"))
                    d = kLowering * float(out().textHeight(run));
                else if (code == QLatin1String("h") || code == QLatin1String("gh"))
                    d = kRaise * float(out().textHeight(run));
                if (character && style.shiftCharacterOnPrinter && out().isPrinter())
                    x0 += kPrinterCharacterShift * float(out().textHeight(run));
            }))
            return;
        if (!scope.step([&] {
                out().setCurrentX(x0 - float(out().scaleLeft()));
                out().setCurrentY(y0 - d - float(out().scaleTop()));
                out().print(run);
            }))
            return;
        // The last run needs no advance.
        const bool more = k + 1 < runs.size();
        if (more && !scope.step([&] { x0 += float(out().textWidth(run)); }))
            return;
        if (!scope.step([&] { out().setFontObject(SCHRIFTEN[CallFont]); }))
            return;
        previousFont = font;
    }
}

}  // namespace velm
