// The drawing object: circles and arcs cut to the plot area, as 10-degree chords or with the
// surface's arc, with arrow heads or dots at their ends.
#include "drawing/clsGRAFIK.h"

#include "drawing/clsGRAFIK_p.h"
#include "platform/core/VbError.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velm {

using namespace grafik;

namespace {

constexpr float kTwoPi = 2 * kPi;
constexpr float kChordStep = 10 * kDegree;
// More than this many chords is no arc any more (far more than two turns).
constexpr int kMaxChords = 72;

// One turn off an angle beyond 2 pi.
float lessOneTurn(float a) { return a > kTwoPi ? a - kTwoPi : a; }

// An angle in [0, 2 pi).
double normalized(double a)
{
    double r = std::fmod(a, 2 * double(kPi));
    if (r < 0)
        r += 2 * double(kPi);
    return r;
}

// A stretch of direction angles, from lo up to hi (hi - lo at most 2 pi, lo in [0, 2 pi)).
struct Stretch {
    double lo, hi;
};

}  // namespace

bool clsGRAFIK::KREISSCHNITTX(float xm, float ym, float r, float x, std::array<float, 2>& values)
{
    const float dx = x - xm;
    const float d = (-ym) * (-ym) - (ym * ym + dx * dx - r * r);
    if (!(d >= 0))
        return false;
    const float q = std::sqrt(d);
    values = {ym - q, ym + q};
    return true;
}

bool clsGRAFIK::KREISSCHNITTY(float xm, float ym, float r, float y, std::array<float, 2>& values)
{
    const float dy = y - ym;
    const float d = (-xm) * (-xm) - (xm * xm + dy * dy - r * r);
    if (!(d >= 0))
        return false;
    const float q = std::sqrt(d);
    values = {xm - q, xm + q};
    return true;
}

void clsGRAFIK::KREIS(float XMP, float YMP, float RP)
{
    float AL2 = 0;
    KREIS(XMP, YMP, RP, 0, AL2);
}

void clsGRAFIK::KREIS(float XMP, float YMP, float RP, float AL1, float& AL2, std::int16_t LAGEPFEIL,
                      const Variant& BOKREISP, std::int16_t KO)
{
    ErrorScope scope(prompter(), "Bogen");
    scope.withText(errorNumberOnItsOwnLine);
    if (AL2 == 0)
        AL2 = kTwoPi;
    const Frame& f = frame_;
    // Nothing to draw: no circle (a radius of 0 or less, a value that is no number) or a
    // coordinate mode without a meaning.
    if ((KO != 0 && KO != 1 && KO != 2) || !allFinite({XMP, YMP, RP, AL1, AL2}) || !(RP > 0))
        return;
    if (KO == 1 && (f.MX == 0 || f.MY == 0)) {
        scope.report(VbError(vberr::DivisionByZero));
        return;
    }

    // Centre, radius and the end points A and E on the page.
    float xm = XMP, ym = YMP, r = RP;
    float ax = 0, ay = 0, ex = 0, ey = 0;
    if (KO == 1) {
        KOORDTRANS(XMP, YMP, xm, ym);
        KOORDTRANS(XMP + RP * std::cos(AL1), YMP + RP * std::sin(AL1), ax, ay);
        KOORDTRANS(XMP + RP * std::cos(AL2), YMP + RP * std::sin(AL2), ex, ey);
        r = std::hypot(ax - xm, ay - ym);
    } else {
        if (KO == 2) {
            xm = XMP + XVERSCHIEBUNG_ + EXDL_;
            ym = YMP + YVERSCHIEBUNG_ + EYDO_;
        }
        ax = xm + RP * std::cos(AL1);
        ay = ym + RP * std::sin(AL1);
        ex = xm + RP * std::cos(AL2);
        ey = ym + RP * std::sin(AL2);
    }
    if (!allFinite({xm, ym, r, ax, ay, ex, ey}) || !(r > 0))
        return;

    const float L = EXDL_ + f.RL, T = EYDO_ + f.RO, R = EXDL_ + ELX_ - f.RR, B = EYDO_ + ELY_ - f.RU;
    auto inside = [&](double x, double y) { return L <= x && x <= R && T <= y && y <= B; };
    auto within = [&](float x, float y) { return std::hypot(x - xm, y - ym) <= r; };
    if (inside(xm, ym) && within(L, T) && within(R, T) && within(L, B) && within(R, B))
        return;  // the circle encloses the plot area

    enum class Way { Chords, Arc, MarkersOnly };
    Way way = Way::Arc;
    if (BOKREISP.type() == VarType::Boolean)
        way = BOKREISP.toBoolean() ? Way::Chords : Way::Arc;
    else if (BOKREISP.isNumeric())
        way = BOKREISP.toDouble() == -1 ? Way::Chords : BOKREISP.toDouble() == 0 ? Way::Arc : Way::MarkersOnly;
    else if (!BOKREISP.isMissing())
        way = Way::MarkersOnly;

    auto point = [&](float w) { return std::pair<float, float>{xm + r * std::cos(w), ym + r * std::sin(w)}; };

    // Direction angles of the chord polygon and of the arc (the arc runs from c1 toward
    // decreasing direction angle to c2, counter-clockwise on the page).
    float h1 = 0, h2 = 0, c1 = 0, c2 = 0;
    if (f.OX == 1 && f.OY == 1) {
        h1 = c1 = kTwoPi - AL1;
        h2 = c2 = kTwoPi - AL2;
    } else if (f.OX == -1 && f.OY == 1) {
        h1 = AL1;
        h2 = AL2;
        c1 = kPi + AL2;
        c2 = kPi + AL1;
    } else if (f.OX == 1 && f.OY == -1) {
        h1 = AL1;
        h2 = AL2;
        c1 = AL2;
        c2 = AL1;
    } else {
        h1 = c1 = kPi - AL1;
        h2 = c2 = kPi - AL2;
    }
    h1 = lessOneTurn(h1);
    h2 = lessOneTurn(h2);
    c1 = lessOneTurn(c1);
    c2 = lessOneTurn(c2);

    // The first and last angle of what was drawn and the sense it runs in (+1 toward growing
    // direction angle), for the markers.
    float theta1 = c1, theta2 = c2, sense = -1;

    // Chords: from h1 in steps of 10 degrees toward h2, the last one shorter.
    auto chords = [&] {
        theta1 = h1;
        theta2 = h2;
        sense = h2 >= h1 ? 1.0f : -1.0f;
        // Equal angles give no step, and an angle of many turns no arc: no chords.
        if (h1 == h2 || std::fabs(double(h2) - double(h1)) > kMaxChords * double(kChordStep))
            return true;
        const float dw = kChordStep * sense;
        float w = h1;
        for (int k = 0; k < kMaxChords; ++k) {
            const float next = w + dw;
            if (dw > 0 ? !(next < h2) : !(next > h2))
                break;
            const auto [x1, y1] = point(w);
            const auto [x2, y2] = point(next);
            if (!scope.step([&] { LINIE(x1, y1, x2, y2); }))
                return false;
            w = next;
        }
        const auto [x1, y1] = point(w);
        const auto [x2, y2] = point(h2);
        return scope.step([&] { LINIE(x1, y1, x2, y2); });
    };

    // One arc on the surface from direction angle hi back to lo (counter-clockwise on the page).
    // The stretches lie within two turns, so the arc angles come out between 0 and 2 pi: angles
    // far outside one turn are taken modulo a turn instead of ending in a box.
    auto arc = [&](double lo, double hi) {
        auto arcAngle = [](double a) { return a > double(kTwoPi) ? a - double(kTwoPi) : a < 0 ? a + double(kTwoPi) : a; };
        const double s = arcAngle(double(kTwoPi) - hi), e = arcAngle(double(kTwoPi) - lo);
        return scope.step([&] { out().circle(xm, ym, r, out().foreColor(), s, e); });
    };

    const bool fullCircle = AL1 == 0 && AL2 == kTwoPi;
    // The requested arc as a stretch of growing direction angle: from c2 up to c1.
    const double reqLo = normalized(c2);
    double reqLen = normalized(double(c1) - double(c2));
    if (fullCircle || (reqLen == 0 && AL1 != AL2))
        reqLen = 2 * double(kPi);

    bool go = true;
    if (way == Way::Chords) {
        go = chords();
    } else if (way == Way::Arc) {
        if (xm + r <= L || xm - r >= R || ym + r < T || ym - r > B)
            return;  // wholly outside
        if (xm - r >= L && xm + r <= R && ym - r >= T && ym + r <= B) {
            if (fullCircle)
                go = scope.step([&] { out().circle(xm, ym, r, out().foreColor()); });
            else if (reqLen > 0)
                // The same orientation as a cut arc, so that the arc lies where its markers are.
                go = arc(reqLo, reqLo + reqLen);
        } else {
            // Crossings with the edges left, bottom, right, top.
            struct Crossing {
                float x, y;
            };
            std::vector<Crossing> crossings;
            std::array<float, 2> u{};
            auto edge = [&](bool vertical, float at, float lo, float hi, bool centreOutside, bool pairUpFirst) {
                const bool hit = vertical ? KREISSCHNITTX(xm, ym, r, at, u) : KREISSCHNITTY(xm, ym, r, at, u);
                if (!hit)
                    return;
                const float u0 = u[0], u1 = u[1];
                if (!((u0 > lo || u1 > lo) && (u0 >= lo || u1 <= hi) && (u0 < hi || u1 < hi)))
                    return;
                auto add = [&](float v) {
                    crossings.push_back(vertical ? Crossing{at, v} : Crossing{v, at});
                };
                if (u0 < lo && u1 > lo) {
                    add(u1);
                } else if (u0 >= lo && u1 > hi) {
                    add(u0);
                } else if ((u0 > lo && u1 < hi) || (u0 == lo && u1 == hi && centreOutside)) {
                    add(pairUpFirst ? u0 : u1);
                    add(pairUpFirst ? u1 : u0);
                }
            };
            edge(true, L, T, B, xm < L, true);
            edge(false, B, L, R, ym > B, true);
            edge(true, R, T, B, xm > R, false);
            edge(false, T, L, R, ym < T, false);

            auto onCircle = [&](float x, float y) { return std::fabs(std::hypot(x - xm, y - ym) - r) <= 1e-5f * r; };
            const bool throughCorner = onCircle(L, T) || onCircle(R, T) || onCircle(L, B) || onCircle(R, B);
            if (throughCorner || crossings.size() % 2 == 1) {
                // Through a corner of the frame the crossings do not pair up: chords, which
                // the segment cut places exactly.
                go = chords();
            } else if (!crossings.empty()) {
                // The circle between its crossings lies alternately inside and outside; the
                // stretches whose middle lies inside are visible.
                std::vector<double> w;
                for (const Crossing& c : crossings)
                    w.push_back(RICHTUNGSWINKEL(xm, ym, c.x, c.y));
                std::sort(w.begin(), w.end());
                w.erase(std::unique(w.begin(), w.end(), [](double a, double b) { return b - a < 1e-6; }), w.end());
                std::vector<Stretch> pieces;
                for (std::size_t k = 0; k < w.size(); ++k) {
                    const double lo = w[k], hi = k + 1 < w.size() ? w[k + 1] : w[0] + 2 * double(kPi);
                    if (hi - lo < 1e-6)
                        continue;
                    const double mid = (lo + hi) / 2;
                    const double tol = 1e-3;
                    const double px = xm + r * std::cos(mid), py = ym + r * std::sin(mid);
                    if (!(L - tol <= px && px <= R + tol && T - tol <= py && py <= B + tol))
                        continue;
                    if (reqLen >= 2 * double(kPi)) {
                        pieces.push_back({lo, hi});
                        continue;
                    }
                    // The part of the requested arc in this visible stretch; the higher part first.
                    for (double shift : {2 * double(kPi), 0.0, -2 * double(kPi)}) {
                        const double a = std::max(lo, reqLo + shift), b = std::min(hi, reqLo + reqLen + shift);
                        if (b - a > 1e-6)
                            pieces.push_back({a, b});
                    }
                }
                for (const Stretch& p : pieces)
                    if (!(go = arc(p.lo, p.hi)))
                        break;
            }
        }
    }
    if (!go || LAGEPFEIL <= 0)
        return;

    // Markers at the ends A and E of what was drawn: the arc end nearer to A's direction is A's.
    auto apart = [](double a, double b) {
        const double d = normalized(a - b);
        return std::min(d, 2 * double(kPi) - d);
    };
    const float wa = RICHTUNGSWINKEL(xm, ym, ax, ay);
    const bool aAtFirst = apart(wa, theta1) <= apart(wa, theta2);
    float PL = 2.5f;
    const float alpha = 15 * kDegree;
    const float length = std::fabs(theta1 - theta2) * r;
    if (float(2 * PL) > length)
        PL = length / 2;
    // The base of an arrow lies PL back along the arc from its tip.
    const float baseFirst = theta1 + sense * PL / r, baseLast = theta2 - sense * PL / r;
    const float baseA = aAtFirst ? baseFirst : baseLast, baseE = aAtFirst ? baseLast : baseFirst;
    auto arrow = [&](float tx, float ty, float wb) {
        const auto [px, py] = point(wb);
        const float k = PL * std::tan(alpha);
        const float q1x = px - k * std::cos(wb), q1y = py - k * std::sin(wb);
        const float q2x = px + k * std::cos(wb), q2y = py + k * std::sin(wb);
        return scope.step([&] { LINIE(tx, ty, q1x, q1y); }) && scope.step([&] { LINIE(q1x, q1y, q2x, q2y); })
            && scope.step([&] { LINIE(q2x, q2y, tx, ty); });
    };
    auto dot = [&](float x, float y) { return scope.step([&] { out().circle(x, y, 0.5, out().foreColor()); }); };

    if (!scope.step([&] {
            out().setFillColor(out().foreColor());
            out().setFillStyle(fillstyle::Solid);
        }))
        return;
    switch (LAGEPFEIL) {
    case 1: arrow(ex, ey, baseE); break;
    case 2: arrow(ax, ay, baseA); break;
    case 3: arrow(ex, ey, baseE) && arrow(ax, ay, baseA); break;
    case 4: dot(ax, ay) && arrow(ex, ey, baseE); break;
    case 5: arrow(ax, ay, baseA) && dot(ex, ey); break;
    default: break;
    }
    out().setFillStyle(fillstyle::Transparent);
    out().setFillColor(kWhite);
}

}  // namespace velm
