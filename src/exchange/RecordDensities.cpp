#include "exchange/RecordDensities.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace velm {

std::vector<float> recordDensities(Connection& project, std::int32_t id)
{
    // The first A2 row of each test number (by row order), for the test numbers that have an
    // E2 row, ascending.
    static const QString query = QStringLiteral(
        "SELECT (SELECT [RHS] FROM [A2] WHERE [A2].[ID]=t.[ID] AND [A2].[VNR]=t.[VNR] ORDER BY rowid LIMIT 1) "
        "FROM (SELECT DISTINCT [ID], [VNR] FROM [E2] WHERE [ID]=? AND [VNR]>=0) AS t ORDER BY t.[VNR]");
    std::vector<float> out;
    Recordset rs = project.openRecordset(query, {Variant::lng(id)});
    out.reserve(std::size_t(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext()) {
        const Variant v = rs.field(0);
        if (!v.isNull())
            out.push_back(v.toSingle());
    }
    return out;
}

}  // namespace velm
