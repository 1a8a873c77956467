// The drawing object: the chart frame, the division of its axes, scales and coordinate transforms.
#include "drawing/clsGRAFIK.h"

#include "data/clsDATEN.h"
#include "drawing/clsGRAFIK_p.h"
#include "platform/core/VbError.h"
#include "session/Session.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace velm {

using namespace grafik;

// ---- Chart frame ---------------------------------------------------------------------------

void clsGRAFIK::SKALEN(std::int16_t NR, const Variant& X, const Variant& Y)
{
    // A missing argument passes, and so does an empty array, since all_of finds nothing to object
    // to; a single element of another type rejects the whole field.
    auto singleArray = [](const Variant& v) {
        if (v.isMissing())
            return true;
        if (!v.isArray())
            return false;
        return std::all_of(v.items().begin(), v.items().end(),
                           [](const Variant& e) { return e.type() == VarType::Single; });
    };
    const QString title = QStringLiteral("Skalen");
    if (!singleArray(X)) {
        prompter().message(QStringLiteral("Datenfehler: Sie Müssen ein Single-Feld für X übergeben!"), MsgButtons::Ok,
                           MsgIcon::Exclamation, title);
        return;
    }
    if (!singleArray(Y)) {
        prompter().message(QStringLiteral("Datenfehler: Sie Müssen ein Single-Feld für Y übergeben!"), MsgButtons::Ok,
                           MsgIcon::Exclamation, title);
        return;
    }
    // A missing argument becomes a single 0, which then counts as a data value wherever a bound is
    // taken from the data.
    auto data = [](const Variant& v) {
        std::vector<float> d;
        if (v.isMissing())
            d.push_back(0.0f);
        else
            for (const Variant& e : v.items())
                d.push_back(e.toSingle());
        return d;
    };
    SKALEN(NR, data(X), data(Y));
}

// Works through a fixed order: read the frame's row from table G0, divide the axes, store the
// bounds, take logarithms, settle the scales, set the scroll shift, draw. Later stages use what
// earlier ones left in frame_, and an early return keeps whatever was already changed there.
void clsGRAFIK::SKALEN(std::int16_t NR, const std::vector<float>& X, const std::vector<float>& Y)
{
    ErrorScope scope(prompter(), "Skalen", "VB-Fehler:");
    const bool boundsOnly = NR == 1 || NR == 2;
    loadScale_.reset();  // the frame is read afresh, its load scale too

    std::unique_ptr<clsDATEN> daten;
    scope.step([&] {
        daten = std::make_unique<clsDATEN>(session_);
        daten->setETABELLE(QStringLiteral("G0"));
        daten->setESPIDW(EID_);
    });
    if (scope.cancelled() || !daten)
        return;

    const QString key = QStringLiteral("IDOBJEKT");
    const Variant keyValue = Variant::integer(EIDOBJEKT_);
    // A read that reports failure ends the method after one box of its own.
    bool readFailed = false;
    // Two kinds of failure are kept apart: a failed step returns false with no further report
    // here, while a read that itself returns false gets its box from this lambda. Once readFailed
    // is set, later reads are not tried.
    auto read = [&](const std::function<bool()>& fn) {
        if (readFailed || scope.cancelled())
            return false;
        bool result = true;
        if (!scope.step([&] { result = fn(); }))
            return false;
        if (!result) {
            scope.report(VbError(0, QString()));
            readFailed = true;
            return false;
        }
        return true;
    };
    auto readS = [&](const char* column, float& v) {
        return read([&] { return daten->DTVS(QLatin1String(column), v, key, keyValue); });
    };
    auto write = [&](const char* column, float v) {
        return scope.step([&] { daten->DVTS(QLatin1String(column), v, key, keyValue); });
    };

    Frame& f = frame_;
    // The chain stops at the first failed read, so no axis is divided from half a row; fields read
    // before the failure keep their new values.
    if (!read([&] { return daten->DTVI(QStringLiteral("OX"), f.OX, key, keyValue); })
        || !read([&] { return daten->DTVI(QStringLiteral("OY"), f.OY, key, keyValue); }) || !readS("RL", f.RL)
        || !readS("RR", f.RR) || !readS("RO", f.RO) || !readS("RU", f.RU) || !readS("XMIN", f.XMIN)
        || !readS("XMAX", f.XMAX) || !readS("YMIN", f.YMIN) || !readS("YMAX", f.YMAX))
        return;

    const AxisPresets xp{ELXMIN_, ELXDIFF_, ELXIT_, ELXGIT_, ELXZL_};
    const AxisPresets yp{ELYMIN_, ELYDIFF_, ELYIT_, ELYGIT_, ELYZL_};
    // Without a preset array the axis is not divided: its bounds stay as read and xAxis_ keeps its
    // former content.
    if (ELXMIN_.isArray()
        && !scope.step([&] { ACHSENTEILUNG(NR, EBOXMIN_, EBOXMAX_, ESKTX_, X, xp, f.XMIN, f.XMAX, xAxis_); }))
        return;
    if (ELYMIN_.isArray()
        && !scope.step([&] { ACHSENTEILUNG(NR, EBOYMIN_, EBOYMAX_, ESKTY_, Y, yp, f.YMIN, f.YMAX, yAxis_); }))
        return;

    // Equal scales: the Y range follows from the X range and the plot size. An X range of 100 on a
    // plot 200 wide and 100 high gives 100 * 100 / 200 = 50 above YMIN. The second division, with
    // NR 0 and no bounds taken from data, then fits that range to a preset length and rebuilds the
    // ticks.
    if (EXYIT_ == 1) {
        if (!scope.step([&] {
                // In the order of the formula: a ratio rounded first would miss whole ranges.
                const float span = single(double(f.XMAX - f.XMIN) * double(ELY_ - f.RO - f.RU));
                f.YMAX = single(f.YMIN + double(fdiv(span, ELX_ - f.RL - f.RR)));
            })
            || !scope.step([&] { ACHSENTEILUNG(0, false, false, ESKTY_, Y, yp, f.YMIN, f.YMAX, yAxis_); }))
            return;
    } else if (EXYIT_ == 2) {
        // The same rule turned round: the Y bounds stay and XMAX is worked out from them.
        if (!scope.step([&] {
                const float span = single(double(f.YMAX - f.YMIN) * double(ELX_ - f.RL - f.RR));
                f.XMAX = single(double(fdiv(span, ELY_ - f.RO - f.RU)) + f.XMIN);
            })
            || !scope.step([&] { ACHSENTEILUNG(0, false, false, ESKTX_, X, xp, f.XMIN, f.XMAX, xAxis_); }))
            return;
    }

    // Stored ahead of the logarithms below, so the table keeps plain values that a later call can
    // compare with data. Bounds not taken from the data are not written.
    if ((EBOXMIN_ && !write("XMIN", f.XMIN)) || (EBOXMAX_ && !write("XMAX", f.XMAX))
        || (EBOYMIN_ && !write("YMIN", f.YMIN)) || (EBOYMAX_ && !write("YMAX", f.YMAX)))
        return;
    // NR 1 starts the bounds from the first data value and NR 2 goes on from the stored ones, so
    // several data sets can be gathered before a call that draws.
    if (boundsOnly)
        return;

    // A logarithmic axis needs bounds above 0; one that has none is not drawn.
    const bool xLogBounds = ESKTX_ != 1 || (f.XMIN > 0 && f.XMAX > 0);
    // Tested before the conversion, because LOGZEHN turns a bound of 0 or less into 0, the
    // logarithm of 1, while a converted bound may rightly be negative, such as -1 for 0.1.
    const bool yLogBounds = ESKTY_ != 1 || (f.YMIN > 0 && f.YMAX > 0);
    if (ESKTX_ == 1 && !scope.step([&] {
            f.XMIN = LOGZEHN(f.XMIN);
            f.XMAX = LOGZEHN(f.XMAX);
        }))
        return;
    // After this, frame_ holds logarithms on a logarithmic axis, so the scales count decades and
    // KOORDTRANS must be given logarithms too.
    if (ESKTY_ == 1 && !scope.step([&] {
            f.YMIN = LOGZEHN(f.YMIN);
            f.YMAX = LOGZEHN(f.YMAX);
        }))
        return;

    if (!readS("MYMX", f.MYMX) || !readS("MX", f.MX) || !readS("MY", f.MY))
        return;
    // A scale of 0 means not yet set. Both are written back even if just one was 0, since MASSSTAB
    // may change the other to keep the ratio MYMX.
    if (f.MX == 0 || f.MY == 0) {
        if (!scope.step([&] { MASSSTAB(); }) || !write("MX", f.MX) || !write("MY", f.MY))
            return;
    }
    daten.reset();

    // Must run before KOORDTRANS, which adds the shifts set here, and after the scales are
    // settled, since it divides by them.
    if (!scope.step([&] { scrollBars(); }))
        return;
    if ((xBar_ && !xBar_->isHidden()) || (yBar_ && !yBar_->isHidden()))
        return;

    // The frame's corners on the page; the axes are drawn from them.
    float xp0 = 0, yp0 = 0, xp1 = 0, yp1 = 0;
    KOORDTRANS(f.XMIN, f.YMIN, xp0, yp0);
    KOORDTRANS(f.XMAX, f.YMAX, xp1, yp1);
    drawAxes(scope, xLogBounds, yLogBounds);
}

// Settles MIN and MAX in place, first from the data and then from the presets, and fills out with
// the ticks. Exceptions are left to the caller, which runs this inside scope.step.
void clsGRAFIK::ACHSENTEILUNG(std::int16_t NR, bool takeMin, bool takeMax, std::int16_t scaleType,
                              const std::vector<float>& data, const AxisPresets& presets, float& MIN, float& MAX,
                              AxisDivision& out)
{
    const bool fromFirst = NR == 1 || NR == -1;
    // NR 1 and -1 start from the first value; otherwise the bound passed in takes part and data
    // can only widen it. With MIN 2 and data 3, 5 the result is 3 for NR 1 but 2 for NR 2.
    if (takeMin) {
        if (fromFirst)
            MIN = at(data, 0);
        for (float v : data)
            if (v < MIN)
                MIN = v;
    }
    if (takeMax) {
        if (fromFirst)
            MAX = at(data, 0);
        for (float v : data)
            if (v > MAX)
                MAX = v;
    }
    // Other scale types keep the bounds unrounded and leave out untouched.
    if (scaleType != 0 && scaleType != 1)
        return;

    const int nb = ubound(presets.MIN);
    auto B = [&](int k) { return item(presets.MIN, k).toSingle(); };
    // Moves MIN down to the preset at or below it: with presets 0, 10, 20 a MIN of 13 becomes 10
    // and 10 stays 10. The search relies on ascending presets. With clamp, a MIN below the first
    // preset is raised to it; without, it stays.
    auto roundDown = [&](bool clamp) {
        if (clamp && MIN < B(0)) {
            MIN = B(0);
            return;
        }
        for (int k = 1; k <= nb; ++k)
            if (B(k - 1) <= MIN && MIN < B(k)) {
                MIN = B(k - 1);
                return;
            }
    };
    // The intervals are closed at the upper end here, so a MAX equal to a preset stays: 13 becomes
    // 20, and 20 remains 20.
    auto roundUp = [&](bool clamp) {
        if (clamp && MAX > B(nb)) {
            MAX = B(nb);
            return;
        }
        for (int k = 1; k <= nb; ++k)
            if (B(k - 1) < MAX && MAX <= B(k)) {
                MAX = B(k);
                return;
            }
    };

    // gridCount is the last index of grid, so -1 goes with an empty list.
    out.grid.clear();
    out.gridCount = -1;
    if (scaleType == 0) {
        if (takeMin)
            roundDown(true);
        if (takeMax)
            roundUp(true);
        const int nc = ubound(presets.DIFF);
        auto C = [&](int k) { return item(presets.DIFF, k).toSingle(); };
        // The range is held between the first and last preset lengths and then raised to the next
        // one. With lengths 10, 20, 50 a range of 13 becomes 20 and a range of 70 becomes 50.
        float R = MAX - MIN;
        if (R <= C(0))
            R = C(0);
        if (R >= C(nc))
            R = C(nc);
        int j = nc;
        for (int k = 0; k <= nc; ++k)
            if (R <= C(k)) {
                j = k;
                break;
            }
        R = C(j);
        // NR 1 and 2 only gather bounds, so MAX is not replaced by the preset length there.
        if (NR != 1 && NR != 2)
            MAX = MIN + R;
        // The index j of the chosen length also selects these entries, so the preset lists must
        // run parallel to DIFF.
        out.NG = item(presets.GIT, j).toInteger();
        out.NZ = item(presets.ZL, j).toInteger();
        out.NT = item(presets.IT, j).toInteger();
        const float step = fdiv(R, out.NT);
        // Checked before the list is sized: with NT at -1 it would be empty and ticks[0] out of
        // range, and a lower NT would wrap to a huge size.
        if (out.NT < 0)
            throw VbError(vberr::SubscriptOutOfRange);
        out.ticks.assign(std::size_t(out.NT) + 1, 0.0f);
        out.ticks[0] = MIN;
        // NT counts intervals, so there are NT + 1 ticks: MIN 10, R 20 and NT 4 give 10, 15, 20,
        // 25, 30.
        for (int i = 1; i <= out.NT; ++i)
            out.ticks[std::size_t(i)] = out.ticks[std::size_t(i) - 1] + step;
        return;
    }

    // Logarithmic axis.
    bool skipUntaken = false;
    if (takeMin)
        roundDown(true);
    if (takeMax) {
        if (MAX > B(nb)) {
            MAX = B(nb);
            skipUntaken = true;
        } else {
            roundUp(false);
        }
    }
    // Bounds not taken from the data are rounded as well, without clamping; a MAX just cut to the
    // last preset leaves an untaken MIN as it is.
    if (!skipUntaken) {
        if (!takeMin)
            roundDown(false);
        if (!takeMax)
            roundUp(false);
    }
    // A logarithmic axis uses just the first entry of the IT, GIT and ZL lists.
    const std::int16_t it0 = item(presets.IT, 0).toInteger();
    // e0 is the first exponent whose power of ten lies strictly above MIN: 1 for a MIN of 1 or 3.
    // It stays 11 if no power up to 10 qualifies, and the loops from e0 then add nothing.
    int e0 = 11;
    for (int e = -10; e <= 10; ++e)
        if (std::pow(10.0, e) > MIN) {
            e0 = e;
            break;
        }
    // One position per power of ten between the bounds, plus the bounds: 2 to 500 gives the
    // logarithms of 2, 10, 100, 500.
    auto decades = [&] {
        std::vector<float> d{LOGZEHN(MIN)};
        for (int e = e0; e <= 10 && std::pow(10.0, e) <= MAX; ++e)
            d.push_back(float(e));
        d.push_back(LOGZEHN(MAX));
        return d;
    };
    std::vector<float>& t = out.ticks;
    t.clear();
    if (it0 == 1) {
        t = decades();
    } else if (it0 == 10) {
        // Ticks at the multiples within each decade. For 2 to 50, e0 is 1, m1 is 2, e1 is 1 and m2
        // is 5, which gives 2, 3 to 9, 10, 20, 30, 40, 50, all as logarithms.
        int m1 = 0;
        for (int m = 1; m <= 9; ++m)
            if (m * std::pow(10.0, e0 - 1) >= MIN) {
                m1 = m;
                break;
            }
        int e1 = e0;
        for (int e = e0; e <= 10; ++e)
            if (std::pow(10.0, e) <= MAX)
                e1 = e;
        int m2 = 0;
        for (int m = 1; m <= 9; ++m)
            if (m * std::pow(10.0, e1) >= MAX) {
                m2 = m;
                break;
            }
        t.push_back(LOGZEHN(MIN));
        for (int m = m1 + 1; m <= 9; ++m)
            t.push_back(float(e0 - 1) + LOGZEHN(float(m)));
        // LOGZEHN gives 0 for both m = 0 and m = 1, so a whole decade adds ten entries, the first
        // two at the same position.
        for (int e = e0; e <= e1 - 1; ++e)
            for (int m = 0; m <= 9; ++m)
                t.push_back(float(e) + LOGZEHN(float(m)));
        for (int m = 1; m <= m2 - 1; ++m)
            t.push_back(float(e1) + LOGZEHN(float(m)));
        t.push_back(LOGZEHN(MAX));
    } else {
        // No other division on a logarithmic axis: one tick at the minimum.
        t.push_back(LOGZEHN(MIN));
    }
    out.NT = std::int16_t(t.size() - 1);
    out.NG = item(presets.GIT, 0).toInteger();
    // Equal settings let the grid share the ticks; fine ticks with GIT 1 get grid lines at the
    // decades alone. Other pairs leave the grid empty.
    if (it0 == out.NG) {
        out.grid = t;
        out.gridCount = out.NT;
    } else if (it0 == 10 && out.NG == 1) {
        out.grid = decades();
        out.gridCount = std::int16_t(out.grid.size() - 1);
    }
    out.NZ = item(presets.ZL, 0).toInteger();
}

float clsGRAFIK::LOGZEHN(float V)
{
    if (V > 0)
        return static_cast<float>(std::log(double(V)) / std::log(10.0));
    return 0.0f;
}

// A scale is world units per page unit: a range of 100 on a plot 200 wide gives 0.5. Values
// already set are kept unless the ratio below changes them.
void clsGRAFIK::MASSSTAB()
{
    Frame& f = frame_;
    if (f.MX == 0)
        f.MX = fdiv(f.XMAX - f.XMIN, ELX_ - f.RL - f.RR);
    if (f.MY == 0)
        f.MY = fdiv(f.YMAX - f.YMIN, ELY_ - f.RO - f.RU);
    // MYMX is MY / MX. The larger scale is kept and the other follows: MX 2, MY 1 and MYMX 1 give
    // MY 2.
    if (f.MYMX > 0) {
        if (f.MX > f.MY)
            f.MY = single(double(f.MYMX) * f.MX);
        else
            f.MX = fdiv(f.MY, f.MYMX);
    }
}

void clsGRAFIK::scrollBars()
{
    Surface& d = out();
    Frame& f = frame_;
    const bool picture = !d.isPrinter();
    // Turns the bar's value, 0 to 10000, into a share of the part that does not fit. Value 5000,
    // VS 100, VN 200 and margins of 10 each give 0.5 * (100 - 200 - 20) = -60, which moves the
    // chart back.
    auto offset = [](int value, float VS, float VN, float m1, float m2) {
        if (value == 0)
            return 0.0f;
        return single(roundHalfEven(value / 10000.0, 3) * double(VS - VN - m1 - m2));
    };
    auto place = [&](QScrollBar* bar, float VS, float VN, double left, double top, double width, double height) {
        // The chart fits, so the bar goes back to 0 and the offset read afterwards is 0 too.
        if (VS > VN) {
            bar->setValue(0);
            bar->hide();
            return;
        }
        const int x0 = int(std::lround(d.toPixelX(d.scaleLeft() + left) - d.toPixelX(d.scaleLeft())));
        const int y0 = int(std::lround(d.toPixelY(d.scaleTop() + top) - d.toPixelY(d.scaleTop())));
        const int w = int(std::lround(d.scaleX(width, ScaleMode::User, ScaleMode::Pixels)));
        const int h = int(std::lround(d.scaleY(height, ScaleMode::User, ScaleMode::Pixels)));
        bar->setGeometry(x0, y0, w, h);
        bar->setRange(0, 10000);
        // The page step is the visible share of the range: VS 50 of VN 200 gives 2500, and a
        // single step of 50.
        const int large = int16(10000.0 * (1.0 - double(VN - VS) / double(VN)));
        bar->setPageStep(large);
        bar->setSingleStep(int16(large / 50.0));
        bar->show();
    };
    if (xBar_) {
        // The extra one percent keeps the bar hidden when the chart just fills the surface.
        float VS = single(1.01 * d.scaleWidth()) - f.RL - f.RR;
        const float VN = fdiv(f.XMAX - f.XMIN, f.MX);
        if (picture)
            place(xBar_, VS, VN, 0, d.scaleHeight() - 5, d.scaleWidth() - 5, 5);
        else
            VS = ELX_;
        // Read after place, which may have reset the bar's value.
        XVERSCHIEBUNG_ = offset(xBar_->value(), VS, VN, f.RL, f.RR);
    }
    if (yBar_) {
        float VS = single(1.01 * d.scaleHeight()) - f.RO - f.RU;
        const float VN = fdiv(f.YMAX - f.YMIN, f.MY);
        if (picture)
            place(yBar_, VS, VN, d.scaleWidth() - 5, 0, 5, d.scaleHeight() - 5);
        else
            VS = ELY_;
        YVERSCHIEBUNG_ = offset(yBar_->value(), VS, VN, f.RO, f.RU);
    }
}

// World to page. With OX 1, X grows from the left edge; otherwise it is mirrored. With OY 1, YMAX
// lies at the top: YMAX 50, MY 0.5 and Y 40 put the point 20 below the upper plot edge. X and Y
// come by value, so a caller may pass the same variables as results. If the X step fails, YP is
// not set.
void clsGRAFIK::KOORDTRANS(float X, float Y, float& XP, float& YP)
{
    ErrorScope scope(prompter(), "Koordinatentransformation");
    const Frame& f = frame_;
    if (!scope.step([&] {
            const float base = EXDL_ + XVERSCHIEBUNG_ + f.RL;
            XP = single(double(base) + (f.OX == 1 ? fdiv(X - f.XMIN, f.MX) : fdiv(f.XMAX - X, f.MX)));
        }))
        return;
    scope.step([&] {
        const float base = EYDO_ + YVERSCHIEBUNG_ + f.RO;
        YP = single(double(base) + (f.OY == 1 ? fdiv(f.YMAX - Y, f.MY) : fdiv(Y - f.YMIN, f.MY)));
    });
}

// Solves the KOORDTRANS formulas for X and Y. The powers of ten come last because the frame holds
// logarithms: 2 becomes 100. The scale types are passed in here, not taken from the object.
void clsGRAFIK::KOORDTRANSINV(float XP, float YP, float& X, float& Y, std::int16_t SKTX, std::int16_t SKTY)
{
    ErrorScope scope(prompter(), "Inverse Koordinatentransformation");
    const Frame& f = frame_;
    const bool ok = scope.step([&] {
        const float d = XP - EXDL_ - XVERSCHIEBUNG_ - f.RL;
        X = f.OX == 1 ? single(double(f.MX) * d + f.XMIN) : single(f.XMAX - double(f.MX) * d);
    }) && scope.step([&] {
        const float d = YP - EYDO_ - YVERSCHIEBUNG_ - f.RO;
        Y = f.OY == 1 ? single(f.YMAX - double(f.MY) * d) : single(double(f.MY) * d + f.YMIN);
    }) && scope.step([&] {
        if (SKTX == 1)
            X = single(std::pow(10.0, double(X)));
    });
    if (ok)
        scope.step([&] {
            if (SKTY == 1)
                Y = single(std::pow(10.0, double(Y)));
        });
}

}  // namespace velm
