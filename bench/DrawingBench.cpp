// Drawing 100 polylines of 100 points with point symbols and 1,000 markup texts through the
// drawing object on a 96-dpi PainterSurface, beside the same strokes, symbols and text runs
// drawn with a bare QPainter on an image of the same size, in one run.
#include "drawing/clsGRAFIK.h"
#include "platform/draw/PainterSurface.h"
#include "testing/ScriptedPrompter.h"
#include "session/Session.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Draws the same curves and texts once through clsGRAFIK and once with QPainter calls, each onto
// an image of its own. GrafikBench and BareBench do their setup in the constructor and offer the
// same two steps, lines and texts, which the four cases repeat in their timed loops. Positions are
// in millimetres on both sides: the surface gets them through its scale, the bare side converts
// them with px or kPxPerMm. Point positions, symbol numbers and text places have to agree between
// the two structs for the times to be comparable. The images are not cleared between passes, so
// later passes paint over earlier ones.
constexpr int kLines = 100;
constexpr int kPoints = 100;
constexpr int kTexts = 1000;
// An inch has 25.4 mm, so one millimetre is about 3.78 pixels.
constexpr double kPxPerMm = 96 / 25.4;

// The world points of the curves: world = page mm inside a 240 x 130 mm picture.
struct Curves {
    // Parallel lists: x[l][i] and y[l][i] are point i of curve l.
    std::vector<std::vector<float>> x, y;
    Curves()
    {
        // x runs from 10 to 227.8 and y swings by 50 around 65, so all points lie inside the
        // picture. The phase 0.3 * l makes each curve a different one.
        for (int l = 0; l < kLines; ++l) {
            std::vector<float> xs, ys;
            for (int i = 0; i < kPoints; ++i) {
                xs.push_back(10 + 2.2f * float(i));
                ys.push_back(65 + 50 * float(std::sin(0.07 * i + 0.3 * l)));
            }
            x.push_back(std::move(xs));
            y.push_back(std::move(ys));
        }
    }
};

// The text of the statistics line, its plain runs and their kinds (0 normal, 1 lowered,
// 2 raised, 3 Greek).
const QString kMarkup = QStringLiteral("{g,1}r{t,1}s = 2,65 g/cm{h,1}3");

QImage newImage()
{
    // 240 mm and 130 mm at 96 dpi are 907.1 and 491.3 pixels, cut to whole ones.
    QImage img(907, 491, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    img.fill(Qt::white);
    return img;
}

// The order of the members matters: the surface is built on the address of the image, and the
// drawing object, created last from the session and given the surface, is destroyed first.
struct GrafikBench {
    velm::Session session;
    QImage image = newImage();
    velm::PainterSurface surface{&image};
    std::unique_ptr<velm::clsGRAFIK> g;
    GrafikBench()
    {
        session.setPrompter(std::make_shared<velm::ScriptedPrompter>());
        // Gives the surface the page size in millimetres, the unit in which the frame below is
        // laid out.
        surface.setScale(0, 0, 240, 130);
        g = std::make_unique<velm::clsGRAFIK>(session);
        g->setEOBJEKT(&surface);
        velm::clsGRAFIK::Frame f;
        f.OX = 1;
        f.OY = -1;
        f.XMAX = 240;
        f.YMAX = 130;
        f.MX = f.MY = 1;
        g->setFrame(f);
        g->LINIENEINSTELLUNGEN(0, 0, 0);
    }
    void lines(Curves& c)
    {
        // l % 7 goes through the symbol numbers 0 to 6, the same ones that BareBench::symbol
        // draws.
        for (int l = 0; l < kLines; ++l)
            g->POLYGON(c.x[std::size_t(l)], c.y[std::size_t(l)], -2, std::int16_t(l % 7));
    }
    void texts()
    {
        // Ten columns 23 mm apart and 100 rows 1.2 mm apart give every text its own place: i = 57
        // is column 7, row 5, so x = 166 and y = 11.
        for (int i = 0; i < kTexts; ++i)
            g->TEXT(float(5 + (i % 10) * 23), float(5 + (i / 10) % 100 * 1.2), kMarkup);
    }
};

// The same drawing with QPainter alone: strokes, symbol shapes and text runs with their fonts.
struct BareBench {
    QImage image = newImage();
    QFont normal, small;
    BareBench()
    {
        normal = QFont(QStringLiteral("Liberation Sans"));
        normal.setPixelSize(11);
        // Copied from the normal font so that the family is the same and only the size differs.
        small = normal;
        small.setPixelSize(9);
    }
    static QPointF px(float x, float y) { return QPointF(x * kPxPerMm, y * kPxPerMm); }
    static void symbol(QPainter& p, int v, float x, float y)
    {
        const QPointF c = px(x, y);
        // Half sizes of the shapes, given in millimetres and turned into pixels; d = 0.75 mm is
        // about 2.8 pixels.
        const double d = 0.75 * kPxPerMm, s = 0.5 * kPxPerMm, r = 0.7 * kPxPerMm;
        switch (v) {
        // Both numbers start with four diagonal arms; 6 adds a horizontal and a vertical line and
        // becomes an eight-armed star.
        case 0:
        case 6:
            p.drawLine(c, c + QPointF(-d, -d));
            p.drawLine(c, c + QPointF(-d, d));
            p.drawLine(c, c + QPointF(d, -d));
            p.drawLine(c, c + QPointF(d, d));
            if (v == 6) {
                p.drawLine(c + QPointF(-d, 0), c + QPointF(d, 0));
                p.drawLine(c + QPointF(0, -d), c + QPointF(0, d));
            }
            break;
        case 1: p.fillRect(QRectF(c - QPointF(s, s), c + QPointF(s, s)), Qt::black); break;
        case 2: p.drawRect(QRectF(c - QPointF(s, s), c + QPointF(s, s))); break;
        case 3:
            // The brush is taken away again after the filled circle, since the open square and the
            // open circle rely on having none.
            p.setBrush(Qt::black);
            p.drawEllipse(c, r, r);
            p.setBrush(Qt::NoBrush);
            break;
        case 4: p.drawEllipse(c, r, r); break;
        case 5: {
            // y grows downward, so t is the tip. The base lies 0.33 below the point and the tip
            // 0.67 above it, which puts the triangle's centre of gravity on the point.
            const QPointF a = px(x - 0.7f, y + 0.33f), b = px(x + 0.7f, y + 0.33f), t = px(x, y - 0.67f);
            p.drawLine(a, b);
            p.drawLine(b, t);
            p.drawLine(t, a);
            break;
        }
        default: break;
        }
    }
    void lines(const Curves& c)
    {
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        // Limits drawing to the 240 x 130 mm picture.
        p.setClipRect(QRectF(0, 0, 240 * kPxPerMm, 130 * kPxPerMm));
        for (int l = 0; l < kLines; ++l) {
            const auto& xs = c.x[std::size_t(l)];
            const auto& ys = c.y[std::size_t(l)];
            // One polyline per curve, as a bare program draws a curve.
            QPolygonF curve;
            curve.reserve(kPoints);
            for (int i = 0; i < kPoints; ++i)
                curve << px(xs[std::size_t(i)], ys[std::size_t(i)]);
            p.drawPolyline(curve);
            // Symbols follow their own curve, so they lie on top of its line.
            for (int i = 0; i < kPoints; ++i)
                symbol(p, l % 7, xs[std::size_t(i)], ys[std::size_t(i)]);
        }
    }
    void texts()
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        // Measured once per pass, because both fonts stay the same for all 1,000 texts.
        const QFontMetrics fn(normal), fs(small);
        const QString rho(QChar(0x03C1));
        for (int i = 0; i < kTexts; ++i) {
            // The same grid of places as in GrafikBench::texts, but in pixels; x then moves on
            // from run to run.
            double x = (5 + (i % 10) * 23) * kPxPerMm;
            const double y = (5 + (i / 10) % 100 * 1.2) * kPxPerMm;
            // Holds references, so the fonts and metrics must outlive the runs; they belong to the
            // struct and to this call.
            struct Run {
                const QFont& font;
                const QFontMetrics& fm;
                QString text;
                double shift;
            };
            // The runs of kMarkup written out by hand, so no markup is parsed here. A positive
            // shift moves down: the "s" sits 0.35 of its font height lower, the "3" 0.25 higher.
            const Run runs[] = {{normal, fn, rho, -0.1 * fn.height()},
                                {small, fs, QStringLiteral("s"), 0.35 * fs.height()},
                                {normal, fn, QStringLiteral(" = 2,65 g/cm"), 0},
                                {small, fs, QStringLiteral("3"), -0.25 * fs.height()}};
            for (const Run& r : runs) {
                p.setFont(r.font);
                // drawText expects the baseline, while y is the top of the text, so the ascent is
                // added.
                p.drawText(QPointF(x, y + r.shift + r.fm.ascent()), r.text);
                // The next run starts where this one ends, measured with this run's own font.
                x += r.fm.horizontalAdvance(r.text);
            }
        }
    }
};

void BM_Draw_Grafik_Polylines(benchmark::State& state)
{
    GrafikBench b;
    for (auto _ : state) {
        Curves c;  // POLYGON may rewrite its arrays (logarithmic axes); fresh ones every pass
        b.lines(c);
        // Inside the timed pass, so that drawing the surface may still hold back is counted where
        // it arose.
        b.surface.flush();
    }
    // Counts curve points, 10,000 per pass, so the rate is per point with its symbol.
    state.SetItemsProcessed(state.iterations() * kLines * kPoints);
}
BENCHMARK(BM_Draw_Grafik_Polylines)->Unit(benchmark::kMillisecond);

void BM_Draw_Bare_Polylines(benchmark::State& state)
{
    BareBench b;
    for (auto _ : state) {
        // lines leaves these arrays unchanged, but building them in the loop costs the same here
        // as in the clsGRAFIK case.
        Curves c;
        b.lines(c);
    }
    state.SetItemsProcessed(state.iterations() * kLines * kPoints);
}
BENCHMARK(BM_Draw_Bare_Polylines)->Unit(benchmark::kMillisecond);

void BM_Draw_Grafik_MarkupTexts(benchmark::State& state)
{
    GrafikBench b;
    for (auto _ : state) {
        b.texts();
        b.surface.flush();
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_Draw_Grafik_MarkupTexts)->Unit(benchmark::kMillisecond);

void BM_Draw_Bare_MarkupTexts(benchmark::State& state)
{
    BareBench b;
    for (auto _ : state)
        b.texts();
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_Draw_Bare_MarkupTexts)->Unit(benchmark::kMillisecond);

}  // namespace
