#pragma once
// Single-precision arithmetic of the table and the header objects with the run-time errors of
// the original: a result beyond the Single range is an overflow (6), x / 0 a division by zero
// (11) and 0 / 0 an overflow; a 16-bit whole number rounds halves to even.

#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace velm::single {

inline float of(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        throw VbError(vberr::Overflow);
    return static_cast<float>(v);
}

inline float divide(float a, float b)
{
    if (b == 0)
        throw VbError(a == 0 ? vberr::Overflow : vberr::DivisionByZero);
    return of(double(a) / double(b));
}

inline std::int16_t int16(double v)
{
    const double r = roundHalfEven(v);
    if (!std::isfinite(r) || r < -32768 || r > 32767)
        throw VbError(vberr::Overflow);
    return static_cast<std::int16_t>(r);
}

}  // namespace velm::single
