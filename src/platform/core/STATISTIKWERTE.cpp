#include "platform/core/STATISTIKWERTE.h"

#include "platform/core/VbError.h"

#include <cfloat>
#include <cmath>

namespace velm {

namespace {

float toSingle(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        throw VbError(vberr::Overflow);
    return static_cast<float>(v);
}

}  // namespace

std::optional<StatisticsValues> STATISTIKWERTE(std::span<const float> values)
{
    // An empty list has no mean; the count is not limited to 16 bits.
    if (values.empty())
        return std::nullopt;
    const double n = double(values.size());
    double sum = 0;
    for (float x : values)
        sum += x;
    const double mean = sum / n;
    double squares = 0;
    for (float x : values) {
        const double d = double(x) - mean;
        squares += d * d;
    }
    StatisticsValues out;
    out.mean = toSingle(mean);
    out.standardDeviation = values.size() > 1 ? toSingle(std::sqrt(squares / (n - 1))) : 0.0f;
    // A mean of 0 gives a ratio of 0, not a division error.
    out.coefficientOfVariation =
        out.mean != 0 ? toSingle(double(out.standardDeviation) / double(out.mean)) : 0.0f;
    return out;
}

}  // namespace velm
