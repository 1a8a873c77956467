#include "PagesFixture.h"
#include "SamplePage.h"

#include "platform/core/LocaleInfo.h"
#include "platform/draw/PainterSurface.h"
#include "platform/draw/PictureBox.h"
#include "platform/draw/Printer.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>

#include <cmath>

using namespace velm;
using namespace velm::test;

namespace {

bool dark(QRgb p) { return qGray(p) < 200; }

// Share of dark pixels along a row (or column) of the image between two pixel positions.
double darkShare(const QImage& img, int fixed, int from, int to, bool row)
{
    int n = 0, all = 0;
    for (int i = from; i <= to; ++i, ++all)
        if (dark(row ? img.pixel(i, fixed) : img.pixel(fixed, i)))
            ++n;
    return all ? double(n) / all : 0;
}

// Runs a tool of poppler-utils; its standard output.
QByteArray poppler(const QString& tool, const QStringList& args)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " is missing: scripts/install-deps.sh installs poppler-utils";
        return {};
    }
    QProcess p;
    p.start(exe, args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

struct Word {
    double left, top, width, height;
    QString text;
};

// The words of a PDF page with their boxes (points), in reading order.
std::vector<Word> words(const QString& pdf)
{
    std::vector<Word> out;
    const QStringList lines = QString::fromUtf8(poppler("pdftotext", {"-tsv", pdf, "-"})).split('\n');
    for (const QString& line : lines) {
        const QStringList f = line.split('\t');
        if (f.size() < 12 || f[0] != "5")
            continue;
        out.push_back({f[6].toDouble(), f[7].toDouble(), f[8].toDouble(), f[9].toDouble(), f[11]});
    }
    return out;
}

// The word that follows `first` on the page and starts where it ends.
const Word* follower(const std::vector<Word>& all, const Word& first)
{
    for (const Word& w : all)
        if (&w != &first && std::abs(w.left - (first.left + first.width)) < 0.6 && std::abs(w.top - first.top) < 4)
            return &w;
    return nullptr;
}

void keep(const QImage& img, const QString& name)
{
    if (qEnvironmentVariableIsSet("VELM_KEEP_RENDER"))
        img.save(QDir(qEnvironmentVariable("VELM_KEEP_RENDER")).filePath(name));
}

}  // namespace

class PageRender : public PagesFixture {
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        LocaleInfo::setCurrent(LocaleInfo("de", ','));
    }
};

// On screen: the header on the page window (twips), the table in the 240 x 130 mm picture box
// (96 dpi, millimetres), which lies 15 mm from the left and 30 mm from the top.
TEST_F(PageRender, ScreenShowsTheFramesInTheirPlaces)
{
    QImage window(1123, 794, QImage::Format_RGB32);
    window.fill(Qt::white);
    {
        PainterSurface page(&window);
        SamplePage::header(session, page, clsKOPFFUSS::FrameObject::of(page), true);
        page.flush();
    }
    PictureBox pic;
    pic.setGeometryTwips(850.5, 1701, 13608, 7371);
    pic.setScale(0, 0, 240, 130);
    QScrollBar bar(Qt::Vertical, &pic);
    CellArray head = SamplePage::head(), body = SamplePage::body(8);
    auto t = SamplePage::table(session, pic, 0, 0, &bar, head, body);
    EXPECT_TRUE(bar.isHidden());  // eight rows fit
    const QImage img = pic.picture();

    auto px = [&](double mm) { return int(std::floor(pic.toPixelY(mm))); };
    auto pxX = [&](double mm) { return int(std::floor(pic.toPixelX(mm))); };
    const double L = 2.5, T = 4, W = 184, K = t->KOPFHOEHE(), R = t->RUMPFHOEHE();
    EXPECT_FLOAT_EQ(K, 2 * 1 + 2 * float(t->EZH()));
    // The head's inner and outer top lines, with white between them.
    EXPECT_GT(darkShare(img, px(T), pxX(L) + 1, pxX(L + W) - 1, true), 0.95);
    EXPECT_GT(darkShare(img, px(T - 0.5), pxX(L) + 1, pxX(L + W) - 1, true), 0.95);
    EXPECT_LT(darkShare(img, px(T - 0.25), pxX(L) + 3, pxX(L + W) - 3, true), 0.1);
    // The body's outer lower line, and nothing under it.
    EXPECT_GT(darkShare(img, px(T + K + R + 1), pxX(L) + 1, pxX(L + W) - 1, true), 0.95);
    EXPECT_EQ(darkShare(img, px(T + K + R + 2), 0, img.width() - 1, true), 0);
    // The double line after the density column's neighbour: boundary 9 at L + 14 + 9 x 17.
    const double b9 = L + 14 + 9 * 17;
    EXPECT_GT(darkShare(img, pxX(b9), px(T) + 1, px(T + K + R), false), 0.9);
    EXPECT_GT(darkShare(img, pxX(b9 + 0.5), px(T) + 1, px(T + K + R), false), 0.9);
    // Nothing right of the table.
    EXPECT_EQ(darkShare(img, pxX(L + W + 1.5), 0, img.height() - 1, false), 0);

    // The page as the user sees it: the picture box on the page window.
    QPainter p(&window);
    p.drawImage(pic.x(), pic.y(), img);
    p.end();
    // Title at the top-left margins, footer above the lower edge, nothing in the corners.
    const int mm = 1123 / 297;
    EXPECT_GT(darkShare(window, int(12 * 3.78), int(15 * 3.78), int(50 * 3.78), true), 0.02);
    EXPECT_EQ(darkShare(window, 2, 0, window.width() - 1, true), 0);
    EXPECT_EQ(darkShare(window, int(14 * 3.78), 0, 14 * mm, false), 0);
    keep(window, "page-screen.png");
}

// On paper: the same drawing on an A4 landscape PDF in millimetres, the table at the picture
// box's place plus the print offsets (14, 35), all margins 15 mm.
TEST_F(PageRender, PaperCarriesTheTextsTheIndicesAndTheFrames)
{
    const QString path = QDir(tempDir()).filePath("seite1.pdf");
    {
        auto printer = Printer::pdf(path);
        printer->setScaleMode(ScaleMode::Millimetres);
        SamplePage::header(session, *printer, clsKOPFFUSS::FrameObject::of(*printer), false);
        QScrollBar bar(Qt::Vertical);
        bar.hide();
        CellArray head = SamplePage::head(), body = SamplePage::body(8);
        SamplePage::table(session, *printer, 14, 35, &bar, head, body);
        ASSERT_TRUE(printer->endDoc());
    }
    const QString text = QString::fromUtf8(poppler("pdftotext", {"-layout", path, "-"}));
    for (const char* s : {"Velmorit", "Datensatz B3/12.5-13.0 m", "Schluffiger Ton, Bohrung B3", "Projekt DEMO01",
                          "Seite 1/1", "Programmentwicklung: Terravent Entwicklungsteam\n",
                          "Copyright © 2002 Terravent. Alle Rechte vorbehalten.", "05.03.2024", "14:05",
                          "Bearbeiter: Dr. M. Keller", "Versuch", "[g/cm³]", "[°C]", "2,651", "31,204", "20,5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();

    // The density's caption: a Greek rho with a lowered small s; the masses with lowered c.
    const auto all = words(path);
    int rho = 0, lowered = 0;
    for (const Word& w : all) {
        if (w.text == QString(QChar(0x03C1))) {
            ++rho;
            const Word* s = follower(all, w);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->text, "s");
            EXPECT_GT(s->top, w.top);
            EXPECT_LT(s->height, w.height);
        }
        if (w.text == "m") {
            if (const Word* c = follower(all, w); c && c->top > w.top && c->height < w.height)
                ++lowered;
        }
    }
    EXPECT_EQ(rho, 1);
    EXPECT_GE(lowered, 4);  // m_c, m_2, m_1, m_s, m_w

    // The frames in their places on the sheet: 100 dpi, no smoothing of the hairlines.
    poppler("pdftoppm", {"-r", "100", "-aaVector", "no", "-png", "-singlefile", path,
                         QDir(tempDir()).filePath("seite1")});
    QImage img(QDir(tempDir()).filePath("seite1.png"));
    ASSERT_FALSE(img.isNull());
    EXPECT_NEAR(img.width(), 1169, 1);  // A4 landscape
    keep(img, "page-paper.png");
    auto px = [](double mm) { return int(std::floor(mm * 100 / 25.4)); };
    const double L = 14 + 2.5, T = 35 + 4, W = 184;
    EXPECT_GT(darkShare(img, px(T), px(L) + 1, px(L + W) - 1, true), 0.95);
    EXPECT_GT(darkShare(img, px(T - 0.5), px(L) + 1, px(L + W) - 1, true), 0.95);
    EXPECT_EQ(darkShare(img, px(T - 1.5), px(L) - 5, px(L + W) + 5, true), 0);
    EXPECT_GT(darkShare(img, px(L - 0.5), px(T) + 1, px(T + 20), false), 0.95);  // outer left
    EXPECT_EQ(darkShare(img, px(L + W + 2), px(T), px(T + 40), false), 0);
}

TEST_F(PageRender, FontThatIsNotInstalledStillDraws)
{
    QImage img(907, 491, QImage::Format_RGB32);
    img.fill(Qt::white);
    PainterSurface pic(&img);
    pic.setScale(0, 0, 240, 130);
    clsTABELLE t(session);
    t.setEOBJEKT(&pic);
    t.setELSB(Variant::array({Variant::single(60)}));
    t.SCHRIFTEINSTELLUNGEN("Keine Solche Schrift", 12);
    CellArray head(1, 1);
    head.at(0, 0) = Variant::string("Kopf {g,1}r");
    t.TABELLE(head, 0);
    pic.flush();
    EXPECT_GT(darkShare(img, int(pic.toPixelY(2.5 + t.EZH())), 0, 300, true), 0.01);  // the caption's middle
}
