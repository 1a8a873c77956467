// The multiple-evaluation page built from a project: the active records in ID order in one
// table, the running test numbers, the statistics over every computable test, the comment of
// the multiple evaluation and the chart frame of record 0.
#include "ResultPageFixture.h"

#include "drawing/clsGRAFIK.h"
#include "pages/clsKOPFFUSS.h"
#include "pages/clsTABELLE.h"
#include "pages/mdiMSEITE1.h"
#include "platform/core/NumberFormat.h"

#include <QScrollBar>

using namespace velm;
using namespace velm::test;

namespace {

class MultiplePage : public ResultPageTest {};

// A column of the table as shown ("" for an empty cell, texts as they are).
QStringList column(const mdiMSEITE1& p, int c)
{
    QStringList out;
    for (int r = 0; r < p.tableValues().rows(); ++r) {
        const Variant& v = p.tableValues().at(c, r);
        out << (v.isEmpty() || v.isNull() ? QString()
                : v.isString()            ? v.toString()
                                          : formatNumber(v.toSingle(), c == 1 ? "0" : "0.000", true));
    }
    return out;
}

}  // namespace

// Two active records with 3 and 2 tests: five rows, the first record's identifier in row 0 and
// the second's in row 3, running test numbers, the statistics over the five densities. Records
// come in ID order whatever their identifiers; inactive ones and record 0 stay out.
TEST_F(MultiplePage, ActiveRecordsInIdOrderInOneTable)
{
    open(recordSql(5, "A-5", "eigener Kommentar", true, {testRow(0, 2.70), testRow(1, 2.71)})
         + recordSql(2, "Z-2", "", true, {testRow(0, 2.60), testRow(1, 2.61), testRow(2, 2.62)})
         + recordSql(3, "B-3", "", false, {testRow(0, 2.9)})
         << "INSERT INTO E1 (ID, KEN, KOM) VALUES (0, 'M', 'Mehrfachauswertung')"
         << "INSERT INTO A1 (ID, BONEU) VALUES (0, 1)" << "INSERT INTO M1 (IDM, KOM) VALUES (1, 'Bohrungen Z und A')");
    mdiMSEITE1& p = show<mdiMSEITE1>();

    EXPECT_EQ(p.objectName(), "mdiMSEITE1");
    EXPECT_EQ(p.picture()->objectName(), "picBILD110");
    EXPECT_EQ(p.bar()->objectName(), "vscBILD110");
    EXPECT_EQ(p.size(), area->viewport()->size());
    EXPECT_EQ(progressValues, (std::vector<int>{0, 40, 70, 90}));
    EXPECT_EQ(p.recordIds(), (std::vector<std::int32_t>{2, 5}));
    EXPECT_EQ(p.header()->KENNWORT(), "Datensätze");
    EXPECT_EQ(p.header()->KENNLISTE(), "Z-2, A-5");
    EXPECT_EQ(p.header()->KOMMENTAR(), "Bohrungen Z und A");

    ASSERT_EQ(p.headTexts().columns(), 12);
    EXPECT_EQ(p.headTexts().at(0, 0).toString(), "Datensatz");
    EXPECT_EQ(p.headTexts().at(0, 1).toString(), "");
    EXPECT_EQ(p.headTexts().at(1, 0).toString(), "Versuch");
    EXPECT_EQ(p.headTexts().at(11, 0).toString(), "{g,1}r{t,1}s");
    EXPECT_EQ(column(p, 0), (QStringList{"Z-2", "", "", "A-5", ""}));
    EXPECT_EQ(column(p, 1), (QStringList{"0", "1", "2", "0", "1"}));
    EXPECT_EQ(column(p, 11), (QStringList{"2,600", "2,610", "2,620", "2,700", "2,710"}));
    EXPECT_EQ(column(p, 2)[3], formatNumber(testRow(0, 2.70).mc, "0.000", true));

    const auto want = expectedStatistics({float(2.60), float(2.61), float(2.62), float(2.70), float(2.71)});
    ASSERT_TRUE(p.statistics().has_value());
    EXPECT_NEAR(p.statistics()->mean, want->mean, 1e-6);
    EXPECT_NEAR(p.statistics()->standardDeviation, want->sd, 1e-6);
    EXPECT_EQ(p.statisticsLine(), "Statistische Auswertung:  {g,1}r{t,1}s = " + formatNumber(want->mean, "0.000")
                                      + " ± " + formatNumber(want->sd, "0.000") + " [g/cm³]");
    // The table computes its own statistics of the density column (not drawn).
    EXPECT_NEAR(p.table()->STATISTIK(0).at(11).toSingle(), want->mean, 1e-5);

    // The frame of figure 120 belongs to record 0.
    EXPECT_EQ(p.drawing()->EID(), 0);
    EXPECT_EQ(p.drawing()->EIDOBJEKT(), 120);
    EXPECT_EQ(value("SELECT OX||' '||OY||' '||XMAX||' '||YMAX||' '||MX FROM G0 WHERE ID=0 AND IDOBJEKT=120"),
              "1 -1 240 130 1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM G0"), "1");
    EXPECT_FALSE(p.BONEU());
    EXPECT_EQ(value("SELECT BONEU FROM A1 WHERE ID=0"), "True");  // the main window's to reset
}

// A record without tests still takes one row (its identifier, test number 0, empty cells); its
// empty density and a test that could not be computed stay out of the statistics.
TEST_F(MultiplePage, RecordWithoutTestsTakesOneRow)
{
    open(recordSql(1, "R1", "", true, {testRow(0, 2.64), testRow(1, std::nullopt)}) + recordSql(2, "R2", "", true, {})
         + recordSql(3, "R3", "", true, {testRow(0, 2.66)})
         << "INSERT INTO A1 (ID, BONEU) VALUES (0, 0)" << "INSERT INTO M1 (IDM, KOM) VALUES (1, '')"
         << "INSERT INTO G0 (ID, IDOBJEKT, OX, OY, RL, RR, RO, RU, XMIN, XMAX, YMIN, YMAX, MX, MY, MYMX) "
            "VALUES (0, 120, 1, -1, 0, 0, 0, 0, 0, 240, 0, 130, 1, 1, 1)");
    mdiMSEITE1& p = show<mdiMSEITE1>();
    EXPECT_EQ(column(p, 0), (QStringList{"R1", "", "R2", "R3"}));
    EXPECT_EQ(column(p, 1), (QStringList{"0", "1", "0", "0"}));
    EXPECT_EQ(column(p, 11), (QStringList{"2,640", "", "", "2,660"}));
    EXPECT_EQ(column(p, 2)[2], "");
    EXPECT_EQ(p.densities(), (std::vector<float>{2.64f, 2.66f}));
    EXPECT_TRUE(p.statisticsLine().endsWith("2,650 ± 0,014 [g/cm³]"));
    EXPECT_TRUE(p.header()->KOMMENTAR().isEmpty());
}

// Many tests over several records page like the single page's table; a scroll redraws the
// table and the box, whose statistics keep covering every test.
TEST_F(MultiplePage, ScrollingKeepsTheStatisticsOfAllTests)
{
    QStringList sql;
    for (int id = 1; id <= 4; ++id) {
        std::vector<TestRow> tests;
        for (int v = 0; v < 25; ++v)
            tests.push_back(testRow(v, 2.6 + 0.001 * id));
        sql += recordSql(id, QStringLiteral("R%1").arg(id), "", true, tests);
    }
    open(sql << "INSERT INTO A1 (ID, BONEU) VALUES (0, 1)");
    mdiMSEITE1& p = show<mdiMSEITE1>();
    ASSERT_EQ(p.tableValues().rows(), 100);
    ASSERT_TRUE(p.bar()->isVisible());
    const auto before = *p.statistics();
    p.bar()->setValue(5000);
    EXPECT_GT(p.table()->EEZ(), 0);
    EXPECT_EQ(p.densities().size(), 100u);
    EXPECT_EQ(p.statistics()->mean, before.mean);
    EXPECT_NEAR(before.mean, 2.6025, 1e-5);
}

// The multiple page's box has its own error title; the table's own statistics of the density
// column fail first, in the table's box.
TEST_F(MultiplePage, StatisticsErrorShowsTheBoxOfFigure120)
{
    open(recordSql(1, "R1", "", true, {testRow(0, 3.0e38), testRow(1, -3.0e38)})
         + recordSql(2, "R2", "", true, {testRow(0, 3.0e38)}) << "INSERT INTO A1 (ID, BONEU) VALUES (0, 1)");
    boxes().answer(MsgResult::Ok, "VB-Fehler: 6\n", "Tabelle");
    boxes().answer(MsgResult::Ok, "VB-Fehler: 6\n", "Bildes 120");
    mdiMSEITE1& p = show<mdiMSEITE1>();
    EXPECT_FALSE(p.statistics().has_value());
    EXPECT_TRUE(p.statisticsLine().endsWith("= "));
}
