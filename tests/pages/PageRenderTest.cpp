// Both result pages as the user sees them and as they come off the printer: the main window's
// stand-in grabbed from the screen, and the A4 landscape PDF rendered by poppler-utils. With
// VELM_KEEP_RENDER set to a folder the pictures are kept there to be looked at.
#include "PdfText.h"
#include "ResultPageFixture.h"

#include "pages/clsTABELLE.h"
#include "pages/mdiMSEITE1.h"
#include "pages/mdiSEITE1.h"
#include "platform/draw/Printer.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>

using namespace velm;
using namespace velm::test;

namespace {

class ResultPageRender : public ResultPageTest {
protected:
    // The page printed and rendered at 100 dpi, hairlines not smoothed.
    QImage paper(ResultPage& p, const QString& name)
    {
        const QString pdf = QDir(tempDir()).filePath(name + ".pdf");
        session().printer = Printer::pdf(pdf);
        p.DRUCKEN();
        poppler("pdftoppm",
                {"-r", "100", "-aaVector", "no", "-png", "-singlefile", pdf, QDir(tempDir()).filePath(name)});
        return QImage(QDir(tempDir()).filePath(name + ".png"));
    }
};

void keep(const QImage& img, const QString& name)
{
    if (qEnvironmentVariableIsSet("VELM_KEEP_RENDER"))
        img.save(QDir(qEnvironmentVariable("VELM_KEEP_RENDER")).filePath(name));
}

// Tests of a silty clay; test 3 could not be computed.
std::vector<TestRow> silt(int n)
{
    std::vector<TestRow> t;
    for (int v = 0; v < n; ++v)
        t.push_back(testRow(v, v == 3 ? std::nullopt : std::optional<double>(2.651 + 0.004 * std::sin(0.9 * v))));
    return t;
}

// Share of dark pixels in a rectangle.
double darkShare(const QImage& img, QRect r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(img.pixel(x, y)) < 160;
    return double(n) / double(r.width() * r.height());
}

// Millimetres to pixels at a resolution.
int px(double mm, double dpi) { return int(std::lround(mm * dpi / 25.4)); }

}  // namespace

// On screen: the title at the top-left margins (15 mm, 7.5 mm), the table in the picture box at
// (15 mm, 30 mm), the box below it, the footer above the lower margin, nothing in the corners.
TEST_F(ResultPageRender, SinglePageOnScreen)
{
    open(recordSql(3, "B3/12.5-13.0 m", "Schluffiger Ton, Bohrung B3", true, silt(6))
         << "INSERT INTO A1 (ID, BONEU) VALUES (3, 1)");
    mdiSEITE1& p = show<mdiSEITE1>();
    const QImage page = p.grab().toImage();
    keep(host->grab().toImage(), "seite1-screen.png");
    const double dpi = 96;
    EXPECT_GT(darkShare(page, QRect(px(15, dpi), px(8, dpi), px(25, dpi), px(5, dpi))), 0.1);  // "Velmorit"
    EXPECT_EQ(darkShare(page, QRect(0, 0, px(14, dpi), p.height())), 0);                      // left margin
    EXPECT_EQ(darkShare(page, QRect(0, 0, p.width(), px(7, dpi))), 0);                         // top margin
    EXPECT_GT(darkShare(page, QRect(px(15, dpi), p.height() - px(12, dpi), px(30, dpi), px(4, dpi))), 0.01);
    // The table's outer top line 3.5 mm into the picture box, across its 184 mm.
    const int top = p.picture()->y() + px(3.5, dpi);
    EXPECT_GT(darkShare(page, QRect(p.picture()->x() + px(3, dpi), top, px(180, dpi), 1)), 0.9);
    // The box's outline below the table.
    const int boxTop = p.picture()->y() + px(p.table()->HOEHE() + 11, dpi);
    EXPECT_GT(darkShare(page, QRect(p.picture()->x() + px(52, dpi), boxTop - 1, px(84, dpi), 3)), 0.3);
}

// A record of 200 tests scrolled to its middle: the bar at the table's right, the rows paged.
TEST_F(ResultPageRender, ScrolledPageOnScreen)
{
    open(recordSql(3, "B3/12.5-13.0 m", "", true, silt(200)) << "INSERT INTO A1 (ID, BONEU) VALUES (3, 1)");
    mdiSEITE1& p = show<mdiSEITE1>();
    p.bar()->setValue(5000);
    keep(host->grab().toImage(), "seite1-scrolled.png");
    EXPECT_TRUE(p.bar()->isVisible());
    EXPECT_GT(p.bar()->x(), p.picture()->toPixelX(2.5 + 184));
}

TEST_F(ResultPageRender, MultiplePageOnScreen)
{
    open(recordSql(3, "B3/12.5-13.0 m", "", true, silt(4)) + recordSql(5, "B5/2.0 m", "", true, silt(3))
         << "INSERT INTO M1 (IDM, KOM) VALUES (1, 'Bohrungen B3 und B5')"
         << "INSERT INTO A1 (ID, BONEU) VALUES (0, 1)");
    mdiMSEITE1& p = show<mdiMSEITE1>();
    keep(host->grab().toImage(), "mseite1-screen.png");
    const QImage page = p.grab().toImage();
    // The table is 204 mm wide: its outer top line reaches past page 1's 184 mm.
    const int top = p.picture()->y() + px(3.5, 96);
    EXPECT_GT(darkShare(page, QRect(p.picture()->x() + px(190, 96), top, px(14, 96), 1)), 0.9);
}

// On paper: margins of 15 mm, the table from (16.5 mm, 38.5 mm) on.
TEST_F(ResultPageRender, BothPagesOnPaper)
{
    open(recordSql(3, "B3/12.5-13.0 m", "Schluffiger Ton, Bohrung B3", true, silt(6))
         + recordSql(5, "B5/2.0 m", "", true, silt(3)) << "INSERT INTO A1 (ID, BONEU) VALUES (0, 1)"
         << "INSERT INTO M1 (IDM, KOM) VALUES (1, 'Bohrungen B3 und B5')");
    mdiMSEITE1& m = show<mdiMSEITE1>();
    const QImage multi = paper(m, "mseite1");
    keep(multi, "mseite1-paper.png");
    ASSERT_FALSE(multi.isNull());
    EXPECT_NEAR(multi.width(), 1169, 1);  // A4 landscape at 100 dpi
    const double dpi = 100;
    EXPECT_EQ(darkShare(multi, QRect(0, 0, px(14.5, dpi), multi.height())), 0);
    EXPECT_EQ(darkShare(multi, QRect(0, 0, multi.width(), px(14.5, dpi))), 0);
    // The footer's second line hangs below the lower margin by one line.
    EXPECT_EQ(darkShare(multi, QRect(0, multi.height() - px(11, dpi), multi.width(), px(11, dpi))), 0);
    EXPECT_GT(darkShare(multi, QRect(px(15, dpi), px(15.5, dpi), px(25, dpi), px(4, dpi))), 0.1);  // "Velmorit"
    EXPECT_GT(darkShare(multi, QRect(px(17, dpi), px(38.5, dpi) - 2, px(200, dpi), 5)), 0.3);  // the head's top

    db().execute("UPDATE E1 SET AKT=0 WHERE ID=5");
    mdiSEITE1& s = show<mdiSEITE1>();
    const QImage single = paper(s, "seite1");
    keep(single, "seite1-paper.png");
    EXPECT_GT(darkShare(single, QRect(px(17, dpi), px(38.5, dpi) - 2, px(180, dpi), 5)), 0.3);
    EXPECT_EQ(darkShare(single, QRect(px(16.5 + 184 + 1.5, dpi), px(36, dpi), px(20, dpi), px(30, dpi))), 0);
}
