// The demo project's records are realistic: every test computes to a solids density
// between 2.6 and 2.75 g/cm³.
#include "entry/clsBERECHNEN.h"

#include "testing/SessionFixture.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QFile>

#include <gtest/gtest.h>

namespace velm {
namespace {

// Keeps only lines that begin with INSERT, so each statement in the demo files has to stand on one
// line without indentation; a continuation line would be dropped. A file that cannot be opened
// fails the check and yields an empty list.
QStringList demoStatements(const QString& file)
{
    QFile f(QStringLiteral(VELM_SCHEMA_DIR "/../demo/") + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
    QStringList out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("INSERT")))
            out << line;
    return out;
}

TEST(DemoProject, EveryTestGivesARealisticDensity)
{
    test::SessionOptions o;
    o.projectSql = demoStatements(QStringLiteral("project-data.sql"));
    o.presetsSql = demoStatements(QStringLiteral("presets-data.sql"));
    test::SessionFixture f(o);
    Session& s = f.session();
    ASSERT_EQ(s.cnnX->scalar(QStringLiteral("SELECT COUNT(*) FROM [E1]")).toLong(), 3);
    for (int id = 1; id <= 3; ++id) {
        // The comparison gives 1 for the chosen record and 0 for the others, so exactly one record
        // is active for the calculation.
        s.cnnX->execute(QStringLiteral("UPDATE [E1] SET [AKT] = ([ID] = ?)"), {Variant::lng(id)});
        ASSERT_TRUE(clsBERECHNEN(s).BERECHNUNG());
        Recordset rs = s.cnnX->openRecordset(QStringLiteral("SELECT [RHS] FROM [A2] WHERE [ID] = ?"), {Variant::lng(id)});
        // Stops the loop below from passing on few or no rows.
        ASSERT_GE(rs.recordCount(), 3);
        for (; !rs.eof(); rs.moveNext()) {
            const float rhs = rs.field(0).toSingle();
            EXPECT_GT(rhs, 2.6f) << "record " << id;
            EXPECT_LT(rhs, 2.75f) << "record " << id;
        }
    }
    // The presets live in a database of their own, reached through cnnX_V.
    EXPECT_EQ(s.cnnX_V->scalar(QStringLiteral("SELECT COUNT(*) FROM [VELM_V1]")).toLong(), 5);
}

}  // namespace
}  // namespace velm
