/*
 * Checks the drawing surfaces: how they convert between scales, take font sizes and map
 * characters, and what their drawing calls leave behind. The same calls, such as line(), circle()
 * and print(), go to a surface that records them, to an image, to a picture box and to PDF pages,
 * so results are read back as a list of operations, as counted pixels or as bytes of a file.
 * Positions pass through the scale in force at the time of the call, so each test sets its scale
 * before it draws. Where a painter draws on an image or a PDF writer, flush() comes before the
 * result is examined.
 */
#include "platform/draw/PainterSurface.h"
#include "platform/draw/PictureBox.h"
#include "platform/draw/Printer.h"
#include "testing/RecordingSurface.h"
#include "platform/core/VbError.h"

#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

using namespace velm;
using Kind = RecordingSurface::Kind;

namespace {

// A picture box of 240 x 130 mm at 56.7 twips to the millimetre, in a millimetre user scale.
std::unique_ptr<RecordingSurface> pictureMm()
{
    // At 15 twips to the pixel these sizes are 907.2 and 491.4, which become 907 x 491 whole
    // pixels. The user scale spreads 240 x 130 units over them, so a unit is only very nearly a
    // millimetre.
    auto s = std::make_unique<RecordingSurface>(240 * 56.7, 130 * 56.7);
    s->setScale(0, 0, 240, 130);
    return s;
}

// Number of pixels in the rectangle that are not the background colour.
int inkIn(const QImage& img, const QRect& r, QRgb background = qRgb(255, 255, 255))
{
    // The rectangle is clipped to the image first, so one that lies wholly outside counts 0. Alpha
    // is masked off on both sides, and pixels only partly tinted by smoothing count as ink.
    int n = 0;
    const QRect c = r.intersected(img.rect());
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF))
                ++n;
    return n;
}

// A file that can't be opened gives the same empty result as an empty one, so callers check for
// the "%PDF" start before they rely on the bytes.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Pages of a PDF and the media box of the first one (points).
int pdfPages(const QByteArray& pdf) { return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/")) + int(pdf.count("/Type/Page\n")); }

// Takes the first media box in the file, whose four numbers are two opposite corners, and returns
// their differences. Latin-1 maps each byte to one character, so compressed parts of the file
// can't upset the search. Without a match the size is invalid, with negative sides, and fails the
// comparisons.
QSizeF pdfMediaBox(const QByteArray& pdf)
{
    const QRegularExpression re(QStringLiteral("/MediaBox\\s*\\[\\s*([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)"));
    const auto m = re.match(QString::fromLatin1(pdf));
    if (!m.hasMatch())
        return {};
    return QSizeF(m.captured(3).toDouble() - m.captured(1).toDouble(), m.captured(4).toDouble() - m.captured(2).toDouble());
}

}  // namespace

TEST(Surface, ScalesConvertBetweenTwipsPixelsAndMillimetres)
{
    RecordingSurface s(240 * 56.7, 130 * 56.7);  // 13608 x 7371 twips
    EXPECT_EQ(s.pixelWidth(), 907);
    EXPECT_EQ(s.pixelHeight(), 491);
    EXPECT_EQ(s.scaleMode(), ScaleMode::Twips);
    // Sizes follow from whole pixels: 907 * 15 is 13605 twips, not the 13608 asked for.
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 907 * 15.0);

    s.setScaleMode(ScaleMode::Millimetres);
    EXPECT_NEAR(s.scaleWidth(), 907 * 25.4 / 96, 1e-9);
    EXPECT_NEAR(s.pixelsPerMillimetreX(), 96 / 25.4, 1e-12);

    s.setScale(0, 0, 240, 130);
    EXPECT_EQ(s.scaleMode(), ScaleMode::User);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 240);
    EXPECT_DOUBLE_EQ(s.scaleHeight(), 130);
    EXPECT_NEAR(s.toPixelX(240), 907, 1e-9);
    // Half of 130 units is half of 491 pixels; conversions keep the fraction and do not round to a
    // pixel.
    EXPECT_NEAR(s.toPixelY(65), 245.5, 1e-9);
    EXPECT_NEAR(s.scaleX(1, ScaleMode::User, ScaleMode::Pixels), 907 / 240.0, 1e-12);
    // Between two fixed units the user scale plays no part: 10 mm are about 566.9 twips.
    EXPECT_NEAR(s.scaleX(10, ScaleMode::Millimetres, ScaleMode::Twips), 10 * 1440 / 25.4, 1e-9);

    // Switching the mode back gives the unit scale from the corner again.
    s.setScaleMode(ScaleMode::Pixels);
    EXPECT_DOUBLE_EQ(s.scaleLeft(), 0);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 907);

    // A user scale with an offset origin.
    s.setScale(-10, -5, 230, 125);
    // The arguments are two corners, not a corner and a size: from -10 to 230 is a width of 240.
    EXPECT_NEAR(s.toPixelX(-10), 0, 1e-9);
    EXPECT_NEAR(s.fromPixelX(s.toPixelX(17.25)), 17.25, 1e-9);

    // A scale without width could not be converted to pixels, so it is an error.
    EXPECT_THROW(s.setScale(0, 0, 0, 10), VbError);
}

// Asking for the size in pixels must leave the scale as it was: the mode alone for a fixed unit,
// and also the corner and the extent for a user scale, which the mode could not restore.
TEST(Surface, PixelScaleSizeGivesTheScaleBack)
{
    RecordingSurface s(240 * 56.7, 130 * 56.7);
    s.setScaleMode(ScaleMode::Millimetres);
    EXPECT_EQ(s.pixelScaleSize(), QSizeF(907, 491));
    EXPECT_EQ(s.scaleMode(), ScaleMode::Millimetres);

    s.setScale(-10, -5, 230, 125);
    EXPECT_EQ(s.pixelScaleSize(), QSizeF(907, 491));
    EXPECT_EQ(s.scaleMode(), ScaleMode::User);
    EXPECT_DOUBLE_EQ(s.scaleLeft(), -10);
    EXPECT_DOUBLE_EQ(s.scaleTop(), -5);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 240);
    EXPECT_DOUBLE_EQ(s.scaleHeight(), 130);
}

// A size is rounded to whole pixels of the device and read back from them. At 96 dpi 10 points are
// 13.33 pixels, taken as 13, which is 9.75 points; 8 points are 10.67, taken as 11, which is 8.25.
// At 600 dpi 10 points become 83 dots, or 9.96 points.
TEST(Surface, FontSizesAreTheSizesTheDeviceTakes)
{
    RecordingSurface screen(1000, 1000, 96);
    const std::pair<double, double> cases[] = {{10, 9.75}, {8, 8.25}, {7, 6.75}, {16, 15.75}, {11, 11.25}};
    for (auto [asked, got] : cases) {
        screen.setFontSize(asked);
        EXPECT_DOUBLE_EQ(screen.fontSize(), got) << asked;
    }
    RecordingSurface paper(1000, 1000, 600);
    paper.setFontSize(10);
    EXPECT_DOUBLE_EQ(paper.fontSize(), 83 * 72.0 / 600);
    EXPECT_THROW(screen.setFontSize(0), VbError);
}

TEST(Surface, FontObjectsAreSharedWithTheSurface)
{
    RecordingSurface s(1000, 1000);
    // Holds the surface's own font object, not a copy, so the setters that follow show through it.
    FontRef kept = s.fontObject();
    s.setFontSize(10);
    s.setFontName("Symbol");
    EXPECT_DOUBLE_EQ(kept->size, 9.75);
    EXPECT_EQ(kept->name, "Symbol");

    auto other = newFont();
    // Written straight to the object, the size is not rounded to pixels: it stays 7, where
    // setFontSize(7) would give 6.75.
    other->size = 7;
    s.setFontObject(other);
    EXPECT_DOUBLE_EQ(s.fontSize(), 7);
    s.setFontBold(true);
    EXPECT_TRUE(other->bold);
    EXPECT_EQ(other->weight, 700);
    // The font replaced earlier no longer follows the surface.
    EXPECT_FALSE(kept->bold);

    // Without an object the surface falls back to a default font.
    s.setFontObject(nullptr);
    EXPECT_EQ(s.fontName(), "Arial");
}

TEST(Surface, AnsiAndSymbolCodesBecomeUnicode)
{
    EXPECT_EQ(ansiChar(176), QChar(0x00B0));
    EXPECT_EQ(ansiChar(65), QChar('A'));
    // Codes 128 to 159 are where the Windows code page departs from Latin-1: 128 is the euro sign
    // and 150 the en dash, so taking the code as the Unicode number would be wrong there.
    EXPECT_EQ(ansiChar(128), QChar(0x20AC));
    EXPECT_EQ(ansiChar(150), QChar(0x2013));
    EXPECT_THROW(ansiChar(256), VbError);
    EXPECT_THROW(ansiChar(-1), VbError);

    // In the Symbol font letters stand for Greek ones, while digits, the point and the plus-minus
    // sign keep their meaning. Code 0xB4 is the multiplication sign there, not the accent it is in
    // Latin-1.
    EXPECT_EQ(symbolToUnicode("r"), QString(QChar(0x03C1)));
    EXPECT_EQ(symbolToUnicode("abgDW"), QString::fromUtf8("αβγΔΩ"));
    EXPECT_EQ(symbolToUnicode("1.5"), "1.5");
    EXPECT_EQ(symbolToUnicode(QString(QChar(0xB1))), QString(QChar(0xB1)));
    EXPECT_EQ(symbolToUnicode(QString(QChar(0xB4))), QString(QChar(0xD7)));

    EXPECT_EQ(resolveFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(resolveFontFamily("Symbol"), "Liberation Sans");
    EXPECT_EQ(resolveFontFamily("Times New Roman"), "Liberation Serif");
}

TEST(RecordingSurface, RecordsOperationsInTheUnitsOfTheScale)
{
    auto s = pictureMm();
    s->setForeColor(rgb(255, 0, 0));
    s->setDrawWidth(3);
    s->line(10, 20, 30, 40);
    s->lineTo(50, 20);
    s->box(1, 2, 3, 4);
    s->filledBox(5, 6, 7, 8, rgb(0, 255, 0));
    // Set after the two boxes, so only the operations from here on carry it; each operation keeps
    // the settings in force when it was drawn.
    s->setFillStyle(fillstyle::Solid);
    s->circle(100, 50, 0.7);
    s->pset(60, 61);

    const auto& ops = s->ops();
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[0].kind, Kind::Line);
    EXPECT_NEAR(ops[0].x1, 10, 1e-9);
    EXPECT_NEAR(ops[0].y2, 40, 1e-9);
    EXPECT_EQ(ops[0].color, rgb(255, 0, 0));
    EXPECT_EQ(ops[0].drawWidth, 3);
    EXPECT_NEAR(ops[1].x1, 30, 1e-9);  // from the end of the previous line
    EXPECT_NEAR(ops[1].x2, 50, 1e-9);
    EXPECT_EQ(ops[2].kind, Kind::Box);
    EXPECT_EQ(ops[3].kind, Kind::FilledBox);
    EXPECT_EQ(ops[3].color, rgb(0, 255, 0));
    EXPECT_EQ(ops[4].kind, Kind::Circle);
    EXPECT_NEAR(ops[4].radius, 0.7, 1e-9);
    EXPECT_EQ(ops[4].fillStyle, fillstyle::Solid);
    EXPECT_EQ(ops[5].kind, Kind::Point);
    // Drawing a point moves the current position to it.
    EXPECT_NEAR(s->currentX(), 60, 1e-9);
}

TEST(RecordingSurface, PrintsAtTheCurrentPositionWithFixedMetrics)
{
    auto s = pictureMm();
    s->setFontSize(10);  // 9.75 points
    // The recorder's metrics are fixed, 0.4 mm of height and 0.2 mm of width per character for
    // each point of size, so results do not depend on installed fonts. At 9.75 points the height
    // is 3.9 mm, or 14.74 pixels, and 130/491 turns pixels into units of the scale.
    EXPECT_NEAR(s->textHeight("X"), 0.4 * 9.75 * (96 / 25.4) * (130.0 / 491), 1e-9);
    EXPECT_NEAR(s->textWidth("abc"), 3 * 0.2 * 9.75 * (96 / 25.4) * (240.0 / 907), 1e-9);
    s->setCurrentX(12);
    s->setCurrentY(7);
    s->print("ab");
    // Printing goes on where the last text ended, on the same line.
    s->print("c");
    const auto texts = s->ops(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0].x1, 12, 1e-9);
    EXPECT_NEAR(texts[1].x1, 12 + s->textWidth("ab"), 1e-9);
    EXPECT_NEAR(texts[1].y1, 7, 1e-9);
    EXPECT_DOUBLE_EQ(texts[0].font.size, 9.75);
    EXPECT_EQ(s->texts(), (QStringList{"ab", "c"}));
}

TEST(PainterSurface, DrawsOnAnImageAt96Dpi)
{
    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    PainterSurface s(&img);
    EXPECT_DOUBLE_EQ(s.dpiY(), 96);
    s.setScaleMode(ScaleMode::Millimetres);
    s.setDrawWidth(2);
    s.line(10, 10, 50, 10);  // about 38 to 189 pixels at y 38
    s.setFillStyle(fillstyle::Solid);
    s.setFillColor(rgb(255, 0, 0));
    s.circle(80, 30, 3);
    s.setFontName("Arial");
    s.setFontSize(10);
    s.setCurrentX(10);
    s.setCurrentY(30);
    s.print("Dichte");
    s.flush();

    // The rectangle lies inside the line's length, so a line two pixels thick should cover about
    // 280 of its pixels; 200 leaves room for smoothing.
    EXPECT_GT(inkIn(img, QRect(40, 36, 140, 5)), 200);
    EXPECT_EQ(inkIn(img, QRect(40, 60, 100, 40)), 0);  // nothing between line and text
    // The circle's centre in pixels, 302 and 113. It must be pure red, which only the fill can
    // give, as the outline is some 11 pixels away.
    const int cx = int(std::lround(80 * 96 / 25.4)), cy = int(std::lround(30 * 96 / 25.4));
    EXPECT_EQ(img.pixel(cx, cy) & 0xFFFFFF, 0xFF0000u);
    EXPECT_GT(inkIn(img, QRect(38, 113, int(s.textWidth("Dichte") * 96 / 25.4), 13)), 30);

    // "Arial" is drawn with Liberation Sans, 13 pixels for 10 points at 96 dpi.
    const QFont f = s.qfontFor(*s.fontObject());
    // QFontInfo tells the family really used, where the QFont only holds the one asked for.
    EXPECT_EQ(QFontInfo(f).family(), "Liberation Sans");
    EXPECT_EQ(f.pixelSize(), 13);
    EXPECT_NEAR(s.textHeight("X"), 15 * 25.4 / 96, 2 * 25.4 / 96);
}

TEST(PainterSurface, SymbolTextIsMeasuredAsGreek)
{
    // Left unfilled, since the test only measures and draws nothing.
    QImage img(100, 100, QImage::Format_RGB32);
    PainterSurface s(&img);
    s.setScaleMode(ScaleMode::Pixels);
    s.setFontName("Symbol");
    const QFontMetrics fm(s.qfontFor(*s.fontObject()));
    // The scale is in pixels so that the width compares directly with the font's own advance, that
    // of rho and not of "r".
    EXPECT_DOUBLE_EQ(s.textWidth("r"), fm.horizontalAdvance(QString(QChar(0x03C1))));
}

TEST(PainterSurface, RotatedTextRunsUpwardFromItsStart)
{
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    PainterSurface s(&img);
    LogicalFont lf;
    lf.height = 15;
    // Angles are in tenths of a degree, counter-clockwise, so 900 turns the text to run straight
    // up.
    lf.escapement = lf.orientation = 900;
    lf.faceName = "Arial";
    s.textOut(100, 150, "Wassergehalt", lf);
    s.flush();
    // Upward from (100, 150), the cell to the right of the x line: x 100..115, y < 150.
    EXPECT_GT(inkIn(img, QRect(100, 60, 16, 90)), 100);
    EXPECT_EQ(inkIn(img, QRect(0, 151, 200, 49)), 0);
    EXPECT_EQ(inkIn(img, QRect(0, 0, 99, 200)), 0);
    EXPECT_DOUBLE_EQ(s.currentX(), 0);  // the position does not move
}

TEST(PictureBox, KeepsWhatItDrewAndFollowsItsSizeInTwips)
{
    PictureBox pic;
    pic.setObjectName("picGRAFIK");
    pic.setGeometryTwips(225, 450, 240 * 56.7, 130 * 56.7);
    EXPECT_EQ(pic.name(), "picGRAFIK");
    EXPECT_EQ(pic.pixelWidth(), 907);
    EXPECT_EQ(pic.pixelHeight(), 491);
    EXPECT_DOUBLE_EQ(pic.widthTwips(), 907 * 15);
    pic.setScale(0, 0, 240, 130);
    pic.setDrawWidth(3);
    pic.line(10, 10, 100, 10);
    const QImage a = pic.picture();
    EXPECT_EQ(a.size(), QSize(907, 491));
    // The line runs from about pixel 38 to 378 at y 38, three pixels thick, so it should fill
    // about 900 pixels of this rectangle.
    EXPECT_GT(inkIn(a, QRect(40, 35, 300, 6)), 600);

    // Growing keeps the drawing; the new part is the back colour.
    pic.setWidthTwips(300 * 56.7);
    // 300 * 56.7 twips make 1134 pixels. The check after it starts at 910, just right of the old
    // edge.
    const QImage b = pic.picture();
    EXPECT_GT(b.width(), 907);
    EXPECT_GT(inkIn(b, QRect(40, 35, 300, 6)), 600);
    EXPECT_EQ(inkIn(b, QRect(910, 0, b.width() - 910, b.height())), 0);

    pic.cls();
    EXPECT_EQ(inkIn(pic.picture(), pic.picture().rect()), 0);

    pic.show();
    pic.repaint();
    const QImage shown = pic.grab().toImage();
    // The widget must show the stored picture at its full size, with no frame added around it.
    EXPECT_EQ(shown.size(), b.size());
}

TEST(Printer, WritesOneA4LandscapePageAsPdf)
{
    const QString path = QDir(test::tempDir()).filePath("seite.pdf");
    auto printer = Printer::pdf(path);
    EXPECT_TRUE(printer->isPrinter());
    EXPECT_TRUE(printer->printsToFile());
    EXPECT_DOUBLE_EQ(printer->dpiX(), 600);
    printer->setScaleMode(ScaleMode::Millimetres);
    EXPECT_NEAR(printer->scaleWidth(), 297, 0.1);
    EXPECT_NEAR(printer->scaleHeight(), 210, 0.1);
    // One dot at 600 dpi is 2.4 twips, so the tolerance of 3 allows for rounding to whole dots.
    EXPECT_NEAR(printer->widthTwips(), 297 * 1440 / 25.4, 3);
    printer->line(20, 20, 200, 150);
    printer->setCurrentX(20);
    printer->setCurrentY(30);
    printer->print("Kapillarpyknometer");
    EXPECT_TRUE(printer->documentOpen());
    EXPECT_FALSE(QFile::exists(path));  // written only when the document is complete
    EXPECT_TRUE(printer->endDoc());
    EXPECT_FALSE(printer->documentOpen());

    const QByteArray pdf = readAll(path);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdfPages(pdf), 1);
    const QSizeF box = pdfMediaBox(pdf);
    // A4 across in points, so the page itself is landscape and not an upright page with turned
    // contents.
    EXPECT_NEAR(box.width(), 841.9, 1);
    EXPECT_NEAR(box.height(), 595.3, 1);
    // The unfinished document is kept under this name; once endDoc() has succeeded, nothing of it
    // may remain.
    EXPECT_FALSE(QFile::exists(path + ".part"));
}

TEST(Printer, CancelledDocumentLeavesNoFileAndKeepsTheOldOne)
{
    const QString path = QDir(test::tempDir()).filePath("alt.pdf");
    {
        // The block closes the file, so its content is on disk before the printer is given the
        // same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    auto printer = Printer::pdf(path);
    printer->line(0, 0, 1000, 1000);
    printer->killDoc();
    EXPECT_EQ(readAll(path), "old");
    EXPECT_FALSE(QFile::exists(path + ".part"));

    // A printer dropped in the middle of a document throws it away too.
    const QString other = QDir(test::tempDir()).filePath("neu.pdf");
    {
        // The printer goes out of scope with its document open, without endDoc() or killDoc().
        auto p2 = Printer::pdf(other);
        p2->line(0, 0, 1000, 1000);
    }
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_FALSE(QFile::exists(other + ".part"));

    // Two pages.
    auto p3 = Printer::pdf(other);
    p3->line(0, 0, 1000, 1000);
    p3->newPage();
    // Pages count from 1, so the first newPage() leads to page 2.
    EXPECT_EQ(p3->page(), 2);
    p3->line(0, 0, 1000, 1000);
    EXPECT_TRUE(p3->endDoc());
    EXPECT_EQ(pdfPages(readAll(other)), 2);
}

TEST(PainterSurface, DrawsOnAPdfWriterPage)
{
    const QString path = QDir(test::tempDir()).filePath("writer.pdf");
    {
        // The writer is declared before the surface and so outlives it: the surface ends its
        // painting first, then the writer completes the file. Only after the block can the file be
        // read.
        QPdfWriter writer(path);
        writer.setResolution(300);
        PainterSurface s(&writer);
        s.setScaleMode(ScaleMode::Millimetres);
        // A QPdfWriter starts with an upright A4 page and the test sets no orientation, so the
        // width of 297 mm comes from the surface turning the page.
        EXPECT_NEAR(s.scaleWidth(), 297, 0.2);
        s.line(10, 10, 100, 100);
        s.flush();
    }
    const QByteArray pdf = readAll(path);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_NEAR(pdfMediaBox(pdf).width(), 841.9, 1);
}
