#include "drawing/clsGRAFIK.h"

#include "data/clsDATEN.h"
#include "drawing/PUNKTSYMBOL.h"
#include "drawing/clsROTATOR.h"
#include "platform/core/LeadingNumber.h"
#include "platform/core/LININT.h"
#include "platform/core/MarkupText.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/core/VbError.h"
#include "session/Session.h"

#include <QScrollBar>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

namespace velm {

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// Single-precision arithmetic with the run-time errors of the original: x / 0 is a division
// by zero, 0 / 0 and results beyond the Single range are overflows.
float single(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        throw VbError(vberr::Overflow);
    return static_cast<float>(v);
}

float fdiv(float a, float b)
{
    if (b == 0)
        throw VbError(a == 0 ? vberr::Overflow : vberr::DivisionByZero);
    return single(double(a) / double(b));
}

std::int16_t int16(double v)
{
    const double r = roundHalfEven(v);
    if (!std::isfinite(r) || r < -32768 || r > 32767)
        throw VbError(vberr::Overflow);
    return static_cast<std::int16_t>(r);
}

// Element i of a Variant array (type mismatch when it is none, subscript error outside).
const Variant& item(const Variant& a, int i)
{
    if (!a.isArray())
        throw VbError(vberr::TypeMismatch);
    const auto& v = a.items();
    if (i < 0 || i >= int(v.size()))
        throw VbError(vberr::SubscriptOutOfRange);
    return v[std::size_t(i)];
}

int ubound(const Variant& a)
{
    if (!a.isArray())
        throw VbError(vberr::TypeMismatch);
    return int(a.items().size()) - 1;
}

float at(const std::vector<float>& v, int i)
{
    if (i < 0 || i >= int(v.size()))
        throw VbError(vberr::SubscriptOutOfRange);
    return v[std::size_t(i)];
}

// Points picked by a selection code (symbols, numbers) among n points.
std::vector<int> selection(int s, int n)
{
    std::vector<int> out;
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
        int k = int(roundHalfEven(double(n - 1) / double(s - 1)));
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
    if (v.type() == VarType::Boolean || v.isNull() || v.isMissing() || v.isArray())
        return false;
    if (v.isString()) {
        double d = 0;
        return parseNumber(v.toString(), d) && d == 1;
    }
    return v.isNumeric() && v.toDouble() == 1;
}

}  // namespace

// ---- Creation ------------------------------------------------------------------------------

clsGRAFIK::clsGRAFIK(Session& session) : session_(session)
{
    // The first active record by ID, as rows have no order of their own; no connection: no record.
    if (session_.cnnX) {
        Recordset rs = session_.cnnX->openRecordset(QStringLiteral("SELECT [ID] FROM [E1] WHERE [AKT]=? ORDER BY [ID]"),
                                                    {Variant::boolean(true)});
        if (!rs.eof())
            EID_ = rs.field(0).toLong();
    }
}

clsGRAFIK::~clsGRAFIK() = default;

Surface& clsGRAFIK::out() const
{
    if (!surface_)
        throw VbError(vberr::ObjectNotSet);
    return *surface_;
}

Prompter& clsGRAFIK::prompter() const { return session_.prompter(); }

// ---- Properties ----------------------------------------------------------------------------

void clsGRAFIK::setEOBJEKT(Surface* surface)
{
    surface_ = surface;
    Surface& d = out();
    const ScaleMode mode = d.scaleMode();
    const double sl = d.scaleLeft(), st = d.scaleTop();
    const double sr = sl + d.scaleWidth(), sb = st + d.scaleHeight();
    d.setScaleMode(ScaleMode::Pixels);
    const double pw = d.scaleWidth(), ph = d.scaleHeight();
    if (mode == ScaleMode::User)
        d.setScale(sl, st, sr, sb);
    else
        d.setScaleMode(mode);
    PIXELFAKTORX_ = fdiv(float(pw), float(sr - sl));
    PIXELFAKTORY_ = fdiv(float(ph), float(sb - st));
    setELX(single(d.widthTwips() / 56.7));
    setELY(single(d.heightTwips() / 56.7));
    SCHRIFTEINSTELLUNGEN();
}

void clsGRAFIK::setELX(float v)
{
    ELX_ = v;
    ELXMIN_ = singleArray({0.0f, v});
    ELXDIFF_ = singleArray({v});
    ELXIT_ = integerArray({1});
    ELXGIT_ = integerArray({0});
    ELXZL_ = integerArray({0});
}

void clsGRAFIK::setELY(float v)
{
    ELY_ = v;
    ELYMIN_ = singleArray({0.0f, v});
    ELYDIFF_ = singleArray({v});
    ELYIT_ = integerArray({1});
    ELYGIT_ = integerArray({0});
    ELYZL_ = integerArray({0});
}

void clsGRAFIK::setELXGIT(const Variant& v)
{
    ELXGIT_ = v;
    ELXZL_ = v;
}

void clsGRAFIK::setELYGIT(const Variant& v)
{
    ELYGIT_ = v;
    ELYZL_ = v;
}

void clsGRAFIK::setEXYIT(float v) { EXYIT_ = int16(v); }

// ---- Pen and font --------------------------------------------------------------------------

clsGRAFIK::LineSettings clsGRAFIK::LINIENEINSTELLUNGEN(std::int16_t LINIENART, float LINIENBREITE, VbColor FARBE)
{
    ErrorScope scope(prompter(), "Linieneinstellungen", "VB-Fehler: ");
    LineSettings r{LINIENBREITE, FARBE};
    if (!scope.step([&] { r.LINIENBREITE = r.LINIENBREITE != 0 ? single(double(r.LINIENBREITE) * PIXELFAKTORX_) : 1.0f; }))
        return r;
    if (r.FARBE == 0)
        r.FARBE = kBlack;
    scope.step([&] { out().setDrawStyle(LINIENART); }) && scope.step([&] { out().setDrawWidth(int16(r.LINIENBREITE)); })
        && scope.step([&] { out().setDrawMode(kCopyPen); }) && scope.step([&] { out().setForeColor(r.FARBE); });
    return r;
}

void clsGRAFIK::SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART, std::int16_t SCHRIFTGROESSE, bool FETT,
                                     bool UNTERSTRICHEN, bool KURSIV, VbColor FARBE)
{
    ErrorScope scope(prompter(), "Schrifteinstellungen", "VB-Fehler:");
    const bool ok =
        scope.step([&] { out().setFontName(SCHRIFTART.isEmpty() ? QStringLiteral("Arial") : SCHRIFTART); })
        && scope.step([&] { out().setFontSize(SCHRIFTGROESSE < 1 ? 8 : SCHRIFTGROESSE); })
        && scope.step([&] { out().setFontBold(FETT); }) && scope.step([&] { out().setFontItalic(KURSIV); })
        && scope.step([&] { out().setFontUnderline(UNTERSTRICHEN); })
        && scope.step([&] { out().setForeColor(FARBE >= 1 ? FARBE : kBlack); });
    if (!ok)
        return;
    for (int i = 1; i <= 5; ++i) {
        const bool go = scope.step([&] {
            const FontRef o = out().fontObject();
            auto f = newFont();
            f->bold = o->bold;
            f->italic = o->italic;
            f->name = (i == 3 || i == 5) ? QStringLiteral("Symbol") : o->name;
            f->size = (i >= 4) ? roundHalfEven(o->size / 1.175) : o->size;
            f->strikethrough = o->strikethrough;
            f->underline = o->underline;
            f->weight = o->weight;
            SCHRIFTEN_[std::size_t(i)] = f;
        });
        if (!go)
            return;
    }
}

// ---- Chart frame ---------------------------------------------------------------------------

void clsGRAFIK::SKALEN(std::int16_t NR, const Variant& X, const Variant& Y)
{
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

void clsGRAFIK::SKALEN(std::int16_t NR, const std::vector<float>& X, const std::vector<float>& Y)
{
    ErrorScope scope(prompter(), "Skalen", "VB-Fehler:");
    const bool boundsOnly = NR == 1 || NR == 2;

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
    if (!read([&] { return daten->DTVI(QStringLiteral("OX"), f.OX, key, keyValue); })
        || !read([&] { return daten->DTVI(QStringLiteral("OY"), f.OY, key, keyValue); }) || !readS("RL", f.RL)
        || !readS("RR", f.RR) || !readS("RO", f.RO) || !readS("RU", f.RU) || !readS("XMIN", f.XMIN)
        || !readS("XMAX", f.XMAX) || !readS("YMIN", f.YMIN) || !readS("YMAX", f.YMAX))
        return;

    const AxisPresets xp{ELXMIN_, ELXDIFF_, ELXIT_, ELXGIT_, ELXZL_};
    const AxisPresets yp{ELYMIN_, ELYDIFF_, ELYIT_, ELYGIT_, ELYZL_};
    if (ELXMIN_.isArray()
        && !scope.step([&] { ACHSENTEILUNG(NR, EBOXMIN_, EBOXMAX_, ESKTX_, X, xp, f.XMIN, f.XMAX, xAxis_); }))
        return;
    if (ELYMIN_.isArray()
        && !scope.step([&] { ACHSENTEILUNG(NR, EBOYMIN_, EBOYMAX_, ESKTY_, Y, yp, f.YMIN, f.YMAX, yAxis_); }))
        return;

    if (EXYIT_ == 1) {
        if (!scope.step([&] {
                // In the order of the formula: a ratio rounded first would miss whole ranges.
                const float span = single(double(f.XMAX - f.XMIN) * double(ELY_ - f.RO - f.RU));
                f.YMAX = single(f.YMIN + double(fdiv(span, ELX_ - f.RL - f.RR)));
            })
            || !scope.step([&] { ACHSENTEILUNG(0, false, false, ESKTY_, Y, yp, f.YMIN, f.YMAX, yAxis_); }))
            return;
    } else if (EXYIT_ == 2) {
        if (!scope.step([&] {
                const float span = single(double(f.YMAX - f.YMIN) * double(ELX_ - f.RL - f.RR));
                f.XMAX = single(double(fdiv(span, ELY_ - f.RO - f.RU)) + f.XMIN);
            })
            || !scope.step([&] { ACHSENTEILUNG(0, false, false, ESKTX_, X, xp, f.XMIN, f.XMAX, xAxis_); }))
            return;
    }

    if ((EBOXMIN_ && !write("XMIN", f.XMIN)) || (EBOXMAX_ && !write("XMAX", f.XMAX))
        || (EBOYMIN_ && !write("YMIN", f.YMIN)) || (EBOYMAX_ && !write("YMAX", f.YMAX)))
        return;
    if (boundsOnly)
        return;

    if (ESKTX_ == 1 && !scope.step([&] {
            f.XMIN = LOGZEHN(f.XMIN);
            f.XMAX = LOGZEHN(f.XMAX);
        }))
        return;
    if (ESKTY_ == 1 && !scope.step([&] {
            f.YMIN = LOGZEHN(f.YMIN);
            f.YMAX = LOGZEHN(f.YMAX);
        }))
        return;

    if (!readS("MYMX", f.MYMX) || !readS("MX", f.MX) || !readS("MY", f.MY))
        return;
    if (f.MX == 0 || f.MY == 0) {
        if (!scope.step([&] { MASSSTAB(); }) || !write("MX", f.MX) || !write("MY", f.MY))
            return;
    }
    daten.reset();

    if (!scope.step([&] { scrollBars(); }))
        return;
    if ((xBar_ && !xBar_->isHidden()) || (yBar_ && !yBar_->isHidden()))
        return;

    // The frame's corners on the page; the axes are drawn from them.
    float xp0 = 0, yp0 = 0, xp1 = 0, yp1 = 0;
    KOORDTRANS(f.XMIN, f.YMIN, xp0, yp0);
    KOORDTRANS(f.XMAX, f.YMAX, xp1, yp1);
}

void clsGRAFIK::ACHSENTEILUNG(std::int16_t NR, bool takeMin, bool takeMax, std::int16_t scaleType,
                              const std::vector<float>& data, const AxisPresets& presets, float& MIN, float& MAX,
                              AxisDivision& out)
{
    const bool fromFirst = NR == 1 || NR == -1;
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
    if (scaleType != 0 && scaleType != 1)
        return;

    const int nb = ubound(presets.MIN);
    auto B = [&](int k) { return item(presets.MIN, k).toSingle(); };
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

    out.grid.clear();
    out.gridCount = -1;
    if (scaleType == 0) {
        if (takeMin)
            roundDown(true);
        if (takeMax)
            roundUp(true);
        const int nc = ubound(presets.DIFF);
        auto C = [&](int k) { return item(presets.DIFF, k).toSingle(); };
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
        if (NR != 1 && NR != 2)
            MAX = MIN + R;
        out.NG = item(presets.GIT, j).toInteger();
        out.NZ = item(presets.ZL, j).toInteger();
        out.NT = item(presets.IT, j).toInteger();
        const float step = fdiv(R, out.NT);
        if (out.NT < 0)
            throw VbError(vberr::SubscriptOutOfRange);
        out.ticks.assign(std::size_t(out.NT) + 1, 0.0f);
        out.ticks[0] = MIN;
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
    if (!skipUntaken) {
        if (!takeMin)
            roundDown(false);
        if (!takeMax)
            roundUp(false);
    }
    const std::int16_t it0 = item(presets.IT, 0).toInteger();
    int e0 = 11;
    for (int e = -10; e <= 10; ++e)
        if (std::pow(10.0, e) > MIN) {
            e0 = e;
            break;
        }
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

void clsGRAFIK::MASSSTAB()
{
    Frame& f = frame_;
    if (f.MX == 0)
        f.MX = fdiv(f.XMAX - f.XMIN, ELX_ - f.RL - f.RR);
    if (f.MY == 0)
        f.MY = fdiv(f.YMAX - f.YMIN, ELY_ - f.RO - f.RU);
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
    auto offset = [](int value, float VS, float VN, float m1, float m2) {
        if (value == 0)
            return 0.0f;
        return single(roundHalfEven(value / 10000.0, 3) * double(VS - VN - m1 - m2));
    };
    auto place = [&](QScrollBar* bar, float VS, float VN, double left, double top, double width, double height) {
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
        const int large = int16(10000.0 * (1.0 - double(VN - VS) / double(VN)));
        bar->setPageStep(large);
        bar->setSingleStep(int16(large / 50.0));
        bar->show();
    };
    if (xBar_) {
        float VS = single(1.01 * d.scaleWidth()) - f.RL - f.RR;
        const float VN = fdiv(f.XMAX - f.XMIN, f.MX);
        if (picture)
            place(xBar_, VS, VN, 0, d.scaleHeight() - 5, d.scaleWidth() - 5, 5);
        else
            VS = ELX_;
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

// ---- Markup text ---------------------------------------------------------------------------

void clsGRAFIK::TEXT(float X, float Y, const QString& TEXT, std::int16_t KO, std::int16_t AL, std::int16_t ARX,
                     std::int16_t ARY)
{
    QString copy = TEXT;
    drawMarkup(X, Y, copy, KO, AL, ARX, ARY);
}

void clsGRAFIK::TEXT(float X, float Y, QString& TEXT, std::int16_t KO, std::int16_t AL, std::int16_t ARX,
                     std::int16_t ARY)
{
    drawMarkup(X, Y, TEXT, KO, AL, ARX, ARY);
}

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
    if (ARY == 1) {
        x0 -= h * sa / 2;
        y0 -= h * ca / 2;
    } else if (ARY == 2) {
        x0 -= h * sa;
        y0 -= h * ca;
    }

    auto cacheFont = [&](int i) -> FontRef {
        if (!SCHRIFTEN_[std::size_t(i)])
            SCHRIFTEN_[std::size_t(i)] = newFont();
        return SCHRIFTEN_[std::size_t(i)];
    };

    FontRef previousFont = cacheFont(0);
    for (const MarkupRun& r : splitMarkup(text)) {
        QString run;
        const QString& code = r.code;
        const bool plain = !r.isGroup;
        if (plain) {
            run = r.text;
        } else {
            if (r.fault == MarkupFault::NoComma) {
                scope.report(VbError(0, QString()));
                return;
            }
            int n = 0;
            step([&] {
                if (r.fault != MarkupFault::None)
                    throw VbError(vberr::InvalidProcedureCall);
                if (r.countError)
                    throw *r.countError;
                if (r.count < 0 && code != QLatin1String("c"))
                    throw VbError(vberr::InvalidProcedureCall);
                n = r.count;
            });
            if (scope.cancelled())
                return;
            if (r.fault == MarkupFault::None && code == QLatin1String("c")) {
                if (!step([&] { run = QString(ansiChar(n)); }))
                    return;
            } else {
                run = r.text;
            }
        }

        FontRef font;
        if (plain || code == QLatin1String("c"))
            font = cacheFont(2);
        else if (code == QLatin1String("g"))
            font = cacheFont(3);
        else if (code == QLatin1String("t") || code == QLatin1String("h"))
            font = cacheFont(4);
        else if (code == QLatin1String("gt") || code == QLatin1String("gh"))
            font = cacheFont(5);
        else
            font = previousFont;
        if (!step([&] { out().setFontObject(font); }))
            return;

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

        float wr = 0;
        if (!step([&] { wr = float(out().textWidth(run)); }) || !step([&] { out().setFontObject(SCHRIFTEN_[0]); }))
            return;
        x0 += wr * ca;
        y0 -= wr * sa;
        previousFont = font;
    }
}

void clsGRAFIK::TEXTGEDREHT(const QString& text, std::int16_t angle, float x, float y, int size, const QString& name)
{
    if (size < 0 || size > 255)
        throw VbError(vberr::Overflow);
    Surface& d = out();
    d.setCurrentX(x);
    d.setCurrentY(y);
    if (d.fontSize() < 8.25)
        d.setFontSize(size);
    d.setFontName(name);
    d.setFontSize(size);
    d.setFontTransparent(true);
    clsROTATOR rotator;
    rotator.setDevice(&d);
    rotator.setAngle(angle);
    rotator.Label(text);
}

// ---- Curves --------------------------------------------------------------------------------

void clsGRAFIK::POLYGON(std::vector<float>& X, std::vector<float>& Y, std::int16_t PSIT, std::int16_t PSTYP,
                        std::int16_t PNR, QString* TEXT, std::int16_t LAGETEXT, std::int16_t LAGEPFEIL, bool FARBEN,
                        const Variant& BOL, std::optional<std::pair<float, float>> basePoint)
{
    ErrorScope scope(prompter(), "Polygon");
    auto step = [&](auto&& f) { return scope.step(f); };

    VbColor kept = 0;
    if (!step([&] { kept = out().foreColor(); }))
        return;
    const int N = int(X.size());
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
    if (FARBEN && PSTYP >= 0 && PSTYP <= 7 && !step([&] { out().setForeColor(*PUNKTFARBE(PSTYP)); }))
        return;

    float XB = 0, YB = 0;
    KOORDTRANS(frame_.XMIN, frame_.YMIN, XB, YB);
    std::vector<float> XP(std::size_t(N), 0.0f), YP(std::size_t(N), 0.0f);
    for (int i = 0; i < N; ++i) {
        float yv = 0;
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
                    if (BOL.isMissing() || isOne(item(BOL, i - 1)))
                        LINIE(xp(i - 1), yp(i - 1), xp(i), yp(i));
                }))
                return;
        break;
    case 1:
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
                    if (L < xp(i) && xp(i) < R && T < yp(i) && yp(i) < B)
                        out().pset(xp(i), yp(i));
                }))
                return;
        break;
    }
    case 4:
    case 5: {
        if (basePoint)
            KOORDTRANS(basePoint->first, basePoint->second, XB, YB);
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
        this->TEXT(px + 1, py - 1, QString::number(i), 0, 0, 0, 0);
    }

    // The label.
    if (TEXT && !TEXT->isEmpty()) {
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
            auto at = [&](int i, float dx, std::int16_t x, std::int16_t y) {
                ax = xp(i) + dx;
                ay = yp(i);
                arx = x;
                ary = y;
            };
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

// ---- Lines and arrows ----------------------------------------------------------------------

void clsGRAFIK::LINIE(float x1, float y1, float x2, float y2, std::optional<VbColor> color)
{
    ErrorScope scope(prompter(), "LINIE");
    scope.withText([](const VbError& e) {
        return QStringLiteral("VB-Fehler: \nFehlerNr. ") + QString::number(e.number()) + QLatin1Char('\n')
            + e.description();
    });
    const Frame& f = frame_;
    const float L = EXDL_ + f.RL, T = EYDO_ + f.RO, R = EXDL_ + ELX_ - f.RR, B = EYDO_ + ELY_ - f.RU;
    if (!(x2 > x1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if ((x1 < L && x2 < L) || (x1 > R && x2 > R) || (y1 < T && y2 < T) || (y1 > B && y2 > B))
        return;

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
    const auto [first, last] =
        std::minmax_element(pts.begin(), pts.end(), [](const Pt& a, const Pt& b) { return a.x < b.x; });
    draw(first->x, first->y, last->x, last->y);
}

void clsGRAFIK::PFEIL(float PX1, float PY1, float PX2, float PY2)
{
    ErrorScope scope(prompter(), "Pfeil");
    float PL = 2.5f;
    const float alpha = 15 * kDegree;
    float W = 0;
    if (!scope.step([&] { W = RICHTUNGSWINKEL(PX2, PY2, PX1, PY1); }))
        return;
    if (!scope.step([&] {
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
    const float t = float(std::atan(double(dy) / double(dx)));
    if (dx > 0)
        return dy > 0 ? t : t + 2 * kPi;
    return t + kPi;
}

}  // namespace velm
