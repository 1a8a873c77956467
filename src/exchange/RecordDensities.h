#pragma once
// The densities of the solids of one record's tests as its result page takes them for its
// statistics: one per test number from 0 up to the largest of the record's tests, from the
// first result row of that test. A test number without a test row or without a result row, and
// a result without a density (Null), give no value: such a test was not computed and is left
// out, as the page leaves its empty cell out.

#include <cstdint>
#include <vector>

namespace velm {

class Connection;

std::vector<float> recordDensities(Connection& project, std::int32_t id);

}  // namespace velm
