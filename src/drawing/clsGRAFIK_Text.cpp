// The drawing object: marked-up text and rotated runs.
#include "drawing/clsGRAFIK.h"

#include "drawing/PUNKTSYMBOL.h"
#include "drawing/clsROTATOR.h"
#include "drawing/clsGRAFIK_p.h"
#include "platform/core/LeadingNumber.h"
#include "platform/core/MarkupText.h"
#include "platform/core/VbError.h"
#include "platform/draw/MarkupRuns.h"

#include <cmath>
#include <optional>

namespace velm {

using namespace grafik;

// ---- Markup text ---------------------------------------------------------------------------

void clsGRAFIK::TEXT(float X, float Y, const QString& TEXT, std::int16_t KO, std::int16_t AL, std::int16_t ARX,
                     std::int16_t ARY)
{
    // drawMarkup may rewrite its text, so a constant string is drawn from a copy.
    QString copy = TEXT;
    drawMarkup(X, Y, copy, KO, AL, ARX, ARY);
}

// Works on the caller's own string, which holds the rewritten form afterwards if it was a number
// with an exponent.
void clsGRAFIK::TEXT(float X, float Y, QString& TEXT, std::int16_t KO, std::int16_t AL, std::int16_t ARX,
                     std::int16_t ARY)
{
    drawMarkup(X, Y, TEXT, KO, AL, ARX, ARY);
}

// Turns the anchor into page coordinates, measures the text, finds the start of the first run and
// then draws run by run, moving the start along the text direction. KO 1 takes world coordinates
// and drops text outside the plot, KO 2 adds only the page shifts, and other values leave the
// anchor as given.
void clsGRAFIK::drawMarkup(float X, float Y, QString& text, std::int16_t KO, std::int16_t AL, std::int16_t ARX,
                           std::int16_t ARY)
{
    ErrorScope scope(prompter(), "Text");
    auto step = [&](auto&& f) { return scope.step(f); };

    if (KO == 1) {
        if (!step([&] {
                if (ESKTX_ == 1)
                    X = LOGZEHN(X);
                if (ESKTY_ == 1)
                    Y = LOGZEHN(Y);
            }))
            return;
        KOORDTRANS(X, Y, X, Y);
    } else if (KO == 2) {
        if (!step([&] {
                X = X + XVERSCHIEBUNG_ + EXDL_;
                Y = Y + YVERSCHIEBUNG_ + EYDO_;
            }))
            return;
    }
    const float a = float(AL) * kDegree;
    const float ca = std::cos(a), sa = std::sin(a);
    // Entry 0 holds the font found on entry; it is set again after each completed run.
    if (!step([&] { SCHRIFTEN_[0] = out().fontObject(); }))
        return;
    // Character positions are 16-bit numbers.
    if (text.size() > 32767) {
        scope.report(VbError(vberr::Overflow));
        return;
    }

    // A number with an exponent: mantissa, "*10" and the exponent raised.
    double number = 0;
    if (parseNumber(text, number)) {
        // The figure after "h," is the length of the exponent: "1.5E3" becomes "1.5*10{h,1}3". A
        // number without a capital E stays as it is.
        const int p = text.indexOf(QLatin1Char('E'));
        if (p >= 0)
            text = text.left(p) + QStringLiteral("*10{h,") + QString::number(text.size() - p - 1) + QLatin1Char('}')
                + text.mid(p + 1);
    }

    // Measured without its groups.
    const QString S = withoutMarkupGroups(text);
    float w = 0, h = 0;
    if (!step([&] {
            w = float(out().textWidth(S));
            h = float(out().textHeight(S));
        }))
        return;

    // The limits are the plot edges widened by 1, then drawn in by the text's extent on the side
    // it grows to. With edges 10 and 110, ARX 0 and an unrotated width of 20, X must lie between 9
    // and 91. Text outside is dropped whole.
    if (KO == 1) {
        const Frame& f = frame_;
        float L = EXDL_ + f.RL - 1, T = EYDO_ + f.RO - 1;
        float R = EXDL_ + ELX_ - f.RR + 1, B = EYDO_ + ELY_ - f.RU + 1;
        switch (ARX) {
        case 0: R -= w * ca; break;
        case 1:
            L += w * ca / 2;
            R -= w * ca / 2;
            break;
        case 2: L += w * ca; break;
        default: break;
        }
        switch (ARY) {
        case 0: B -= h * ca; break;
        case 1:
            T += h * ca / 2;
            B -= h * ca / 2;
            break;
        case 2: T += h * ca; break;
        default: break;
        }
        if (!(L < X && X < R && T < Y && Y < B))
            return;
    }

    float x0 = 0, y0 = 0;
    switch (ARX) {
    case 0:
        x0 = X;
        y0 = Y;
        break;
    // Centred text starts half its width back along its own direction; the sine is added because
    // page Y grows downwards.
    case 1:
        x0 = X - w * ca / 2;
        y0 = Y + w * sa / 2;
        break;
    case 2:
        x0 = X - w * ca;
        y0 = Y + w * sa;
        break;
    default: break;
    }
    // Moves the start across the text direction by half or all of the height, so the anchor lies
    // at mid-height or at the lower edge.
    if (ARY == 1) {
        x0 -= h * sa / 2;
        y0 -= h * ca / 2;
    } else if (ARY == 2) {
        x0 -= h * sa;
        y0 -= h * ca;
    }

    FontRef previousFont = cachedFont(SCHRIFTEN_, 0);
    for (const MarkupRun& r : splitMarkup(text)) {
        const std::optional<QString> characters = markupRunCharacters(scope, r);
        if (!characters)
            return;
        const QString& run = *characters;
        const QString& code = r.code;
        const bool plain = !r.isGroup;

        // Chosen with the previous run's font at hand, and set before the offset below is
        // measured, since text heights depend on it.
        const FontRef font = markupRunFont(SCHRIFTEN_, r, previousFont);
        if (!step([&] { out().setFontObject(font); }))
            return;

        // Offset across the text direction, positive upwards: a raised run measuring 8 in height
        // is lifted by 2. It goes into xr and yr alone, so the next run starts on the old line.
        float d = 0;
        if (!step([&] {
                if (code == QLatin1String("g"))
                    d = 0.1f * float(out().textHeight(QStringLiteral("g")));
                else if (code == QLatin1String("t") || code == QLatin1String("gt"))
                    d = -0.35f * float(out().textHeight(run));
                else if (code == QLatin1String("h") || code == QLatin1String("gh"))
                    d = 0.25f * float(out().textHeight(run));
                else if (code == QLatin1String("s"))
                    d = -0.5f * float(out().textHeight(QStringLiteral("s")));
            }))
            return;
        float xr = 0, yr = 0;
        if (!step([&] {
                xr = x0 - d * sa - float(out().scaleLeft());
                yr = y0 - d * ca - float(out().scaleTop());
            }))
            return;

        // The run's leading number picks the symbol. A number that is none draws nothing, yet the
        // position still moves on by the run's width.
        if (!plain && code == QLatin1String("s")) {
            const double v = leadingNumber(run);
            if (!step([&] {
                    if (isPunktsymbol(v))
                        PUNKTSYMBOL(out(), int(v), xr + 0.5f * ca, yr);
                }))
                return;
        } else if (AL == 0) {
            if (!step([&] {
                    out().setCurrentX(xr);
                    out().setCurrentY(yr);
                    out().print(run);
                }))
                return;
        } else {
            if (!step([&] {
                    TEXTGEDREHT(run, AL, xr, yr, int(roundHalfEven(out().fontSize())), out().fontName());
                }))
                return;
        }

        // A rotated run moves on by the width it was drawn with (its font is a little larger).
        float wr = 0;
        // The width must be taken before the base font returns, as textWidth measures with the
        // current font.
        if (!step([&] { wr = AL == 0 || (!plain && code == QLatin1String("s")) ? float(out().textWidth(run)) : rotatedWidth_; })
            || !step([&] { out().setFontObject(SCHRIFTEN_[0]); }))
            return;
        x0 += wr * ca;
        y0 -= wr * sa;
        previousFont = font;
    }
}

// Draws one run at an angle and leaves its drawn width in rotatedWidth_ for drawMarkup. The
// surface's font stays changed; the caller has to restore it.
void clsGRAFIK::TEXTGEDREHT(const QString& text, std::int16_t angle, float x, float y, int size, const QString& name)
{
    if (size < 0 || size > 255)
        throw VbError(vberr::Overflow);
    Surface& d = out();
    // A first value from the unrotated font, replaced at the end by the width in the rotator's own
    // font.
    rotatedWidth_ = float(d.textWidth(text));
    d.setCurrentX(x);
    d.setCurrentY(y);
    if (d.fontSize() < 8.25)
        d.setFontSize(size);
    d.setFontName(name);
    d.setFontSize(size);
    d.setFontTransparent(true);
    clsROTATOR rotator;
    // Device and angle have to be set before Label, which draws with them.
    rotator.setDevice(&d);
    rotator.setAngle(angle);
    rotator.Label(text);
    rotatedWidth_ = float(d.textOutWidth(text, rotator.fontRecord()));
}

}  // namespace velm
