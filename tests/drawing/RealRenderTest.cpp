/*
 * Draws one figure through clsGRAFIK onto a picture box and into a PDF page. The picture is judged
 * by counting ink in millimetre rectangles, with minimum counts where something must appear and
 * zero where nothing may. The PDF is judged by its structure and size.
 */
#include "DrawingFixture.h"

#include "platform/draw/PictureBox.h"
#include "platform/draw/Printer.h"

#include <QFile>
#include <QImage>

#include <cmath>

using namespace velm;
using namespace velm::test;

namespace {

// The figure of a statistics box: a curve with symbols in a frame, a caption and a
// rotated axis title, on any surface in millimetres.
void drawFigure(clsGRAFIK& g)
{
    clsGRAFIK::Frame f;
    f.OX = 1;
    f.OY = 1;
    f.RL = f.RR = f.RO = f.RU = 10;
    f.XMIN = 0;
    f.XMAX = 10;
    f.YMIN = 2;
    f.YMAX = 3;
    f.MX = 10 / 100.0f;  // plot area 20..120 x 30..80 mm with EXDL 10, EYDO 20
    f.MY = 1 / 50.0f;
    g.setFrame(f);
    g.LINIENEINSTELLUNGEN(0, 0.3f, 0);
    std::vector<float> X, Y;
    for (int i = 0; i <= 10; ++i) {
        X.push_back(float(i));
        // The values stay within 2.1 to 2.9, inside YMIN and YMAX, so the curve keeps clear of the
        // plot edges.
        Y.push_back(2.5f + 0.4f * float(std::sin(i * 0.6)));
    }
    g.POLYGON(X, Y, -2, 3);
    // Both texts are placed in page millimetres and do not move with EXDL and EYDO.
    g.TEXT(20, 86, "{g,1}r{t,1}s = 2,65 g/cm{h,1}3", 0);
    g.TEXT(14, 80, "Dichte", 0, 90);
}

}  // namespace

class RealRender : public DrawingFixture {};

TEST_F(RealRender, PictureBoxShowsTheFigureWhereItLies)
{
    PictureBox pic;
    // 56.7 twips make a millimetre. At 15 twips per pixel, 240 x 130 mm becomes 907 x 491 pixels,
    // the sizes used below.
    pic.setGeometryTwips(0, 0, 240 * 56.7, 130 * 56.7);
    pic.setScale(0, 0, 240, 130);
    clsGRAFIK g(session);
    g.setEOBJEKT(&pic);
    g.setEXDL(10);
    g.setEYDO(20);
    drawFigure(g);
    const QImage img = pic.picture();
    const double k = 907 / 240.0;  // pixels per mm
    auto mm = [&](double x0, double y0, double x1, double y1) {
        return QRect(QPoint(int(x0 * k), int(y0 * 491 / 130.0)), QPoint(int(x1 * k), int(y1 * 491 / 130.0)));
    };
    EXPECT_GT(ink(img, mm(20, 30, 120, 80)), 400);  // curve and symbols
    EXPECT_GT(ink(img, mm(20, 86, 70, 92)), 80);    // caption
    EXPECT_GT(ink(img, mm(14, 60, 19, 80)), 40);    // rotated title, upward from (14, 80)
    EXPECT_EQ(ink(img, mm(130, 0, 239, 129)), 0);   // nothing beside the figure
    EXPECT_EQ(ink(img, mm(0, 95, 239, 129)), 0);
    if (qEnvironmentVariableIsSet("VELM_KEEP_RENDER"))
        img.save(qEnvironmentVariable("VELM_KEEP_RENDER"));
}

TEST_F(RealRender, PrinterWritesOneA4LandscapePage)
{
    const QString path = QDir(tempDir()).filePath("seite.pdf");
    auto printer = Printer::pdf(path);
    printer->setScaleMode(ScaleMode::Millimetres);
    clsGRAFIK g(session);
    g.setEOBJEKT(printer.get());
    EXPECT_NEAR(g.ELX(), 297, 0.5);
    // 600 dots per inch, about 23.6 per mm.
    EXPECT_NEAR(g.PIXELFAKTORX(), 600 / 25.4, 1e-3);
    g.setEXDL(15 - 1);
    g.setEYDO(30 + 5);
    drawFigure(g);
    // The file is read only after endDoc has finished the document.
    ASSERT_TRUE(printer->endDoc());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // The character after "Page" keeps the "/Type /Pages" node out of the count.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);
    // 297 mm is 297 / 25.4 * 72 = 841.89 points, written with decimals or rounded.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 841.") || pdf.contains("/MediaBox [0 0 842"));
    EXPECT_GT(pdf.size(), 2000);
}
