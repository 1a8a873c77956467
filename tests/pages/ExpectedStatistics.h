#pragma once
// The statistics a result page must show, computed plainly in double precision, independently
// of the program's routine.

#include <cmath>
#include <optional>
#include <vector>

namespace velm::test {

struct Expected {
    double mean = 0, sd = 0;  // sample standard deviation (divisor n - 1), 0 for one value
};

inline std::optional<Expected> expectedStatistics(const std::vector<double>& v)
{
    if (v.empty())
        return std::nullopt;
    double sum = 0;
    for (double x : v)
        sum += x;
    const double mean = sum / double(v.size());
    double q = 0;
    for (double x : v)
        q += (x - mean) * (x - mean);
    return Expected{mean, v.size() > 1 ? std::sqrt(q / double(v.size() - 1)) : 0.0};
}

}  // namespace velm::test
