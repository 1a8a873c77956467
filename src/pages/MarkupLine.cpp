#include "pages/MarkupLine.h"

#include "platform/core/MarkupText.h"
#include "platform/core/VbError.h"

namespace velm {

namespace {

constexpr float kGreekRaise = 0.1f;      // of the height of "g"
constexpr float kLowering = -0.35f;      // of the run's height
constexpr float kRaise = 0.25f;          // of the run's height
constexpr float kPrinterCharacterShift = 0.35f;  // of the run's height

enum FontSlot { CallFont = 0, Normal = 2, Greek = 3, Small = 4, SmallGreek = 5 };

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

    auto cacheFont = [&](int i) -> FontRef {
        if (!SCHRIFTEN[std::size_t(i)])
            SCHRIFTEN[std::size_t(i)] = newFont();
        return SCHRIFTEN[std::size_t(i)];
    };
    const std::vector<MarkupRun> runs = splitMarkup(text);
    FontRef previousFont = cacheFont(CallFont);
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const MarkupRun& r = runs[k];
        const QString& code = r.code;
        const bool plain = !r.isGroup;
        const bool character = !plain && code == QLatin1String("c");
        QString run;
        if (plain) {
            run = r.text;
        } else {
            if (r.fault == MarkupFault::NoComma) {
                scope.report(VbError(0, QString()));
                return;
            }
            int n = 0;
            scope.step([&] {
                if (r.fault != MarkupFault::None)
                    throw VbError(vberr::InvalidProcedureCall);
                if (r.countError)
                    throw *r.countError;
                if (r.count < 0 && !character)
                    throw VbError(vberr::InvalidProcedureCall);
                n = r.count;
            });
            if (scope.cancelled())
                return;
            if (r.fault == MarkupFault::None && character) {
                if (!scope.step([&] { run = QString(ansiChar(n)); }))
                    return;
            } else {
                run = r.text;
            }
        }

        // "s" has no meaning here: like any unknown code it keeps the font of the run before.
        FontRef font;
        if (plain || character)
            font = cacheFont(Normal);
        else if (code == QLatin1String("g"))
            font = cacheFont(Greek);
        else if (code == QLatin1String("t") || code == QLatin1String("h"))
            font = cacheFont(Small);
        else if (code == QLatin1String("gt") || code == QLatin1String("gh"))
            font = cacheFont(SmallGreek);
        else
            font = previousFont;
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
