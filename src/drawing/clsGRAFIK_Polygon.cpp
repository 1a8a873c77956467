// The drawing object: curves through world points with point symbols, numbers, labels and arrows.
#include "drawing/clsGRAFIK.h"

#include "drawing/PUNKTSYMBOL.h"
#include "drawing/clsGRAFIK_p.h"
#include "platform/core/LeadingNumber.h"
#include "platform/core/VbError.h"

#include <cmath>

namespace velm {

using namespace grafik;

namespace {

// Points picked by a selection code (symbols, numbers) among n points.
std::vector<int> selection(int s, int n)
{
    std::vector<int> out;
    // Code 0 picks nothing, -1 the first point, 1 the last, 2 both ends, 3 and more about that
    // many evenly spaced points, and codes below -1 every point.
    if (s == 0)
        return out;
    if (s == -1)
        out.push_back(0);
    else if (s == 1)
        out.push_back(n - 1);
    else if (s == 2) {
        out.push_back(0);
        out.push_back(n - 1);
    } else if (s >= 3) {
        // The step is a whole number, so the count is only approximate: n = 10 and s = 4 give step
        // 3 and the points 0, 3, 6, 9, but s = 5 gives step 2 and 0, 2, 4, 6, 8, without the last
        // point.
        int k = int(roundHalfEven(double(n - 1) / double(s - 1)));
        // With more points asked for than exist the step can round to 0, and the loop below would
        // not end.
        if (k <= 0)
            k = 1;
        for (int i = 0; i <= n - 1; i += k)
            out.push_back(i);
    } else {
        for (int i = 0; i < n; ++i)
            out.push_back(i);
    }
    return out;
}

bool isOne(const Variant& v)
{
    // A Boolean is turned away before the numeric test, so True does not count as a one. A string
    // counts when it parses to 1.
    if (v.type() == VarType::Boolean || v.isNull() || v.isMissing() || v.isArray())
        return false;
    if (v.isString()) {
        double d = 0;
        return parseNumber(v.toString(), d) && d == 1;
    }
    return v.isNumeric() && v.toDouble() == 1;
}

}  // namespace

// ---- Curves --------------------------------------------------------------------------------

void clsGRAFIK::POLYGON(std::vector<float>& X, std::vector<float>& Y, std::int16_t PSIT, std::int16_t PSTYP,
                        std::int16_t PNR, QString* TEXT, std::int16_t LAGETEXT, std::int16_t LAGEPFEIL, bool FARBEN,
                        const Variant& BOL, std::optional<std::pair<float, float>> basePoint)
{
    ErrorScope scope(prompter(), "Polygon");
    auto step = [&](auto&& f) { return scope.step(f); };

    // Kept before the point colour replaces it, and set again by the last step of the method.
    VbColor kept = 0;
    if (!step([&] { kept = out().foreColor(); }))
        return;
    const int N = int(X.size());
    // The logarithms are written back into the caller's vectors. Passing the same vectors in again
    // on a logarithmic axis would take the logarithm twice.
    for (int i = 0; i < N; ++i) {
        if (!step([&] {
                if (ESKTX_ == 1)
                    X[std::size_t(i)] = LOGZEHN(X[std::size_t(i)]);
                if (ESKTY_ == 1) {
                    const float v = at(Y, i);
                    Y[std::size_t(i)] = LOGZEHN(v);
                }
            }))
            return;
    }
    // Code 7 has a colour but no symbol, since symbols are drawn for codes 0 to 6 only.
    if (FARBEN && PSTYP >= 0 && PSTYP <= 7 && !step([&] { out().setForeColor(*PUNKTFARBE(PSTYP)); }))
        return;

    // The page position of the frame's minimum corner, the base line for the bars and steps below.
    float XB = 0, YB = 0;
    KOORDTRANS(frame_.XMIN, frame_.YMIN, XB, YB);
    std::vector<float> XP(std::size_t(N), 0.0f), YP(std::size_t(N), 0.0f);
    for (int i = 0; i < N; ++i) {
        float yv = 0;
        // Stays false if reading Y breaks off and the step still lets the drawing go on. The point
        // then keeps the page position 0, 0.
        bool have = false;
        if (!step([&] {
                yv = at(Y, i);
                have = true;
            }))
            return;
        if (have)
            KOORDTRANS(X[std::size_t(i)], yv, XP[std::size_t(i)], YP[std::size_t(i)]);
    }
    auto xp = [&](int i) { return at(XP, i); };
    auto yp = [&](int i) { return at(YP, i); };

    // The curve.
    switch (EPTYP_) {
    case 0:
        for (int i = 1; i < N; ++i)
            if (!step([&] {
                    // Flag i - 1 belongs to the segment from point i - 1 to point i, so N points
                    // use N - 1 flags. Without BOL every segment is drawn.
                    if (BOL.isMissing() || isOne(item(BOL, i - 1)))
                        LINIE(xp(i - 1), yp(i - 1), xp(i), yp(i));
                }))
                return;
        break;
    case 1:
        // Bars standing on YB, each centred on its point, with borders halfway between neighbours.
        // Page x values 10, 20, 40 give bars from 5 to 15, 15 to 30 and 30 to 50. An end bar takes
        // its outer half width from its only neighbour, so this curve needs two points.
        for (int i = 0; i < N; ++i) {
            const bool go = step([&] {
                if (i == 0) {
                    const float d = xp(1) - xp(0);
                    LINIE(xp(0) - d / 2, YB, xp(0) - d / 2, yp(0));
                    LINIE(xp(0) - d / 2, yp(0), xp(0) + d / 2, yp(0));
                } else if (i == N - 1) {
                    const float d = xp(N - 1) - xp(N - 2);
                    const float m = xp(N - 2) + d / 2;
                    LINIE(m, yp(N - 2), m, yp(N - 1));
                    LINIE(m, yp(N - 1), xp(N - 1) + d / 2, yp(N - 1));
                    LINIE(xp(N - 1) + d / 2, yp(N - 1), xp(N - 1) + d / 2, YB);
                } else {
                    // An inner point draws its own top in two halves and the riser on its left
                    // border. The riser on its right border comes with the next point.
                    LINIE(xp(i), yp(i), xp(i) - (xp(i) - xp(i - 1)) / 2, yp(i));
                    LINIE(xp(i), yp(i), xp(i) + (xp(i + 1) - xp(i)) / 2, yp(i));
                    const float m = xp(i - 1) + (xp(i) - xp(i - 1)) / 2;
                    LINIE(m, yp(i - 1), m, yp(i));
                }
            });
            if (!go)
                return;
        }
        break;
    case 2:
        // The same outline with x and y exchanged: bars lying sideways from XB, with borders
        // halfway between the y values. The differences keep their sign, so rising and falling y
        // both work: 100 followed by 80 gives e = -20 and a first border at 110.
        for (int i = 0; i < N; ++i) {
            const bool go = step([&] {
                if (i == 0) {
                    const float e = yp(1) - yp(0);
                    LINIE(XB, yp(0) - e / 2, xp(0), yp(0) - e / 2);
                    LINIE(xp(0), yp(0) - e / 2, xp(0), yp(0) + e / 2);
                } else if (i == N - 1) {
                    const float e = yp(N - 1) - yp(N - 2);
                    const float m = yp(N - 2) + e / 2;
                    LINIE(xp(N - 2), m, xp(N - 1), m);
                    LINIE(xp(N - 1), m, xp(N - 1), yp(N - 1) + e / 2);
                    LINIE(xp(N - 1), yp(N - 1) + e / 2, XB, yp(N - 1) + e / 2);
                } else {
                    LINIE(xp(i), yp(i), xp(i), yp(i) - (yp(i) - yp(i - 1)) / 2);
                    LINIE(xp(i), yp(i), xp(i), yp(i) + (yp(i + 1) - yp(i)) / 2);
                    const float m = yp(i - 1) + (yp(i) - yp(i - 1)) / 2;
                    LINIE(xp(i - 1), m, xp(i), m);
                }
            });
            if (!go)
                return;
        }
        break;
    case 3: {
        const Frame& f = frame_;
        const float L = EXDL_ + f.RL, R = EXDL_ + ELX_ - f.RR, T = EYDO_ + f.RO, B = EYDO_ + ELY_ - f.RU;
        for (int i = 0; i < N; ++i)
            if (!step([&] {
                    // Single dots do not pass through LINIE and need their own cut. The comparison
                    // is strict, so a dot exactly on an edge is left out.
                    if (L < xp(i) && xp(i) < R && T < yp(i) && yp(i) < B)
                        out().pset(xp(i), yp(i));
                }))
                return;
        break;
    }
    case 4:
    case 5: {
        // The base point goes to the transform as it is, unlike X and Y, so on a logarithmic axis
        // the caller has to give its logarithm.
        if (basePoint)
            KOORDTRANS(basePoint->first, basePoint->second, XB, YB);
        // Type 4 goes vertically first and then across, type 5 across first and then vertically.
        // This holds for the way from the base to the first point as well.
        const bool rising = EPTYP_ == 4;
        if (!step([&] {
                if (rising) {
                    LINIE(XB, YB, XB, yp(0));
                    LINIE(XB, yp(0), xp(0), yp(0));
                } else {
                    LINIE(XB, YB, xp(0), YB);
                    LINIE(xp(0), YB, xp(0), yp(0));
                }
            }))
            return;
        // From page point (10, 50) to (20, 40), type 4 turns at (10, 40) and type 5 at (20, 50).
        for (int i = 0; i <= N - 2; ++i)
            if (!step([&] {
                    if (rising) {
                        LINIE(xp(i), yp(i), xp(i), yp(i + 1));
                        LINIE(xp(i), yp(i + 1), xp(i + 1), yp(i + 1));
                    } else {
                        LINIE(xp(i), yp(i), xp(i + 1), yp(i));
                        LINIE(xp(i + 1), yp(i), xp(i + 1), yp(i + 1));
                    }
                }))
                return;
        // Closes the outline toward the base: type 4 drops from the last point to YB, type 5 runs
        // back to XB at the last point's height.
        if (!step([&] {
                if (rising)
                    LINIE(xp(N - 1), yp(N - 1), xp(N - 1), YB);
                else
                    LINIE(xp(N - 1), yp(N - 1), XB, yp(N - 1));
            }))
            return;
        break;
    }
    default: break;
    }

    // Point symbols and point numbers.
    if (PSTYP >= 0 && PSTYP <= 6)
        for (int i : selection(PSIT, N))
            if (!step([&] { PUNKTSYMBOL(out(), PSTYP, xp(i), yp(i)); }))
                return;
    for (int i : selection(PNR, N)) {
        float px = 0, py = 0;
        if (!step([&] {
                px = xp(i);
                py = yp(i);
            }))
            return;
        // The number is the index counted from 0, set 1 to the right of the point and 1 above it.
        // The parameter TEXT hides the method of that name, hence this->.
        this->TEXT(px + 1, py - 1, QString::number(i), 0, 0, 0, 0);
    }

    // The label.
    if (TEXT && !TEXT->isEmpty()) {
        // The y difference is taken the other way round because page y grows downward: (10, 50) to
        // (20, 40) gives +45 degrees. The result stays between -90 and 90, so a label is not
        // turned upside down when the curve runs to the left.
        auto angle = [&](int a, int b) -> std::int16_t {
            const float dx = xp(b) - xp(a);
            const float dy = yp(a) - yp(b);
            if (dx == 0)
                return 90;
            return int16(std::atan(double(dy) / double(dx)) / kDegree);
        };
        float ax = 0, ay = 0;
        std::int16_t al = 0, arx = 0, ary = 0;
        bool draw = true, placed = false;
        const bool ok = step([&] {
            // The offset dx and the alignment x go together: text shifted right by 2 starts at its
            // point (0), text shifted left ends there (2). An alignment y of 2 sets it above the
            // point, 0 below.
            auto at = [&](int i, float dx, std::int16_t x, std::int16_t y) {
                ax = xp(i) + dx;
                ay = yp(i);
                arx = x;
                ary = y;
            };
            // Centres the label above the segment from a to a + 1 and turns it along the segment.
            // A single point has no segment, so the label is dropped.
            auto middle = [&](int a) {
                if (N < 2) {
                    draw = false;
                    return;
                }
                ax = xp(a) + (xp(a + 1) - xp(a)) / 2;
                ay = yp(a) + (yp(a + 1) - yp(a)) / 2;
                al = angle(a, a + 1);
                arx = 1;
                ary = 2;
            };
            const int last = N - 1;
            switch (LAGETEXT) {
            case 0: middle(N - 2); break;
            case 1: at(last, 0, 1, 2); break;
            case 2: at(last, 0, 1, 0); break;
            case 3: at(last, 2, 0, 1); break;
            case 4: at(last, -2, 2, 1); break;
            case 5: middle(0); break;
            case 6: at(0, 0, 1, 2); break;
            case 7: at(0, 0, 1, 0); break;
            case 8: at(0, 2, 0, 1); break;
            case 9: at(0, -2, 2, 1); break;
            // The middle segment: 4 points give the one from 1 to 2, 5 points the one from 2 to 3.
            case 10: middle((N - 1) / 2); break;
            case 11: at(last, -2, 2, 0); break;
            case 12: at(last, -2, 2, 2); break;
            case 13: at(last, 2, 0, 0); break;
            case 14: at(last, 2, 0, 2); break;
            default: draw = false; break;
            }
            placed = true;
        });
        if (!ok)
            return;
        if (draw && placed)
            this->TEXT(ax, ay, *TEXT, 0, al, arx, ary);
    }

    // Arrow heads.
    if (N >= 2) {
        // Unlike the curve, this indexes the page points directly, which the test for N >= 2
        // allows. The first index is the tail, the second the tip.
        auto head = [&](int tail, int tip) { PFEIL(XP[std::size_t(tail)], YP[std::size_t(tail)], XP[std::size_t(tip)], YP[std::size_t(tip)]); };
        switch (LAGEPFEIL) {
        case 1: head(N - 2, N - 1); break;
        case 2: head(1, 0); break;
        case 3:
            head(N - 2, N - 1);
            head(1, 0);
            break;
        case 4:
            for (int i = 1; i < N; ++i)
                head(i - 1, i);
            break;
        case 5:
            for (int i = 1; i < N; ++i)
                head(i, i - 1);
            break;
        case 6:
            // Both heads fit on a short segment, because PFEIL limits each to half its length.
            for (int i = 1; i < N; ++i) {
                head(i - 1, i);
                head(i, i - 1);
            }
            break;
        default: break;
        }
    }

    step([&] { out().setForeColor(kept); });
}

}  // namespace velm
