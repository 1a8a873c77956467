// The drawing periphery through the drawing object on a 96-dpi PainterSurface: both axes of a
// stored chart frame with 50 tick intervals, grid lines and labels (SKALEN), 100 circles cut
// at the frame (KREIS) and 100 site symbols (25 each of hatching, level triangles, load areas
// and section forces). Each beside a bare QPainter drawing the same primitives: the lines,
// arcs and texts the drawing object produced, recorded once in millimetres and replayed.
#include "drawing/clsGRAFIK.h"
#include "platform/db/Connection.h"
#include "platform/draw/PainterSurface.h"
#include "session/Session.h"
#include "testing/FixtureDb.h"
#include "testing/RecordingSurface.h"
#include "testing/ScriptedPrompter.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using velm::clsGRAFIK;
using Op = velm::RecordingSurface::Op;
using Kind = velm::RecordingSurface::Kind;

constexpr double kPxPerMm = 96 / 25.4;

// A project with one active record and its chart frame: plot area 20..230 x 10..110 mm,
// x 0..50, y 0..100, scales and load scale stored.
struct Project {
    QTemporaryDir dir;
    velm::Session session;
    Project()
    {
        session.setPrompter(std::make_shared<velm::ScriptedPrompter>());
        const QString path = velm::test::createDatabase(
            dir.path() + QStringLiteral("/VELM.mdb"), QStringLiteral("project"),
            QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (5, 'B1', 1);"
                           "INSERT INTO G0 (ID, IDOBJEKT, OX, OY, RL, RR, RO, RU, XMIN, XMAX, YMIN, YMAX, MX, MY, "
                           "MYMX, MSP) VALUES (5, 11, 1, 1, 20, 10, 10, 20, 0, 50, 0, 100, 0.23809524, 1, 0, 2);"));
        session.cnnX = std::make_shared<velm::Connection>(velm::Connection::connectionText(path));
    }
};

void axes(clsGRAFIK& g)
{
    g.setELXMIN(velm::singleArray({0, 50}));
    g.setELXDIFF(velm::singleArray({50}));
    g.setELXIT(velm::integerArray({50}));
    g.setELXGIT(velm::integerArray({50}));
    g.setELYMIN(velm::singleArray({0, 100}));
    g.setELYDIFF(velm::singleArray({100}));
    g.setELYIT(velm::integerArray({50}));
    g.setELYGIT(velm::integerArray({50}));
    g.setETEXTX(QStringLiteral("Abstand x [m]"));
    g.setETEXTY(QStringLiteral("Höhe z [m]"));
    g.SKALEN(0);
}

// The frame of the stored row, without reading it (arcs and symbols).
void frame(clsGRAFIK& g)
{
    clsGRAFIK::Frame f;
    f.OX = f.OY = 1;
    f.RL = 20;
    f.RR = 10;
    f.RO = 10;
    f.RU = 20;
    f.XMAX = 50;
    f.YMAX = 100;
    f.MX = 50 / 210.0f;
    f.MY = 1;
    g.setFrame(f);
}

// Circles on the top edge and the corners of the plot area, in page mm: cut at the frame.
void arcs(clsGRAFIK& g)
{
    for (int i = 0; i < 100; ++i) {
        float end = 0;
        g.KREIS(20 + 2.1f * float(i), i % 2 ? 10 : 110, 5 + float(i % 7), 0, end, 0, velm::Variant::missing(), 0);
    }
}

void symbols(clsGRAFIK& g)
{
    const std::array<std::array<float, 4>, 2> P{{{10, 0, 5, 0}, {20, 0, 5, 0}}};
    for (int i = 0; i < 25; ++i) {
        const float x = 2 + 1.8f * float(i);
        g.LINIENEINSTELLUNGEN(0, 0, 0);
        g.GELAENDESCHRAFFUR(x, 80, 1.2f, 3, -20, 2);
        float DH = 3;
        g.KOTENDREIECK(x, 60, DH, 0, 1, 3);
        g.LASTFLAECHEN({x, x + 1.5f}, {40, 40}, P, 4);
        g.SCHNITTKRAFT(x, 20, x + 1.5f, 15, 6, std::int16_t(1 + i % 2), 1);
    }
}

QImage newImage()
{
    QImage img(907, 491, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

struct GrafikBench {
    Project project;
    QImage image = newImage();
    velm::PainterSurface surface{&image};
    std::unique_ptr<clsGRAFIK> g;
    GrafikBench()
    {
        surface.setScale(0, 0, 240, 130);
        g = std::make_unique<clsGRAFIK>(project.session);
        g->setEOBJEKT(&surface);
        frame(*g);
    }
};

// What the drawing object drew, in mm, and the same drawn again with QPainter alone.
struct BareBench {
    std::vector<Op> ops;
    QImage image = newImage();
    QFont normal{QStringLiteral("Liberation Sans")};
    explicit BareBench(const std::function<void(clsGRAFIK&)>& draw)
    {
        Project project;
        velm::RecordingSurface rec(240 * 56.7, 130 * 56.7);
        rec.setScale(0, 0, 240, 130);
        clsGRAFIK g(project.session);
        g.setEOBJEKT(&rec);
        frame(g);
        draw(g);
        ops = rec.ops();
        normal.setPixelSize(11);
    }
    static QPointF px(double x, double y) { return QPointF(x * kPxPerMm, y * kPxPerMm); }
    void draw()
    {
        QPainter p(&image);
        p.setFont(normal);
        const QFontMetrics fm(normal);
        QFont turned = normal;
        turned.setPixelSize(12);
        velm::VbColor colour = -1;
        int width = -1;
        for (const Op& op : ops) {
            if (op.color != colour || op.drawWidth != width) {
                colour = op.color;
                width = op.drawWidth;
                p.setPen(QPen(velm::toQColor(colour), width));
            }
            switch (op.kind) {
            case Kind::Line: p.drawLine(px(op.x1, op.y1), px(op.x2, op.y2)); break;
            case Kind::Circle: {
                const double r = op.radius * kPxPerMm;
                const QRectF box(px(op.x1, op.y1) - QPointF(r, r), QSizeF(2 * r, 2 * r));
                if (!op.start) {
                    p.drawEllipse(box);
                    break;
                }
                double span = *op.end - *op.start;
                if (span <= 0)
                    span += 2 * std::numbers::pi;
                QPainterPath path;
                path.arcMoveTo(box, *op.start * 180 / std::numbers::pi);
                path.arcTo(box, *op.start * 180 / std::numbers::pi, span * 180 / std::numbers::pi);
                p.drawPath(path);
                break;
            }
            case Kind::Text: p.drawText(px(op.x1, op.y1) + QPointF(0, fm.ascent()), op.text); break;
            case Kind::TextOut:
                p.save();
                p.translate(op.px, op.py);
                p.rotate(-op.logicalFont.escapement / 10.0);
                p.setFont(turned);
                p.drawText(QPointF(0, fm.ascent()), op.text);
                p.restore();
                break;
            default: break;
            }
        }
    }
};

void BM_Periphery_Grafik_Axes(benchmark::State& state)
{
    GrafikBench b;
    for (auto _ : state) {
        axes(*b.g);
        b.surface.flush();
    }
}
BENCHMARK(BM_Periphery_Grafik_Axes)->Unit(benchmark::kMillisecond);

// The same SKALEN with both position codes 0: reading the frame from G0 and dividing the
// axes, without drawing them; the difference to the case above is the drawing.
void BM_Periphery_Grafik_FrameOnly(benchmark::State& state)
{
    GrafikBench b;
    b.g->setEAXEX(0);
    b.g->setEAXEY(0);
    for (auto _ : state) {
        axes(*b.g);
        b.surface.flush();
    }
}
BENCHMARK(BM_Periphery_Grafik_FrameOnly)->Unit(benchmark::kMillisecond);

void BM_Periphery_Bare_Axes(benchmark::State& state)
{
    BareBench b([](clsGRAFIK& g) { axes(g); });
    for (auto _ : state)
        b.draw();
}
BENCHMARK(BM_Periphery_Bare_Axes)->Unit(benchmark::kMillisecond);

void BM_Periphery_Grafik_Arcs(benchmark::State& state)
{
    GrafikBench b;
    for (auto _ : state) {
        arcs(*b.g);
        b.surface.flush();
    }
}
BENCHMARK(BM_Periphery_Grafik_Arcs)->Unit(benchmark::kMillisecond);

void BM_Periphery_Bare_Arcs(benchmark::State& state)
{
    BareBench b(arcs);
    for (auto _ : state)
        b.draw();
}
BENCHMARK(BM_Periphery_Bare_Arcs)->Unit(benchmark::kMillisecond);

void BM_Periphery_Grafik_SiteSymbols(benchmark::State& state)
{
    GrafikBench b;
    for (auto _ : state) {
        symbols(*b.g);
        b.surface.flush();
    }
}
BENCHMARK(BM_Periphery_Grafik_SiteSymbols)->Unit(benchmark::kMillisecond);

void BM_Periphery_Bare_SiteSymbols(benchmark::State& state)
{
    BareBench b(symbols);
    for (auto _ : state)
        b.draw();
}
BENCHMARK(BM_Periphery_Bare_SiteSymbols)->Unit(benchmark::kMillisecond);

}  // namespace
