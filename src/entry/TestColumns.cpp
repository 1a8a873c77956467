/*
 * Looks up column names in an array that must keep the order of testcol::Column; at() throws
 * std::out_of_range for an index outside it.
 */
#include "entry/TestColumns.h"

#include <array>

namespace velm {

const QString& testColumnName(int column)
{
    static const std::array<QString, testcol::Count> names = {
        QStringLiteral("VNR"), QStringLiteral("CKENN"), QStringLiteral("MC"), QStringLiteral("M3"), QStringLiteral("T1"),
        QStringLiteral("MW"),  QStringLiteral("VC"),    QStringLiteral("M2"), QStringLiteral("M1"), QStringLiteral("T2")};
    return names.at(static_cast<std::size_t>(column));
}

}  // namespace velm
