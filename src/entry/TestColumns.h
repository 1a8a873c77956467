#pragma once
// The ten values of a test, in the order of the entry window's grid columns; each value is
// stored in the E2 column of its name.

#include <QString>

namespace velm {

namespace testcol {
enum Column : int { VNR, CKENN, MC, M3, T1, MW, VC, M2, M1, T2 };
constexpr int Count = T2 + 1;
}  // namespace testcol

// The E2 column name of test column `column` (0 to testcol::Count - 1).
const QString& testColumnName(int column);

}  // namespace velm
