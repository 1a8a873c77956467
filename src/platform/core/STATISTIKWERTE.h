#pragma once
// Mean, sample standard deviation and coefficient of variation of a list of single-precision
// values: the one statistics routine of the table, the result pages and the export to the
// information system, so that all of them show and export the same mean.

#include <cstdint>
#include <optional>
#include <span>

namespace velm {

struct StatisticsValues {
    float mean = 0;
    float standardDeviation = 0;       // divisor n - 1; 0 for a single value
    float coefficientOfVariation = 0;  // standard deviation / mean, a plain ratio; 0 for a mean of 0
};

// Computed in two passes in double precision and then taken to single precision: running
// sums in single precision lose the spread of close values (ten equal values must give 0).
// An empty list gives no values. A result beyond the single-precision range raises the
// overflow error (6) for the caller's error box.
std::optional<StatisticsValues> STATISTIKWERTE(std::span<const float> values);

}  // namespace velm
