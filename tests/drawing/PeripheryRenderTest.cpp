#include "DrawingFixture.h"

#include "platform/draw/PictureBox.h"
#include "platform/draw/Printer.h"

#include <QFile>
#include <QImage>

#include <cmath>

using namespace velm;
using namespace velm::test;

namespace {

// A slope section: both axes with grid and labels, the ground line with its hatching, the
// groundwater level, a strip load on the crest, the slip circle through the toe, and the
// section force on a wall. The frame is read from G0: plot area 210 x 100 mm at 20 mm from
// the left and 10 mm from the top of the frame, 0.2 m per mm both ways.
void drawSection(clsGRAFIK& g)
{
    g.setELXMIN(singleArray({0, 42}));
    g.setELXDIFF(singleArray({42}));
    g.setELXIT(integerArray({6}));
    g.setELXGIT(integerArray({6}));
    g.setELYMIN(singleArray({0, 20}));
    g.setELYDIFF(singleArray({20}));
    g.setELYIT(integerArray({4}));
    g.setELYGIT(integerArray({4}));
    g.setETEXTX("Abstand x [m]");
    g.setETEXTY("Höhe z [m]");
    g.LINIENEINSTELLUNGEN(0, 0, rgb(90, 90, 90));
    g.SKALEN(0);

    g.LINIENEINSTELLUNGEN(0, 0.35f, 0);
    std::vector<float> X{0, 12, 24, 42}, Y{14, 14, 6, 6};
    g.POLYGON(X, Y);
    g.LINIENEINSTELLUNGEN(0, 0, 0);
    g.GELAENDESCHRAFFUR(0.5f, 14, 1.2f, 6, 0, 2);
    g.GELAENDESCHRAFFUR(12, 14, 1.2f, 20, float(std::atan2(-8.0, 12.0) / 0.017453292), 2);
    g.GELAENDESCHRAFFUR(24.5f, 6, 1.2f, 13, 0, 2);

    g.LINIENEINSTELLUNGEN(0, 0, rgb(0, 0, 200));
    std::vector<float> WX{0, 17, 24, 42}, WY{11, 11, 4.5f, 4.5f};
    g.POLYGON(WX, WY);
    float DH = 0.7f;
    g.KOTENDREIECK(33, 4.5f, DH, 0, 1, 0);
    float DH2 = 0.7f;
    g.KOTENDREIECK(6, 11, DH2, 0, 0, 3);

    g.LASTFLAECHEN({2, 9}, {14, 14}, {{{20, 0, 10, 0}, {20, 0, 15, 0}}}, 6);

    g.LINIENEINSTELLUNGEN(0, 0.25f, rgb(200, 0, 0));
    float end = 5.44f;
    g.KREIS(8, 24, 24.08f, 3.57f, end, 1);
    g.SCHNITTKRAFT(38, 6, 38, 1, 6, 1, 1);
}

}  // namespace

class PeripheryRender : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        openProject("INSERT INTO E1 (ID, KEN, AKT) VALUES (5, 'B1', 1);"
                    "INSERT INTO G0 (ID, IDOBJEKT, OX, OY, RL, RR, RO, RU, XMIN, XMAX, YMIN, YMAX, MX, MY, MYMX, MSP) "
                    "VALUES (5, 11, 1, 1, 20, 10, 10, 20, 0, 42, 0, 20, 0, 0, 0, 0);");
    }
};

TEST_F(PeripheryRender, SlopeSectionOnAPictureBox)
{
    PictureBox pic;
    pic.setGeometryTwips(0, 0, 240 * 56.7, 130 * 56.7);
    pic.setScale(0, 0, 240, 130);
    clsGRAFIK g(session);
    g.setEOBJEKT(&pic);
    drawSection(g);
    EXPECT_TRUE(boxes().boxes().empty());
    const QImage img = pic.picture();
    const double kx = img.width() / 240.0, ky = img.height() / 130.0;
    auto mm = [&](double x0, double y0, double x1, double y1) {
        return QRect(QPoint(int(x0 * kx), int(y0 * ky)), QPoint(int(x1 * kx), int(y1 * ky)));
    };
    EXPECT_GT(ink(img, mm(20, 111, 230, 118)), 100);  // x ticks and labels below the frame
    EXPECT_GT(ink(img, mm(5, 10, 19, 110)), 100);     // y labels and caption left of it
    EXPECT_GT(ink(img, mm(30, 30, 70, 40)), 100);     // the hatched crest and the load areas
    EXPECT_GT(ink(img, mm(140, 70, 200, 90)), 100);   // the lower ground, water and slip circle
    EXPECT_EQ(ink(img, mm(234, 0, 239, 129)), 0);     // nothing right of the frame and its last label
    if (qEnvironmentVariableIsSet("VELM_KEEP_RENDER"))
        img.save(qEnvironmentVariable("VELM_KEEP_RENDER"));
}

TEST_F(PeripheryRender, SlopeSectionOnPaper)
{
    const QString path = qEnvironmentVariableIsSet("VELM_KEEP_PDF") ? qEnvironmentVariable("VELM_KEEP_PDF")
                                                                   : QDir(tempDir()).filePath("schnitt.pdf");
    auto printer = Printer::pdf(path);
    printer->setScaleMode(ScaleMode::Millimetres);
    clsGRAFIK g(session);
    g.setEOBJEKT(printer.get());
    g.setELX(240);  // the picture box's frame, on the page
    g.setELY(130);
    g.setEXDL(15 - 1);
    g.setEYDO(30 + 5);
    drawSection(g);
    EXPECT_TRUE(boxes().boxes().empty());
    ASSERT_TRUE(printer->endDoc());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);
    EXPECT_GT(pdf.size(), 5000);
}
