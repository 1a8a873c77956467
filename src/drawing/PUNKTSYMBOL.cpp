/*
 * Draws point markers from fixed offsets around the given centre, none wider than 1.5 units, and
 * maps marker numbers to colours. No pen setting is touched here, so line style, width and fore
 * colour are whatever the surface already has. The drawing switch and the number check must accept
 * the same numbers.
 */
#include "drawing/PUNKTSYMBOL.h"

namespace velm {

namespace {

void cross(Surface& s, float x, float y)
{
    const float d = 0.75f;
    s.line(x, y, x - d, y - d);
    s.line(x, y, x - d, y + d);
    s.line(x, y, x + d, y - d);
    s.line(x, y, x + d, y + d);
}

}  // namespace

// The comparison is exact, so 2.5 or NaN is refused instead of being cut down to a valid number.
bool isPunktsymbol(double v) { return v == 0 || v == 1 || v == 2 || v == 3 || v == 4 || v == 5 || v == 6; }

void PUNKTSYMBOL(Surface& s, int v, float x, float y)
{
    switch (v) {
    case 0: cross(s, x, y); break;
    case 1: s.filledBox(x - 0.5f, y - 0.5f, x + 0.5f, y + 0.5f); break;
    case 2: {
        // Outline only, whatever fill the surface has.
        const int fill = s.fillStyle();
        s.setFillStyle(fillstyle::Transparent);
        s.box(x - 0.5f, y - 0.5f, x + 0.5f, y + 0.5f);
        s.setFillStyle(fill);
        break;
    }
    case 3:
        s.setFillColor(s.foreColor());
        s.setFillStyle(fillstyle::Solid);
        s.circle(x, y, 0.7);
        s.setFillStyle(fillstyle::Transparent);
        s.setFillColor(kWhite);
        break;
    case 4: s.circle(x, y, 0.7); break;
    case 5: {
        // With height 1, base at y + 0.33 and tip at y - 0.67, the centroid falls on the point
        // itself.
        const float left = x - 0.7f, right = x + 0.7f, base = y + 0.33f;
        s.line(left, base, right, base);
        s.lineTo(right - 0.7f, base - 1.0f);
        s.lineTo(right - 0.7f - 0.7f, base - 1.0f + 1.0f);
        break;
    }
    case 6:
        cross(s, x, y);
        s.line(x - 0.75f, y, x + 0.75f, y);
        s.line(x, y - 0.75f, x, y + 0.75f);
        break;
    default: break;
    }
}

std::optional<VbColor> PUNKTFARBE(int n)
{
    switch (n) {
    case 0: return rgb(0, 0, 255);
    case 1: return rgb(0, 215, 0);
    case 2: return rgb(0, 255, 255);
    case 3: return rgb(255, 0, 0);
    case 4: return rgb(255, 0, 255);
    case 5: return rgb(0, 180, 0);
    case 6: return rgb(0, 0, 180);
    case 7: return rgb(0, 0, 0);
    default: return std::nullopt;
    }
}

}  // namespace velm
