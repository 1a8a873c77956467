// Drawing a result page with a table of 1,000 tests by 11 columns (its two-row head of markup
// captions, the paged body drawn whole) and the header and footer, through the table and the
// header objects on a 96-dpi PainterSurface, beside the same texts, lines and frames drawn with
// a bare QPainter in the same fonts on an image of the same size, in one run.
#include "pages/SamplePage.h"
#include "platform/core/LocaleInfo.h"
#include "platform/draw/PainterSurface.h"
#include "testing/ScriptedPrompter.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using velm::test::SamplePage;

constexpr int kRows = 1000;
constexpr int kColumns = SamplePage::kColumns;
constexpr double kPxPerMm = 96 / 25.4;
constexpr int kWidthPx = 1123;  // A4 landscape across
// Tall enough for every row: 1,000 rows of the 8-point row height and the head.
constexpr int kHeightPx = 13800;
constexpr double kLeft = 14, kTop = 35;  // the table's offsets on paper

QImage newImage()
{
    // A new QImage holds undefined pixels, so it must be filled before anything is drawn on it.
    QImage img(kWidthPx, kHeightPx, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

struct PagesBench {
    velm::Session session;
    QImage image = newImage();
    // Takes the address of image, so image has to be declared first and this struct must stay
    // where it was built.
    velm::PainterSurface surface{&image};
    velm::CellArray head = SamplePage::head();
    velm::CellArray body = SamplePage::body(kRows);
    PagesBench()
    {
        velm::LocaleInfo::setCurrent(velm::LocaleInfo("de", ','));
        session.setPrompter(std::make_shared<velm::ScriptedPrompter>());
        // Sets the scale to millimetres: 1123 pixels become about 297.1 and 13800 become 3651.25,
        // so kLeft and kTop can be passed as they are.
        surface.setScale(0, 0, kWidthPx / kPxPerMm, kHeightPx / kPxPerMm);
    }
    void page()
    {
        SamplePage::header(session, surface, velm::clsKOPFFUSS::FrameObject::of(surface), false);
        SamplePage::table(session, surface, float(kLeft), float(kTop), nullptr, head, body);
        // Flushed within the timed call, so that drawing the surface may still hold back counts in
        // the measurement.
        surface.flush();
    }
};

// The same page with QPainter alone: the frames, boundaries, captions in their runs, the cells
// formatted and centred, and the header's texts, in the fonts the surface takes.
struct BarePage {
    QImage image = newImage();
    // Pixel sizes for 8, 7, 16, 10 and 7 points at 96 dpi, rounded: 8 points are 10.67 pixels, so
    // 11. The fonts must stay above the metrics, which are built from them.
    QFont normal = font(11), small = font(9), title = font(21, true), text = font(13), footer = font(9);
    QFontMetrics fn{normal}, fs{small}, ft{title}, fx{text}, ff{footer};
    velm::CellArray head = SamplePage::head();
    velm::CellArray body = SamplePage::body(kRows);

    static QFont font(int pixels, bool bold = false)
    {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(pixels);
        f.setBold(bold);
        f.setKerning(false);
        return f;
    }
    // An empty value gives an empty text. Negative decimals mean the short form without fixed
    // places, so test 12 reads "12"; otherwise 2.651 with 3 decimals reads "2,651".
    static QString number(const velm::Variant& v, int decimals)
    {
        if (v.isEmpty())
            return QString();
        if (decimals < 0)
            return QString::number(v.toDouble());
        return QString::number(v.toDouble(), 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    // A caption's runs: plain, lowered small, Greek, as its markup says.
    struct Run {
        QString text;
        bool small, greek, lowered;
    };
    // Knows two forms of markup: the Greek caption as a whole, and a plain text followed by one
    // five-character group such as "{t,1}". Everything behind that group becomes the lowered run,
    // so "m{t,1}c" gives "m" and a small "c".
    static std::vector<Run> runs(const QString& caption)
    {
        if (caption == QStringLiteral("{g,1}r{t,1}s"))
            return {{QString(QChar(0x03C1)), false, true, false}, {QStringLiteral("s"), true, false, true}};
        const int open = int(caption.indexOf(QLatin1Char('{')));
        if (open < 0)
            return {{caption, false, false, false}};
        return {{caption.left(open), false, false, false}, {caption.mid(open + 5), true, false, true}};
    }
    void page()
    {
        QPainter p(&image);
        p.setClipRect(image.rect());
        p.setPen(QPen(Qt::black, 1));
        const double px = kPxPerMm;
        // Millimetres from here on, multiplied by px when drawn: the inner frame starts at 16.5
        // across and 39 down, and erz is the space above and below the rows.
        const double L = kLeft + 2.5, T = kTop + 4, erz = 1;
        const double ezh = fn.height() / px, W = 14 + 10 * 17;
        // Lines drawn after each column but the last: double after columns 0, 5 and 9. It needs
        // kColumns - 1 entries.
        const int lines[] = {2, 1, 1, 1, 1, 2, 1, 1, 1, 2};
        auto frames = [&](double top, double h) {
            p.drawRect(QRectF(L * px, top * px, W * px, h * px));
            p.drawRect(QRectF((L - 0.5) * px, (top - 0.5) * px, (W + 1) * px, (h + 1) * px));
        };
        auto boundaries = [&](double y1, double y2) {
            double x = L;
            for (int i = 0; i < kColumns - 1; ++i) {
                x += i == 0 ? 14 : 17;
                p.drawLine(QPointF(x * px, y1 * px), QPointF(x * px, y2 * px));
                if (lines[i] == 2)
                    p.drawLine(QPointF((x + 0.5) * px, y1 * px), QPointF((x + 0.5) * px, y2 * px));
            }
        };
        // Left edge of a column: column 0 is 14 mm wide and the others 17, so column 2 starts at
        // 16.5 + 14 + 17 = 47.5.
        auto left = [&](int c) { return L + (c == 0 ? 0 : 14 + 17 * (c - 1)); };
        auto width = [](int c) { return c == 0 ? 14.0 : 17.0; };

        const double K = 2 * erz + 2 * ezh;
        frames(T, K);
        boundaries(T, T + K);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                // The caption is centred by its width in the normal font, with the Greek letter
                // measured as "r". Small runs are narrower than that, so such a caption ends a
                // little before the measured width.
                const auto rs = runs(head.at(c, r).toString());
                QString measured;
                for (const Run& run : rs)
                    measured += run.greek ? QStringLiteral("r") : run.text;
                double x = (left(c) + width(c) / 2) * px - fn.horizontalAdvance(measured) / 2.0;
                const double y = (T + erz + ezh + r * ezh - 1.5) * px - fn.height() / 2.0;
                for (const Run& run : rs) {
                    const QFontMetrics& m = run.small ? fs : fn;
                    p.setFont(run.small ? small : normal);
                    const double shift = run.lowered ? 0.35 * m.height() : 0;
                    // drawText takes the baseline, so the ascent is added to the top edge held in
                    // y.
                    p.drawText(QPointF(x, y + shift + m.ascent()), run.text);
                    x += m.horizontalAdvance(run.text);
                }
            }
        }
        const double R = 2 * erz + ezh + (kRows - 1) * ezh;
        // The body starts 0.5 mm below the head, which puts its inner top line on the head's outer
        // bottom line.
        frames(T + K + 0.5, R);
        boundaries(T + K + 0.5, T + K + 0.5 + R);
        // The head loop switches fonts by run, so the normal font has to be set again before the
        // cells.
        p.setFont(normal);
        for (int j = 0; j < kRows; ++j) {
            const double y = (T + K + erz + ezh + j * ezh - 1) * px - fn.height() / 2.0;
            for (int c = 0; c < kColumns; ++c) {
                // Test number without decimals, column 5 with one, the rest with three.
                const QString s = number(body.at(c, j), c == 0 ? -1 : c == 5 ? 1 : 3);
                const double x = (left(c) + width(c) / 2) * px - fn.horizontalAdvance(s) / 2.0;
                p.drawText(QPointF(x, y + fn.ascent()), s);
            }
        }
        header(p);
    }
    void header(QPainter& p)
    {
        // Unlike in page(), W and H are pixels here; the margin m is 15 mm, about 56.7 pixels.
        const double px = kPxPerMm, W = kWidthPx, H = kHeightPx, m = 15 * px;
        auto at = [&](const QFont& f, const QFontMetrics& fm, const QString& s, double x, double y) {
            p.setFont(f);
            p.drawText(QPointF(x, y + fm.ascent()), s);
        };
        at(title, ft, QStringLiteral("Velmorit"), m, m);
        at(text, fx, QStringLiteral("Datensatz B3/12.5-13.0 m"), m, m + 9 * px);
        at(text, fx, QStringLiteral("Schluffiger Ton, Bohrung B3"), m, m + 9 * px + 1.5 * fx.height());
        const QString project = QStringLiteral("Projekt DEMO01");
        // Right-aligned to the margin, and lowered so that its line ends at the same height as the
        // taller title's.
        const double xp = W - fx.horizontalAdvance(project) - m, yp = m + ft.height() - fx.height();
        at(text, fx, project, xp, yp);
        // Ends 15 spaces' width before the project text.
        at(text, fx, QStringLiteral("Seite 1/1"), xp - fx.horizontalAdvance(QString(15, ' ') + "Seite 1/1"), yp);
        const QString developer = QStringLiteral("Programmentwicklung: Terravent Entwicklungsteam");
        const QString rights = QStringLiteral("Copyright © 2002 Terravent. Alle Rechte vorbehalten.");
        // Both lines share one left edge, chosen so that the wider one ends at the right margin.
        const double xr = W - std::max(ff.horizontalAdvance(developer), ff.horizontalAdvance(rights)) - m;
        const double yf = H - m, hf = ff.height();
        at(footer, ff, developer, xr, yf - hf);
        at(footer, ff, rights, xr, yf);
        at(footer, ff, QStringLiteral("05.03.2024"), W / 2 - ff.horizontalAdvance("05.03.2024") / 2.0, yf - hf);
        at(footer, ff, QStringLiteral("14:05"), W / 2 - ff.horizontalAdvance("14:05") / 2.0, yf);
        at(footer, ff, QStringLiteral("Bearbeiter: Dr. M. Keller"), m, yf - hf);
    }
};

void BM_Pages_Table_1000x11_WithHeader(benchmark::State& state)
{
    // Built outside the loop, so creating the image, the session and the cell texts is not timed.
    PagesBench b;
    for (auto _ : state)
        b.page();
    // Counts cells, 11,000 per pass, as the bare benchmark does, so the two rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_Pages_Table_1000x11_WithHeader)->Unit(benchmark::kMillisecond);

void BM_Pages_Bare_Table_1000x11_WithHeader(benchmark::State& state)
{
    BarePage b;
    // The image is not cleared between passes; each one draws over the same pixels.
    for (auto _ : state)
        b.page();
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_Pages_Bare_Table_1000x11_WithHeader)->Unit(benchmark::kMillisecond);

}  // namespace
