/*
 * Sets the font and text colour of an output object, then builds the markup font cache from the
 * font the object reports back, so the order of the two stages matters. Each access goes through
 * device() inside an ErrorScope step, which turns a null surface into a reported error.
 */
#include "pages/FontSettings.h"

#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

namespace velm {

namespace {

// Size 10 gives 8.51, rounded to 9; size 12 gives 10.21, rounded to 10.
constexpr double kSmallFontRatio = 1.175;

Surface& device(Surface* surface)
{
    if (!surface)
        throw VbError(vberr::ObjectNotSet);
    return *surface;
}

}  // namespace

void applyFontSettings(Prompter& prompter, Surface* surface, FontCache& SCHRIFTEN, const QString& SCHRIFTART,
                       std::int16_t SCHRIFTGROESSE, bool FETT, bool UNTERSTRICHEN, bool KURSIV, VbColor FARBE)
{
    ErrorScope scope(prompter, "Schrifteinstellungen", "VB-Fehler:");
    const bool ok = scope.run({
        [&] { device(surface).setFontName(SCHRIFTART.isEmpty() ? QStringLiteral("Arial") : SCHRIFTART); },
        [&] { device(surface).setFontSize(SCHRIFTGROESSE < 1 ? 8 : SCHRIFTGROESSE); },
        [&] { device(surface).setFontBold(FETT); },
        [&] { device(surface).setFontItalic(KURSIV); },
        [&] { device(surface).setFontUnderline(UNTERSTRICHEN); },
        [&] { device(surface).setForeColor(FARBE >= 1 ? FARBE : kBlack); },
    });
    if (!ok)
        return;
    // Entry 0 is left alone; drawMarkupLine fills it itself at each call.
    for (int i = 1; i <= 5; ++i) {
        const bool go = scope.step([&] {
            const FontRef o = device(surface).fontObject();
            auto f = newFont();
            f->bold = o->bold;
            f->italic = o->italic;
            f->name = (i == 3 || i == 5) ? QStringLiteral("Symbol") : o->name;
            f->size = (i >= 4) ? roundHalfEven(o->size / kSmallFontRatio) : o->size;
            f->strikethrough = o->strikethrough;
            f->underline = o->underline;
            f->weight = o->weight;
            // Stored last, so a step that fails keeps the entry's earlier font.
            SCHRIFTEN[std::size_t(i)] = f;
        });
        if (!go)
            return;
    }
}

}  // namespace velm
