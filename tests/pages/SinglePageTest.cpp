// Result page 1 built from a project: what its load reads and draws, the table cells, the
// statistics over the computable tests, the default chart frame, paging by the scroll bar.
#include "ResultPageFixture.h"

#include "drawing/clsGRAFIK.h"
#include "pages/clsKOPFFUSS.h"
#include "pages/clsTABELLE.h"
#include "pages/mdiSEITE1.h"
#include "platform/core/MousePointer.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Twips.h"

#include <QScrollBar>

using namespace velm;
using namespace velm::test;

namespace {

class SinglePage : public ResultPageTest {};

// A cell as the table shows it ("" for an empty cell).
QString shown(const Variant& v, const char* format = "0.000")
{
    return v.isEmpty() || v.isNull() ? QString() : formatNumber(v.toSingle(), QString::fromLatin1(format), true);
}

QStringList densityCells(const mdiSEITE1& p)
{
    QStringList out;
    for (int r = 0; r < p.tableValues().rows(); ++r)
        out << shown(p.tableValues().at(10, r));
    return out;
}

const QString kLabel = QStringLiteral("Statistische Auswertung:  {g,1}r{t,1}s = ");

// Dark pixels along a row of the picture between two x positions (mm).
double darkShare(PictureBox& pic, double yMm, double x1Mm, double x2Mm)
{
    const QImage img = pic.picture();
    const int y = int(std::lround(pic.toPixelY(yMm)));
    int dark = 0, all = 0;
    for (int x = int(std::lround(pic.toPixelX(x1Mm))) + 1; x < int(std::lround(pic.toPixelX(x2Mm))); ++x, ++all)
        for (int dy = -1; dy <= 1; ++dy)
            if (qGray(img.pixel(x, y + dy)) < 200) {
                ++dark;
                break;
            }
    return all ? double(dark) / all : 0;
}

}  // namespace

// The main road: a record of three computed tests just calculated; the cells hold the stored
// values, the statistics line the mean and standard deviation of the three densities.
TEST_F(SinglePage, LoadReadsTheRecordAndDrawsTheWholePage)
{
    const std::vector<TestRow> tests = {testRow(0, 2.648), testRow(1, 2.655), testRow(2, 2.661)};
    open(recordSql(7, "B3/12.5-13.0 m", "Schluffiger Ton", true, tests)
         + recordSql(8, "B4", "", false, {testRow(0, 2.7)})
         << "INSERT INTO A1 (ID, BONEU) VALUES (7, 1)");
    mdiSEITE1& p = show<mdiSEITE1>();

    EXPECT_EQ(p.objectName(), "mdiSEITE1");
    EXPECT_TRUE(p.windowTitle().isEmpty());
    EXPECT_EQ(p.size(), area->viewport()->size());  // maximised
    EXPECT_EQ(p.picture()->objectName(), "picBILD11");
    EXPECT_EQ(p.bar()->objectName(), "vscBILD11");
    EXPECT_EQ(p.bar()->parentWidget(), p.picture());
    EXPECT_EQ(p.picture()->geometry(), QRect(Twips::toPixels(850.5), Twips::toPixels(1701), Twips::toPixels(13608),
                                             Twips::toPixels(7371)));
    EXPECT_EQ(p.picture()->scaleMode(), ScaleMode::Millimetres);
    EXPECT_EQ(progressValues, (std::vector<int>{0, 30, 60, 90}));
    EXPECT_TRUE(p.BOKF());
    EXPECT_TRUE(p.BOKFS());
    EXPECT_FALSE(p.BONEU());
    EXPECT_EQ(value("SELECT BONEU FROM A1 WHERE ID=7"), "True");  // the page leaves A1 alone

    EXPECT_EQ(p.recordId(), 7);
    EXPECT_EQ(p.KEN(), "B3/12.5-13.0 m");
    EXPECT_EQ(p.KOM(), "Schluffiger Ton");
    ASSERT_NE(p.header(), nullptr);
    EXPECT_EQ(p.header()->KENNWORT(), "Datensatz");
    EXPECT_EQ(p.header()->KENNLISTE(), "B3/12.5-13.0 m");
    EXPECT_EQ(p.header()->KOMMENTAR(), "Schluffiger Ton");
    EXPECT_EQ(p.header()->PROJEKT(), session().PROJEKT);
    EXPECT_EQ(p.header()->BEARBEITER(), session().BEARBEITER);
    EXPECT_EQ(p.header()->DATUM(), daysFromDateTime(QDateTime(QDate::currentDate(), QTime(0, 0))));

    // The head and every cell as E2 and A2 hold them.
    ASSERT_EQ(p.headTexts().columns(), 11);
    EXPECT_EQ(p.headTexts().at(0, 0).toString(), "Versuch");
    EXPECT_EQ(p.headTexts().at(5, 1).toString(), "[°C]");
    EXPECT_EQ(p.headTexts().at(10, 0).toString(), "{g,1}r{t,1}s");
    EXPECT_EQ(p.headTexts().at(10, 1).toString(), "[g/cm³]");
    ASSERT_EQ(p.tableValues().rows(), 3);
    const QStringList e2 = {"VNR", "MC", "VC", "M2", "M1", "T2"}, a2 = {"MS", "MW", "VW", "VS", "RHS"};
    for (int v = 0; v < 3; ++v)
        for (int c = 0; c < 11; ++c) {
            const QString table = c < 6 ? "E2" : "A2", column = c < 6 ? e2[c] : a2[c - 6];
            const std::string stored =
                value(QStringLiteral("SELECT [%1] FROM [%2] WHERE ID=7 AND VNR=%3").arg(column, table).arg(v));
            EXPECT_EQ(p.tableValues().at(c, v).toString().toStdString(), stored)
                << table.toStdString() << "." << column.toStdString();
        }

    const auto want = expectedStatistics({float(2.648), float(2.655), float(2.661)});
    ASSERT_TRUE(p.statistics().has_value());
    EXPECT_NEAR(p.statistics()->mean, want->mean, 1e-6);
    EXPECT_NEAR(p.statistics()->standardDeviation, want->sd, 1e-6);
    EXPECT_EQ(p.statisticsLine(), kLabel + formatNumber(want->mean, "0.000") + " ± " + formatNumber(want->sd, "0.000")
                                      + " [g/cm³]");
    EXPECT_TRUE(p.statisticsLine().contains("2,655 ± 0,007"));

    // The table and the box drawn into the picture box, the box in its frame of figure 12.
    EXPECT_EQ(p.table()->EOBJEKT(), static_cast<Surface*>(p.picture()));
    EXPECT_EQ(p.drawing()->EOBJEKT(), static_cast<Surface*>(p.picture()));
    EXPECT_EQ(p.drawing()->EID(), 7);
    EXPECT_EQ(p.drawing()->EIDOBJEKT(), 12);
    EXPECT_TRUE(p.bar()->isHidden());  // three rows fit
    // The outline: 86.5 mm from x = 51, at H + 11 and H + 21 below the frame's origin.
    const float H = p.table()->HOEHE();
    EXPECT_GT(darkShare(*p.picture(), H + 11, 51, 137.5), 0.9);
    EXPECT_GT(darkShare(*p.picture(), H + 21, 51, 137.5), 0.9);
    EXPECT_EQ(darkShare(*p.picture(), H + 21, 140, 235), 0);
}

// Records whose tests cannot all be computed: their cells stay empty and the statistics run
// over the others; without any computable test the line shows the label alone.
TEST_F(SinglePage, StatisticsRunOverTheComputableTestsOnly)
{
    struct Case {
        const char* what;
        std::vector<TestRow> tests;
        QStringList densities;  // the density cells as shown
        const char* line;       // after the label
        QStringList more = {};  // statements after the record's
    };
    const std::vector<Case> cases = {
        {"no test at all", {}, {""}, ""},
        {"one test", {testRow(0, 2.65)}, {"2,650"}, "2,650 ± 0,000 [g/cm³]"},
        {"a test without result row and one whose density is Null",
         {testRow(0, 2.64), testRow(1, std::nullopt, false), testRow(2, std::nullopt), testRow(3, 2.66)},
         {"2,640", "", "", "2,660"},
         "2,650 ± 0,014 [g/cm³]"},
        {"a gap in the test numbers",
         {testRow(0, 2.60), testRow(2, 2.70)},
         {"2,600", "", "2,700"},
         "2,650 ± 0,071 [g/cm³]"},
        {"no computable test", {testRow(0, std::nullopt), testRow(1, std::nullopt)}, {"", ""}, ""},
        {"results of a test removed since (no test row)",
         {testRow(0, 2.60), testRow(1, 2.99), testRow(2, 2.70)},
         {"2,600", "", "2,700"},
         "2,650 ± 0,071 [g/cm³]",
         {"DELETE FROM E2 WHERE ID=4 AND VNR=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        progressValues.clear();
        open(recordSql(4, "K1", "", true, c.tests) + c.more << "INSERT INTO A1 (ID, BONEU) VALUES (4, 1)");
        mdiSEITE1& p = show<mdiSEITE1>();
        EXPECT_EQ(densityCells(p), c.densities);
        EXPECT_EQ(p.statisticsLine(), kLabel + QString::fromUtf8(c.line));
        EXPECT_EQ(p.statistics().has_value(), !QString::fromUtf8(c.line).isEmpty());
        EXPECT_EQ(p.densities().size(), std::size_t(c.densities.size() - c.densities.count(QString())));
        // Entered values stay where a test row exists, whatever its results; a row without a
        // test row shows nothing.
        for (int r = 0; r < p.tableValues().rows(); ++r) {
            const Variant mc = db().scalar(QStringLiteral("SELECT MC FROM E2 WHERE ID=4 AND VNR=%1").arg(r));
            if (mc.isNull()) {
                for (int column = 0; column < 11; ++column)
                    EXPECT_EQ(shown(p.tableValues().at(column, r)), "") << r << " " << column;
            } else {
                EXPECT_EQ(shown(p.tableValues().at(1, r)), shown(mc));
            }
        }
    }
}

// A new calculation resets the chart frame of figure 12 to the defaults, whatever the row held;
// stored results are shown in the frame as it is stored.
TEST_F(SinglePage, DefaultFrameOfFigure12AfterANewCalculationOnly)
{
    const QString odd = "INSERT INTO G0 (ID, IDOBJEKT, OX, OY, RL, RR, RO, RU, XMIN, XMAX, YMIN, YMAX, MX, MY, MYMX) "
                        "VALUES (4, 12, 1, -1, 2, 3, 4, 5, 60, 300, 10, 200, 1, 1, 1)";
    const QString frame = "SELECT OX||' '||OY||' '||RL||' '||RR||' '||RO||' '||RU||' '||XMIN||' '||XMAX||' '||YMIN"
                          "||' '||YMAX||' '||MX||' '||MY||' '||MYMX FROM G0 WHERE ID=4 AND IDOBJEKT=12";
    struct Case {
        bool boneu;
        bool rowBefore;
        const char* after;
    };
    for (const Case& c : {Case{true, true, "1 -1 0 0 0 0 0 240 0 130 1 1 1"},
                          Case{true, false, "1 -1 0 0 0 0 0 240 0 130 1 1 1"},
                          Case{false, true, "1 -1 2 3 4 5 60 300 10 200 1 1 1"}}) {
        SCOPED_TRACE(testing::Message() << "BONEU " << c.boneu << ", row before " << c.rowBefore);
        TearDown();
        QStringList sql = recordSql(4, "K1", "", true, {testRow(0, 2.65)});
        sql << QStringLiteral("INSERT INTO A1 (ID, BONEU) VALUES (4, %1)").arg(c.boneu ? 1 : 0);
        if (c.rowBefore)
            sql << odd;
        open(sql);
        mdiSEITE1& p = show<mdiSEITE1>();
        EXPECT_EQ(value(frame), c.after);
        EXPECT_EQ(value("SELECT COUNT(*) FROM G0"), "1");
        EXPECT_EQ(value("SELECT COUNT(*) FROM G0 WHERE ID=4 AND IDOBJEKT=12"), "1");
        EXPECT_FALSE(p.BONEU());
        // Drawn again (a scroll, the options), the page does not write the frame again.
        db().execute("UPDATE G0 SET RL=1 WHERE ID=4");
        p.KONTEXT(true, true, kWhite, kWhite);
        EXPECT_EQ(value("SELECT RL FROM G0 WHERE ID=4"), "1");
    }
}

// A stored frame that cannot map the box (no scale, no range) gives the drawing engine's
// coordinate boxes on every pass; a new calculation writes the defaults and ends them.
TEST_F(SinglePage, FrameRowWithNonsenseValues)
{
    open(recordSql(4, "K1", "", true, {testRow(0, 2.65)}) << "INSERT INTO A1 (ID, BONEU) VALUES (4, 0)"
         << "INSERT INTO G0 (ID, IDOBJEKT, OX, OY, RL, RR, RO, RU, XMIN, XMAX, YMIN, YMAX, MX, MY, MYMX) "
            "VALUES (4, 12, 7, 7, -5, 300, 0, 0, 5, 5, 1e30, -1e30, 0, 0, -2)");
    for (int i = 0; i < 8; ++i)
        boxes().answer(MsgResult::Ok, "VB-Fehler: ", "Koordinatentransformation");
    mdiSEITE1& p = show<mdiSEITE1>();
    EXPECT_EQ(boxes().pendingAnswers(), 0);
    EXPECT_EQ(p.statisticsLine(), kLabel + "2,650 ± 0,000 [g/cm³]");  // the line does not need the frame
    EXPECT_EQ(p.tableValues().rows(), 1);

    auto* again = new mdiSEITE1(session());
    db().execute("UPDATE A1 SET BONEU=1 WHERE ID=4");
    p.parentWidget()->close();
    area->addSubWindow(again)->setAttribute(Qt::WA_DeleteOnClose);
    again->Form_Load();
    EXPECT_EQ(boxes().boxes().size(), 8u);
    EXPECT_EQ(value("SELECT OX||' '||MX||' '||XMIN||' '||XMAX FROM G0 WHERE ID=4"), "1 1 0 240");
}

// A page that is loaded already is not built again.
TEST_F(SinglePage, LoadingALoadedPageDoesNothing)
{
    open(recordSql(4, "K1", "", true, {testRow(0, 2.65)}) << "INSERT INTO A1 (ID, BONEU) VALUES (4, 1)");
    mdiSEITE1& p = show<mdiSEITE1>();
    const clsTABELLE* table = p.table();
    db().execute("UPDATE E1 SET KEN='K2'");
    p.Form_Load();
    EXPECT_EQ(p.table(), table);
    EXPECT_EQ(p.KEN(), "K1");
    EXPECT_EQ(progressValues, (std::vector<int>{0, 30, 60, 90}));
}

// 1,000 tests: the scroll bar pages the table; a scroll redraws the table and the box (which
// follows the table's height) and leaves header and footer as they are; the statistics cover
// every test, not only the rows shown.
TEST_F(SinglePage, ThousandTestsArePagedByTheScrollBar)
{
    std::vector<TestRow> tests;
    std::vector<double> rhs;
    for (int v = 0; v < 1000; ++v) {
        tests.push_back(testRow(v, 2.6 + 0.0001 * v));
        rhs.push_back(float(2.6 + 0.0001 * v));
    }
    open(recordSql(4, "K1", "", true, tests) << "INSERT INTO A1 (ID, BONEU) VALUES (4, 1)");
    mdiSEITE1& p = show<mdiSEITE1>();
    ASSERT_EQ(p.tableValues().rows(), 1000);
    EXPECT_TRUE(p.bar()->isVisible());
    EXPECT_EQ(p.table()->EEZ(), 0);
    const int shownRows = p.table()->ELZ() + 1;
    EXPECT_GT(shownRows, 10);
    EXPECT_LT(shownRows, 100);
    const auto want = expectedStatistics(rhs);
    EXPECT_NEAR(p.statistics()->mean, want->mean, 1e-5);
    EXPECT_NEAR(p.statistics()->standardDeviation, want->sd, 1e-5);
    // The box below the rows shown, inside the picture box.
    const float H = p.table()->HOEHE();
    EXPECT_LT(H + 21, 130);
    EXPECT_GT(darkShare(*p.picture(), H + 21, 51, 137.5), 0.9);

    const QImage headerBefore = static_cast<PictureBox&>(p).picture().copy(0, 0, p.width(), p.picture()->y());
    const QImage tableBefore = p.picture()->picture();
    // A page down with the mouse in the bar's trough, below its handle.
    QTest::mouseClick(p.bar(), Qt::LeftButton, {}, QPoint(p.bar()->width() / 2, p.bar()->height() - 3));
    EXPECT_GT(p.bar()->value(), 0);
    EXPECT_GT(p.table()->EEZ(), 0);
    EXPECT_EQ(p.table()->ELZ() - p.table()->EEZ() + 1, shownRows);
    EXPECT_EQ(p.table()->HOEHE(), H);
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    EXPECT_NE(p.picture()->picture(), tableBefore);
    EXPECT_EQ(static_cast<PictureBox&>(p).picture().copy(0, 0, p.width(), p.picture()->y()), headerBefore);
    // To the end: the last test is the last row shown.
    p.bar()->setValue(p.bar()->maximum());
    EXPECT_EQ(p.table()->ELZ(), 999);
}

// An error of the statistics routine (densities beyond single precision) reaches the box's own
// error box; OK draws the line with no values.
TEST_F(SinglePage, StatisticsErrorShowsTheBoxOfFigure12)
{
    open(recordSql(4, "K1", "", true, {testRow(0, 3.0e38), testRow(1, -3.0e38), testRow(2, 3.0e38)})
         << "INSERT INTO A1 (ID, BONEU) VALUES (4, 1)");
    boxes().answer(MsgResult::Ok, "VB-Fehler: 6\n", "Bildes 12");
    mdiSEITE1& p = show<mdiSEITE1>();
    EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(p.statistics().has_value());
    EXPECT_EQ(p.statisticsLine(), kLabel);
}
