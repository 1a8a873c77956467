#pragma once
// Helpers that the files of the drawing object share; not for use elsewhere.

#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

#include <QString>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace velm::grafik {

constexpr float kDegree = 0.017453292f;
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// Single-precision arithmetic that raises run-time errors: x / 0 is a division
// by zero, 0 / 0 and results beyond the Single range are overflows.
inline float single(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        throw VbError(vberr::Overflow);
    return static_cast<float>(v);
}

inline float fdiv(float a, float b)
{
    if (b == 0)
        throw VbError(a == 0 ? vberr::Overflow : vberr::DivisionByZero);
    return single(double(a) / double(b));
}

inline std::int16_t int16(double v)
{
    const double r = roundHalfEven(v);
    if (!std::isfinite(r) || r < -32768 || r > 32767)
        throw VbError(vberr::Overflow);
    return static_cast<std::int16_t>(r);
}

// Element i of a Variant array (type mismatch when it is none, subscript error outside).
inline const Variant& item(const Variant& a, int i)
{
    if (!a.isArray())
        throw VbError(vberr::TypeMismatch);
    const auto& v = a.items();
    if (i < 0 || i >= int(v.size()))
        throw VbError(vberr::SubscriptOutOfRange);
    return v[std::size_t(i)];
}

inline int ubound(const Variant& a)
{
    if (!a.isArray())
        throw VbError(vberr::TypeMismatch);
    return int(a.items().size()) - 1;
}

inline float at(const std::vector<float>& v, int i)
{
    if (i < 0 || i >= int(v.size()))
        throw VbError(vberr::SubscriptOutOfRange);
    return v[std::size_t(i)];
}

// True when none of the values is infinite or not a number.
inline bool allFinite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// The box text of the segment and arc routines: the error number on a line of its own.
inline QString errorNumberOnItsOwnLine(const VbError& e)
{
    return QStringLiteral("VB-Fehler: \nFehlerNr. ") + QString::number(e.number()) + QLatin1Char('\n') + e.description();
}

}  // namespace velm::grafik
