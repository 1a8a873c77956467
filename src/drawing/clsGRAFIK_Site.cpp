// The drawing object: the symbols of soil-mechanics site drawings, cut to the plot area:
// ground hatching, level triangles, load areas and section forces.
#include "drawing/clsGRAFIK.h"

#include "data/clsDATEN.h"
#include "drawing/clsGRAFIK_p.h"
#include "platform/core/VbError.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace velm {

using namespace grafik;

namespace {

constexpr float kQuarterPi = 0.7853982f;

struct Pt {
    float x, y;
};
Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator*(float k, Pt a) { return {k * a.x, k * a.y}; }
Pt unit(float w) { return {std::cos(w), std::sin(w)}; }

// A frame without a usable scale places nothing: one box in the caller's scope, and false.
bool scaled(ErrorScope& scope, const clsGRAFIK::Frame& f)
{
    if (!allFinite({f.MX, f.MY, f.XMIN, f.XMAX, f.YMIN, f.YMAX})) {
        scope.report(VbError(vberr::Overflow));
        return false;
    }
    if (f.MX == 0 || f.MY == 0) {
        scope.report(VbError(vberr::DivisionByZero));
        return false;
    }
    return true;
}

}  // namespace

void clsGRAFIK::GELAENDESCHRAFFUR(float X1, float Y1, float H1, std::int16_t ANS, float BE, std::int16_t KO)
{
    ErrorScope scope(prompter(), "Geländeschraffur");
    const Frame& f = frame_;
    if (ANS <= 0 || !allFinite({X1, Y1, H1, BE}) || !scaled(scope, f))
        return;
    Pt d1{}, d2{};
    const bool ready = scope.step([&] {
        const float fx = KO == 2 ? f.MX : 1.0f, fy = KO == 2 ? f.MY : 1.0f;
        const float s = f.OY == 1 ? 1.0f : -1.0f;
        // The slope as it shows on the page: the world direction through both scales.
        const float be = BE * kDegree;
        const float b = float(std::atan2(double(fdiv(std::sin(be), f.MY)), double(fdiv(std::cos(be), f.MX))));
        d1 = {H1 * std::cos(b - kQuarterPi) * fx, H1 * std::sin(b - kQuarterPi) * s * fy};
        d2 = {-H1 * std::cos(b - 3 * kQuarterPi) * fx, -H1 * std::sin(b - 3 * kQuarterPi) * s * fy};
    });
    if (!ready || scope.failed())
        return;
    auto stroke = [&](Pt a, Pt b) {
        std::vector<float> X{a.x, b.x}, Y{a.y, b.y};
        return scope.step([&] { POLYGON(X, Y); });
    };
    Pt p{X1, Y1};
    for (int i = 0; i < ANS; ++i) {
        const Pt p1 = p + d1, p2 = p + 2 * d1, p3 = p2 + d2;
        if (!stroke(p, p1) || !stroke(p1, p2) || !stroke(p1, p1 + d2) || !stroke(p2, p3) || !stroke(p3, p3 + d1)
            || !stroke(p3, p3 + d2))
            return;
        p = p + 2 * d1 + 2 * d2;
    }
}

void clsGRAFIK::KOTENDREIECK(float PX, float PY, float& DH, float RIWI, std::int16_t GW, std::int16_t VOLL)
{
    ErrorScope scope(prompter(), "Kotendreieck");
    if (!allFinite({PX, PY, DH, RIWI}) || !scaled(scope, frame_))
        return;
    const float w = RIWI * kDegree;
    Pt D{};
    KOORDTRANS(PX, PY, D.x, D.y);
    if (!scope.step([&] { DH = fdiv(DH, frame_.MY); }))
        return;
    const float h = DH;
    auto line = [&](Pt a, Pt b) { return scope.step([&] { LINIE(a.x, a.y, b.x, b.y); }); };

    // The level line, 2h long and centred on the apex.
    if (!line(D, D + h * unit(w)) || !line(D, D + h * unit(w - kPi)))
        return;
    // The triangle on its apex, its top side h above the level line.
    const float side = h / std::cos(kQuarterPi);
    const Pt Q1 = D + side * unit(w + kPi + kQuarterPi);
    const Pt Q2 = Q1 + (2 * h * std::tan(kQuarterPi)) * unit(w);
    const Pt Q3 = Q2 + side * unit(w + kHalfPi + kQuarterPi);
    if (!line(D, Q1) || !line(Q1, Q2) || !line(Q2, Q3))
        return;
    // Groundwater: dashes 1.5h and 0.5h long, h/4 and h/2 below the level.
    if (GW == 1)
        for (int i = 2; i <= 3; ++i) {
            const Pt G = Q3 + (float(i - 1) / 2 * (h / 2)) * unit(w + kHalfPi);
            const Pt a = ((3.5f - float(i)) * h / 2) * unit(w + kPi);
            if (!line(G, G + a) || !line(G, G - a))
                return;
        }
    // Filled halves: a fan of 34 lines from the apex to the top side.
    if (VOLL > 0)
        for (int i = 1; i <= 34; ++i) {
            const float A = (1 - float(i) / 70) * kHalfPi;
            const float l = h / std::sin(A);
            if ((VOLL == 2 || VOLL == 3) && !line(Q3, Q3 + l * unit(w + kPi + A)))
                return;
            if ((VOLL == 1 || VOLL == 3) && !line(Q3, Q3 + l * unit(w - A)))
                return;
        }
}

void clsGRAFIK::LASTFLAECHEN(const std::array<float, 2>& X, const std::array<float, 2>& Y,
                             const std::array<std::array<float, 4>, 2>& P, std::int16_t IT)
{
    ErrorScope scope(prompter(), "Lastflächen");
    for (const auto& end : P)
        if (!allFinite({end[0], end[1], end[2], end[3]}))
            return;
    if (!allFinite({X[0], X[1], Y[0], Y[1]}) || !scaled(scope, frame_))
        return;

    // The load scale of this frame of this record; worked out and kept when there is none.
    // A drawing object serves one drawing pass: the scale is read once for it, not per symbol.
    float MSP = 0;
    if (loadScale_ && loadScale_->id == EID_ && loadScale_->frame == EIDOBJEKT_) {
        MSP = loadScale_->MSP;
    } else {
        std::unique_ptr<clsDATEN> daten;
        if (!scope.step([&] {
                daten = std::make_unique<clsDATEN>(session_);
                daten->setETABELLE(QStringLiteral("G0"));
                daten->setESPIDW(EID_);
            }))
            return;
        const QString key = QStringLiteral("IDOBJEKT");
        const Variant keyValue = Variant::integer(EIDOBJEKT_);
        bool read = false;
        if (!daten || !scope.step([&] { read = daten->DTVS(QStringLiteral("MSP"), MSP, key, keyValue); }) || !read)
            return;
        if (MSP == 0 || !std::isfinite(MSP)) {
            MSP = 0;
            for (const auto& p : P)
                MSP = std::max(MSP, float(std::hypot(double(p[0] + p[2]), double(p[1] + p[3])) / 15));
            // An all-zero load gives no scale, and none is stored.
            if (MSP > 0 && !scope.step([&] { daten->DVTS(QStringLiteral("MSP"), MSP, key, keyValue); }))
                return;
        }
        if (MSP != 0)
            loadScale_ = LoadScale{EID_, EIDOBJEKT_, MSP};
    }

    LINIENEINSTELLUNGEN(0, 0, rgb(255, 0, 0));
    Pt E[2];
    for (int j = 0; j < 2; ++j)
        KOORDTRANS(X[std::size_t(j)], Y[std::size_t(j)], E[j].x, E[j].y);
    auto line = [&](Pt a, Pt b) { return scope.step([&] { LINIE(a.x, a.y, b.x, b.y); }); };
    if (!line(E[0], E[1]))
        return;
    // Without intervals or a scale there are no arrows to place.
    if (IT <= 0 || MSP == 0)
        return;

    // One area on the current base line E: arrows from its top down to the base, IT + 1 of
    // them, then its top line, which becomes the base of the next area.
    auto area = [&](int across, int along) {
        Pt top[2];
        for (int j = 0; j < 2; ++j)
            top[j] = E[j] + Pt{P[std::size_t(j)][std::size_t(along)] / MSP, -P[std::size_t(j)][std::size_t(across)] / MSP};
        for (int k = 0; k <= IT; ++k) {
            const float t = float(k) / float(IT);
            const Pt b = E[0] + t * (E[1] - E[0]);
            const Pt a = top[0] + t * (top[1] - top[0]);
            if (!line(b, a) || !scope.step([&] { PFEIL(a.x, a.y, b.x, b.y); }))
                return false;
        }
        E[0] = top[0];
        E[1] = top[1];
        return line(E[0], E[1]);
    };
    if (!area(0, 1))
        return;
    LINIENEINSTELLUNGEN(0, 0, rgb(125, 0, 0));
    area(2, 3);
}

void clsGRAFIK::SCHNITTKRAFT(float X1, float Y1, float X2, float Y2, float SHHH, std::int16_t TYP, std::int16_t SY)
{
    ErrorScope scope(prompter(), "Schnittkraft");
    if (!allFinite({X1, Y1, X2, Y2, SHHH}) || !scaled(scope, frame_))
        return;
    LINIENEINSTELLUNGEN(0, 0.2f, rgb(0, 125, 0));
    Pt P1{}, P2{};
    KOORDTRANS(X1, Y1, P1.x, P1.y);
    KOORDTRANS(X2, Y2, P2.x, P2.y);
    auto line = [&](Pt a, Pt b) { return scope.step([&] { LINIE(a.x, a.y, b.x, b.y); }); };
    if (!line(P1, P2) || SY != 1)
        return;
    const float w = RICHTUNGSWINKEL(P1.x, P1.y, P2.x, P2.y);
    const float m = std::hypot(P2.x - P1.x, P2.y - P1.y) / 2;
    const Pt u = unit(w);
    Pt A{}, B{};
    if (TYP == 1) {
        const Pt M = P1 + m * u;
        const Pt n = unit(w + kHalfPi);
        A = M - (SHHH / 2) * n;
        B = M + (SHHH / 2) * n;
    } else if (TYP == 2 || TYP == 3) {
        // Beside the member, 1.25 mm to its left as seen along it on the page.
        const Pt M = P1 + m * u + (0.5f * 2.5f) * unit(w - kHalfPi);
        A = M - (SHHH / 2) * u;
        B = M + (SHHH / 2) * u;
    } else {
        return;
    }
    if (line(A, B) && scope.step([&] { PFEIL(A.x, A.y, B.x, B.y); }))
        scope.step([&] { PFEIL(B.x, B.y, A.x, A.y); });
}

}  // namespace velm
