// The drawing object: the axes of a chart frame with tick marks, grid lines, number labels and
// captions, linear and logarithmic; the last part of SKALEN.
#include "drawing/clsGRAFIK.h"

#include "drawing/clsGRAFIK_p.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Prompter.h"
#include "platform/core/VbError.h"

#include <algorithm>
#include <cmath>

namespace velm {

using namespace grafik;

namespace {

constexpr float kTick = 1.5f;         // tick marks, mm
constexpr float kLabelGap = 2.0f;     // labels from the axis line, mm
constexpr float kCaptionGap = 6.0f;   // caption from the axis line when there are labels, mm

// The next grid or label index: the current one plus NT / N, a half to the even neighbour,
// and at least one further, so that every interval setting moves on.
int nextIndex(int current, int NT, int N)
{
    const double next = roundHalfEven(double(current) + double(NT) / double(N));
    return std::max(current + 1, int(std::clamp(next, -1e9, 1e9)));
}

bool finite(const clsGRAFIK::Frame& f)
{
    for (float v : {f.RL, f.RR, f.RO, f.RU, f.XMIN, f.XMAX, f.YMIN, f.YMAX, f.MX, f.MY})
        if (!std::isfinite(v))
            return false;
    return true;
}

}  // namespace

bool clsGRAFIK::drawAxes(ErrorScope& scope, bool xLogBounds, bool yLogBounds)
{
    if (EAXEX_ == 0 && EAXEY_ == 0)
        return true;
    const Frame& f = frame_;
    // Without a scale nothing can be placed; the transform of the frame's corners has said so
    // already, and every further transform would say it again.
    if (!finite(f) || f.MX == 0 || f.MY == 0)
        return true;
    if ((EAXEX_ != 0 && !xLogBounds) || (EAXEY_ != 0 && !yLogBounds)) {
        prompter().message(QStringLiteral("Eine logarithmische Achse braucht Grenzen größer als 0."), MsgButtons::Ok,
                           MsgIcon::Exclamation, QStringLiteral("Skalen"));
    }
    if (EAXEX_ != 0 && xLogBounds && !drawAxis(scope, true))
        return false;
    if (EAXEY_ != 0 && yLogBounds && !drawAxis(scope, false))
        return false;
    return true;
}

bool clsGRAFIK::drawAxis(ErrorScope& scope, bool isX)
{
    const Frame& f = frame_;
    const std::int16_t d = isX ? EAXEX_ : EAXEY_;
    const AxisDivision& div = isX ? xAxis_ : yAxis_;
    const bool log = (isX ? ESKTX_ : ESKTY_) == 1;
    const QString& format = isX ? ESKZX_ : ESKZY_;

    // The frame corners on the page.
    float XP0 = 0, YP0 = 0, XP1 = 0, YP1 = 0;
    KOORDTRANS(f.XMIN, f.YMIN, XP0, YP0);
    KOORDTRANS(f.XMAX, f.YMAX, XP1, YP1);

    // Placement: A the world coordinate of the axis line across the axis, s the outward
    // direction on the page, anchor the cell edge of labels and caption at their point. The
    // low side is the bottom edge of an x axis and the left edge of a y axis.
    const bool normal = (isX ? f.OY : f.OX) == 1;
    const float lo = isX ? f.YMIN : f.XMIN, hi = isX ? f.YMAX : f.XMAX, m = isX ? f.MY : f.MX;
    const bool lowSide = d > 0;
    const float dd = (d >= 2 || d <= -2) ? float(d) : 0.0f;
    float A = 0;
    if (lowSide)
        A = normal ? lo - dd * m : hi + dd * m;
    else
        A = normal ? hi - dd * m : lo + dd * m;
    // An x axis on the low side hangs its labels below (+y); a y axis on the low side puts
    // them left (-x). A y axis code of -2 or less lies right of the frame, as the x rule reads.
    const float s = (lowSide == isX) ? 1.0f : -1.0f;
    const std::int16_t anchor = s > 0 ? 0 : 2;
    const std::int16_t AL = isX ? 0 : 90;

    // Page points from a position along the axis and one across it.
    auto line = [&](float along1, float across1, float along2, float across2) {
        return scope.step([&] {
            if (isX)
                out().line(along1, across1, along2, across2);
            else
                out().line(across1, along1, across2, along2);
        });
    };
    // Text reports its own errors.
    auto text = [&](float along, float across, const QString& t) {
        if (isX)
            TEXT(along, across, t, 0, AL, 1, anchor);
        else
            TEXT(across, along, t, 0, AL, 1, anchor);
    };
    // Page position along the axis of a world value; the line's page position across it.
    auto alongOf = [&](float v) {
        float xp = 0, yp = 0;
        if (isX)
            KOORDTRANS(v, A, xp, yp);
        else
            KOORDTRANS(A, v, xp, yp);
        return isX ? xp : yp;
    };
    float across = 0;
    {
        float xp = 0, yp = 0;
        if (isX)
            KOORDTRANS(f.XMIN, A, xp, yp);
        else
            KOORDTRANS(A, f.YMIN, xp, yp);
        across = isX ? yp : xp;
    }
    const float a0 = isX ? XP0 : YP0, a1 = isX ? XP1 : YP1;  // the axis's span along
    const float g0 = isX ? YP0 : XP0, g1 = isX ? YP1 : XP1;  // grid lines across the plot area

    if (!line(a0, across, a1, across))
        return false;

    const int NT = std::min<int>(div.NT, int(div.ticks.size()) - 1);
    int nextGrid = 0, nextLabel = 0;
    int gridCounter = 0, labelCounter = 0;
    const int gridLast = std::min<int>(div.gridCount, int(div.grid.size()) - 1);
    for (int i = 0; i <= NT; ++i) {
        const float v = div.ticks[std::size_t(i)];
        const float t = alongOf(v);
        if (!line(t, across, t, across + kTick * s))
            return false;
        if (!log) {
            if (i == nextGrid && div.NG != 0) {
                if (!line(t, g0, t, g1))
                    return false;
                nextGrid = nextIndex(nextGrid, div.NT, div.NG);
            }
            if (i == nextLabel && div.NZ != 0) {
                text(t, across + kLabelGap * s, formatNumber(v, format, true));
                nextLabel = nextIndex(nextLabel, div.NT, div.NZ);
            }
            continue;
        }
        // A logarithmic axis draws its grid list and labels exactly its grid lines.
        if (gridCounter <= gridLast && div.NG != 0) {
            const float gp = alongOf(div.grid[std::size_t(gridCounter)]);
            if (!line(gp, g0, gp, g1))
                return false;
            ++gridCounter;
        }
        if (labelCounter <= gridLast && div.NZ != 0 && div.NZ == div.NG) {
            const float w = div.grid[std::size_t(labelCounter)];
            QString label;
            if (!scope.step([&] { label = formatNumber(single(std::pow(10.0, double(w))), format, true); }))
                return false;
            // Optional decimals only: no separator at the end.
            if (label.endsWith(sessionDecimalSeparator()))
                label.chop(1);
            text(alongOf(w), across + kLabelGap * s, label);
            ++labelCounter;
        }
    }

    const QString& caption = isX ? ETEXTX_ : ETEXTY_;
    const float gap = div.NZ > 0 ? kCaptionGap : kLabelGap;
    text(a0 + (a1 - a0) / 2, across + gap * s, caption);
    return true;
}

}  // namespace velm
