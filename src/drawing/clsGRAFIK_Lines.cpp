// The drawing object: segments cut to the plot area, arrow heads and direction angles.
#include "drawing/clsGRAFIK.h"

#include "drawing/clsGRAFIK_p.h"
#include "platform/core/LININT.h"
#include "platform/core/VbError.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velm {

using namespace grafik;

// ---- Lines and arrows ----------------------------------------------------------------------

void clsGRAFIK::LINIE(float x1, float y1, float x2, float y2, std::optional<VbColor> color)
{
    ErrorScope scope(prompter(), "LINIE");
    scope.withText(errorNumberOnItsOwnLine);
    const Frame& f = frame_;
    // The edges of the plot area on the page: the drawing's origin plus or minus the frame
    // margins. Page y grows downward, so T is the smaller y value and B the larger.
    const float L = EXDL_ + f.RL, T = EYDO_ + f.RO, R = EXDL_ + ELX_ - f.RR, B = EYDO_ + ELY_ - f.RU;
    // The edge tests below need x1 <= x2. A vertical segment is swapped here too, because its x
    // values are equal.
    if (!(x2 > x1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Drops a segment only when both ends lie beyond the same edge. One that passes a corner
    // diagonally gets through and ends with no points further down.
    if ((x1 < L && x2 < L) || (x1 > R && x2 > R) || (y1 < T && y2 < T) || (y1 > B && y2 > B))
        return;

    // With a colour the two ends are opposite corners of a filled box, cut to the plot area, and
    // no line is drawn.
    if (color) {
        const float left = std::max(x1, L), right = std::min(x2, R);
        const float upper = std::max(std::min(y1, y2), T), lower = std::min(std::max(y1, y2), B);
        scope.step([&] { out().filledBox(left, upper, right, lower, *color); });
        return;
    }

    auto inside = [&](float x, float y) { return L <= x && x <= R && T <= y && y <= B; };
    auto draw = [&](float ax, float ay, float bx, float by) { scope.step([&] { out().line(ax, ay, bx, by); }); };
    if (inside(x1, y1) && inside(x2, y2)) {
        draw(x1, y1, x2, y2);
        return;
    }
    // A vertical segment has no x span to interpolate over, so only its y range is cut. Its x
    // already lies between L and R after the rejection above.
    if (x1 == x2) {
        const float lo = std::max(std::min(y1, y2), T), hi = std::min(std::max(y1, y2), B);
        if (lo > hi)
            return;
        if (y1 <= y2)
            draw(x1, lo, x1, hi);
        else
            draw(x1, hi, x1, lo);
        return;
    }
    if (y1 == y2) {
        draw(std::max(x1, L), y1, std::min(x2, R), y1);
        return;
    }

    // The points of the segment on the plot area's edges (left, bottom, right, top) and its end
    // points inside; the piece runs between the first and the last of them along the segment.
    struct Pt {
        float x, y;
    };
    // For L = 10, R = 110, T = 10, B = 60 the segment (0, 0) to (100, 100) gives (10, 10) twice
    // and (60, 60). The doubled corner does no harm, since only the extremes are drawn.
    std::vector<Pt> pts;
    if (inside(x1, y1))
        pts.push_back({x1, y1});
    if (inside(x2, y2))
        pts.push_back({x2, y2});
    Prompter& pr = prompter();
    const float ylo = std::min(y1, y2), yhi = std::max(y1, y2);
    if (x1 <= L && L <= x2) {
        const float y = LININT(pr, x1, x2, L, y1, y2);
        if (T <= y && y <= B)
            pts.push_back({L, y});
    }
    // Here y is the running value and x the result. The swap ordered only x, hence the test
    // against ylo and yhi.
    if (ylo <= B && B <= yhi) {
        const float x = LININT(pr, y1, y2, B, x1, x2);
        if (L <= x && x <= R)
            pts.push_back({x, B});
    }
    if (x1 <= R && R <= x2) {
        const float y = LININT(pr, x1, x2, R, y1, y2);
        if (T <= y && y <= B)
            pts.push_back({R, y});
    }
    if (ylo <= T && T <= yhi) {
        const float x = LININT(pr, y1, y2, T, x1, x2);
        if (L <= x && x <= R)
            pts.push_back({x, T});
    }
    if (pts.empty())
        return;
    // Order by x is order along the segment, because vertical ones have already returned.
    const auto [first, last] =
        std::minmax_element(pts.begin(), pts.end(), [](const Pt& a, const Pt& b) { return a.x < b.x; });
    draw(first->x, first->y, last->x, last->y);
}

// Draws only the head, a closed triangle with its tip at the second point. Its sides go through
// LINIE and are therefore cut to the plot area.
void clsGRAFIK::PFEIL(float PX1, float PY1, float PX2, float PY2)
{
    ErrorScope scope(prompter(), "Pfeil");
    float PL = 2.5f;
    const float alpha = 15 * kDegree;
    float W = 0;
    // Measured from the tip back to the tail, so that the sides open backward.
    if (!scope.step([&] { W = RICHTUNGSWINKEL(PX2, PY2, PX1, PY1); }))
        return;
    if (!scope.step([&] {
            // A head takes at most half the distance: at D = 3, PL falls from 2.5 to 1.5, and at D
            // = 0 the head shrinks to a point.
            const float D = single(std::sqrt(double(PX2 - PX1) * double(PX2 - PX1) + double(PY2 - PY1) * double(PY2 - PY1)));
            if (float(2 * PL) > D)
                PL = D / 2;
        }))
        return;
    const float s1x = PX2 + PL * std::cos(W + alpha), s1y = PY2 + PL * std::sin(W + alpha);
    const float s2x = PX2 + PL * std::cos(W - alpha), s2y = PY2 + PL * std::sin(W - alpha);
    LINIE(PX2, PY2, s1x, s1y);
    LINIE(PX2, PY2, s2x, s2y);
    LINIE(s1x, s1y, s2x, s2y);
}

// The angle from the first point to the second in page coordinates, from 0 to 2 pi. It fits x + r
// * cos(w), y + r * sin(w), and with y downward it grows clockwise to the eye.
float clsGRAFIK::RICHTUNGSWINKEL(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1, dy = y2 - y1;
    if (dx == 0) {
        if (dy == 0)
            return 0.0f;
        return dy > 0 ? kHalfPi : 3 * kHalfPi;
    }
    if (dy == 0)
        return dx > 0 ? 0.0f : kPi;
    // The arc tangent covers only the right half plane: dx = 1, dy = -1 gives -45 degrees, turned
    // into 315, while dx = -1, dy = 1 also gives -45 but becomes 135.
    const float t = float(std::atan(double(dy) / double(dx)));
    if (dx > 0)
        return dy > 0 ? t : t + 2 * kPi;
    return t + kPi;
}

}  // namespace velm
