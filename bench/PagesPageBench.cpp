// Result page 1 of a record with 1,000 tests on a working copy on disk, in an MDI area of the
// main window's size: its load (the reads through clsDATEN, header and footer, the table with
// the rows that fit, the statistics box), the redraw after a scroll, and one print to PDF; each
// beside a bare program in the same run that reads the same values with two prepared SELECTs
// and draws the same texts and lines with QPainter (on images of the same sizes, or with
// QPdfWriter on A4 landscape). Last, the print panel of the main window printing two open
// pages through its print dialog, beside the same two pages drawn with bare QPdfWriter.
#include "pages/ResultPage.h"
#include "pages/clsTABELLE.h"
#include "pages/mdiSEITE1.h"
#include "platform/core/LocaleInfo.h"
#include "platform/db/Connection.h"
#include "platform/draw/Printer.h"
#include "session/Session.h"
#include "shell/frmMAIN.h"
#include "testing/FixtureDb.h"
#include "testing/ScriptedPrompter.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QRadioButton>
#include <QTimer>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kTests = 1000;
constexpr int kRecord = 1;

// A working copy with record 1 active, its 1,000 tests and results, its flag False and the
// default frame of figure 12; a session on it and the main window's stand-in.
struct PageBenchDb {
    QTemporaryDir dir;
    velm::Session session;
    QMainWindow host;
    QMdiArea* area = new QMdiArea;

    PageBenchDb()
    {
        velm::LocaleInfo::setCurrent(velm::LocaleInfo("de", ','));
        QString rows = QStringLiteral("BEGIN; INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (1, 'B3/12.5-13.0 m', "
                                      "'Schluffiger Ton', 1); INSERT INTO A1 VALUES (1, 0);"
                                      "INSERT INTO G0 (ID, IDOBJEKT, OX, OY, RL, RR, RO, RU, XMIN, XMAX, YMIN, YMAX, "
                                      "MX, MY, MYMX) VALUES (1, 12, 1, -1, 0, 0, 0, 0, 0, 240, 0, 130, 1, 1, 1);");
        for (int v = 0; v < kTests; ++v) {
            const double k = std::sin(0.7 * v), mc = 31.2 + 0.01 * v, ms = 24.8 + 0.6 * k, rhs = 2.651 + 0.012 * k;
            const double vs = ms / rhs, vw = 49.962 - vs, mw = vw * 0.998;
            rows += QStringLiteral(
                        "INSERT INTO E2 (ID, VNR, MC, VC, M2, M1, T2) VALUES (1, %1, %2, 49.962, %3, %4, 20.5);")
                        .arg(v)
                        .arg(mc)
                        .arg(mc + ms)
                        .arg(mc + ms + mw);
            rows += QStringLiteral("INSERT INTO A2 (ID, VNR, MS, MW, VW, VS, RHS) VALUES (1, %1, %2, %3, %4, %5, %6);")
                        .arg(v)
                        .arg(ms)
                        .arg(mw)
                        .arg(vw)
                        .arg(vs)
                        .arg(rhs);
        }
        rows += QStringLiteral("COMMIT;");
        const QString path =
            velm::test::createDatabase(dir.path() + QStringLiteral("/VELM.mdb"), QStringLiteral("project"), rows);
        session.setPrompter(std::make_shared<velm::ScriptedPrompter>());
        session.cnnX = std::make_shared<velm::Connection>(velm::Connection::connectionText(path));
        session.PROJEKT = QStringLiteral("DEMO01");
        session.BEARBEITER = QStringLiteral("Dr. M. Keller");
        host.menuBar()->addMenu(QStringLiteral("&Datei"));
        host.setCentralWidget(area);
        host.resize(1200, 860);
        host.show();
    }

    // A new page in the MDI area, not loaded yet.
    velm::mdiSEITE1& newPage()
    {
        auto* page = new velm::mdiSEITE1(session);
        area->addSubWindow(page)->setAttribute(Qt::WA_DeleteOnClose);
        return *page;
    }
    velm::mdiSEITE1& load()
    {
        velm::mdiSEITE1& page = newPage();
        page.Form_Load();
        return page;
    }
    static void unload(velm::mdiSEITE1& page) { delete page.parentWidget(); }
};

// ---- The bare program ------------------------------------------------------------------------

// The record's values as two prepared SELECTs give them: 11 columns per test, none for Null.
struct BareValues {
    std::vector<std::array<std::optional<double>, 11>> rows;
    QString ken, kom;

    void read(sqlite3* h)
    {
        rows.assign(kTests, {});
        sqlite3_stmt* e2 = nullptr;
        sqlite3_stmt* a2 = nullptr;
        sqlite3_prepare_v2(h, "SELECT VNR, MC, VC, M2, M1, T2 FROM E2 WHERE ID=? ORDER BY VNR", -1, &e2, nullptr);
        sqlite3_prepare_v2(h, "SELECT VNR, MS, MW, VW, VS, RHS FROM A2 WHERE ID=? ORDER BY VNR", -1, &a2, nullptr);
        int column = 0;
        for (sqlite3_stmt* s : {e2, a2}) {
            sqlite3_bind_int(s, 1, kRecord);
            while (sqlite3_step(s) == SQLITE_ROW) {
                const int v = sqlite3_column_int(s, 0);
                if (v < 0 || v >= kTests)
                    continue;
                for (int c = column == 0 ? 0 : 1; c < 6; ++c)
                    if (sqlite3_column_type(s, c) != SQLITE_NULL)
                        rows[std::size_t(v)][std::size_t(column + c)] = sqlite3_column_double(s, c);
            }
            sqlite3_finalize(s);
            column = 5;
        }
        ken = QStringLiteral("B3/12.5-13.0 m");
        kom = QStringLiteral("Schluffiger Ton");
    }
    std::pair<double, double> statistics() const
    {
        double sum = 0, n = 0;
        for (const auto& r : rows)
            if (r[10]) {
                sum += *r[10];
                ++n;
            }
        const double mean = sum / n;
        double q = 0;
        for (const auto& r : rows)
            if (r[10])
                q += (*r[10] - mean) * (*r[10] - mean);
        return {mean, std::sqrt(q / (n - 1))};
    }
};

QString decimal(double v, int decimals) { return QString::number(v, 'f', decimals).replace('.', ','); }

// The page drawn in millimetres on any device: header and footer (page frame w x h mm), the
// table's head and `count` rows from `first` at (x0, y0), and the statistics box below it.
struct BareDrawer {
    const BareValues& values;
    double pxPerMm;
    QFont normal = font(8), small = font(7), title = font(16, true), text = font(10), footer = font(7),
          box = font(10);

    static QFont font(double points, bool bold = false)
    {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }
    // A text with its top-left corner at (x, y) mm, or centred on x.
    void put(QPainter& p, const QFont& f, const QString& s, double x, double y, bool centred = false)
    {
        p.setFont(f);
        const QFontMetricsF m(f, p.device());
        const double left = x * pxPerMm - (centred ? m.horizontalAdvance(s) / 2 : 0);
        p.drawText(QPointF(left, y * pxPerMm + m.ascent()), s);
    }
    void line(QPainter& p, double x1, double y1, double x2, double y2)
    {
        p.drawLine(QPointF(x1 * pxPerMm, y1 * pxPerMm), QPointF(x2 * pxPerMm, y2 * pxPerMm));
    }
    void header(QPainter& p, double w, double h, double top, double bottom)
    {
        put(p, title, QStringLiteral("Velmorit"), 15, top);
        put(p, text, QStringLiteral("Datensatz ") + values.ken, 15, top + 9);
        put(p, text, values.kom, 15, top + 14);
        put(p, text, QStringLiteral("Seite 1/1"), w - 70, top + 2);
        put(p, text, QStringLiteral("Projekt DEMO01"), w - 40, top + 2);
        put(p, footer, QStringLiteral("Bearbeiter: Dr. M. Keller"), 15, h - bottom - 6);
        put(p, footer, QStringLiteral("05.03.2024"), w / 2, h - bottom - 6, true);
        put(p, footer, QStringLiteral("14:05"), w / 2, h - bottom - 3, true);
        put(p, footer, QStringLiteral("Programmentwicklung: Terravent Entwicklungsteam"), w - 70, h - bottom - 6);
        put(p, footer, QStringLiteral("Copyright © 2002 Terravent. Alle Rechte vorbehalten."), w - 70, h - bottom - 3);
    }
    // Returns the table's height.
    double table(QPainter& p, double x0, double y0, int first, int count)
    {
        static const char* const captions[11][3] = {
            {"Versuch", "", "Nr."}, {"m", "c", "[g]"},  {"V", "c", "[cm³]"}, {"m", "2", "[g]"},
            {"m", "1", "[g]"},      {"T", "2", "[°C]"}, {"m", "s", "[g]"},   {"m", "w", "[g]"},
            {"V", "w", "[cm³]"},    {"V", "s", "[cm³]"}, {"ρ", "s", "[g/cm³]"}};
        const double row = QFontMetricsF(normal, p.device()).height() / pxPerMm;
        const double left = x0 + 2.5, top = y0 + 4, width = 184, head = 2 + 2 * row, body = 2 + count * row;
        for (double t : {top, top + head + 0.5}) {
            const double hh = t == top ? head : body;
            p.drawRect(QRectF(left * pxPerMm, t * pxPerMm, width * pxPerMm, hh * pxPerMm));
            p.drawRect(QRectF((left - 0.5) * pxPerMm, (t - 0.5) * pxPerMm, (width + 1) * pxPerMm, (hh + 1) * pxPerMm));
        }
        double x = left;
        for (int c = 0; c < 11; ++c) {
            const double w = c == 0 ? 14 : 17, mid = x + w / 2;
            put(p, normal, QString::fromUtf8(captions[c][0]), mid - 1, top + 1);
            put(p, small, QString::fromUtf8(captions[c][1]), mid + 1, top + 2);
            put(p, normal, QString::fromUtf8(captions[c][2]), mid, top + 1 + row, true);
            for (int r = 0; r < count; ++r) {
                const auto& cell = values.rows[std::size_t(first + r)][std::size_t(c)];
                if (cell)
                    put(p, normal, c == 0 ? QString::number(int(*cell)) : decimal(*cell, c == 5 ? 1 : 3), mid,
                        top + head + 1.5 + r * row, true);
            }
            x += w;
            if (c < 10) {
                line(p, x, top, x, top + head + body + 0.5);
                if (c == 0 || c == 5 || c == 9)
                    line(p, x + 0.5, top, x + 0.5, top + head + body + 0.5);
            }
        }
        return head + body;
    }
    void statisticsBox(QPainter& p, double x0, double y0, double H)
    {
        const auto [mean, sd] = values.statistics();
        p.setPen(QColor(0, 0, 128));
        put(p, box, QStringLiteral("Statistische Auswertung:  ρ"), x0 + 54, y0 + H + 14);
        put(p, box, QStringLiteral("= ") + decimal(mean, 3) + QStringLiteral(" ± ") + decimal(sd, 3)
                        + QStringLiteral(" [g/cm³]"), x0 + 100, y0 + H + 14);
        p.drawRect(QRectF((x0 + 51) * pxPerMm, (y0 + H + 11) * pxPerMm, 86.5 * pxPerMm, 10 * pxPerMm));
        p.setPen(Qt::black);
    }
};

// The bare page on screen: the window's picture and the picture box's, drawn as the page does.
struct BareScreenPage {
    BareValues values;
    QImage window;
    QImage picture{907, 491, QImage::Format_RGB32};
    BareDrawer drawer{values, 96 / 25.4};
    int shown = 0;

    explicit BareScreenPage(QSize windowSize) : window(windowSize, QImage::Format_RGB32) {}

    void load(sqlite3* h)
    {
        values.read(h);
        window.fill(Qt::white);
        {
            QPainter p(&window);
            drawer.header(p, window.width() / drawer.pxPerMm, window.height() / drawer.pxPerMm, 7.5, 7.5);
        }
        redraw(0);
    }
    void redraw(int first)
    {
        picture.fill(Qt::white);
        QPainter p(&picture);
        const double row = QFontMetricsF(drawer.normal, &picture).height() / drawer.pxPerMm;
        shown = int((130 - 20 - 4 - 2 - 2 * row) / row);
        const double H = drawer.table(p, 0, 0, first, shown);
        drawer.statisticsBox(p, 0, 0, H);
    }
};

// ---- Load ----------------------------------------------------------------------------------

void BM_Pages_Page1_Load_1000(benchmark::State& state)
{
    PageBenchDb db;
    for (auto _ : state) {
        state.PauseTiming();
        velm::mdiSEITE1& page = db.newPage();
        state.ResumeTiming();
        page.Form_Load();
        benchmark::DoNotOptimize(page.statistics());
        state.PauseTiming();
        PageBenchDb::unload(page);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTests);
}
BENCHMARK(BM_Pages_Page1_Load_1000)->Unit(benchmark::kMillisecond);

void BM_Pages_Bare_Page1_Load_1000(benchmark::State& state)
{
    PageBenchDb db;
    for (auto _ : state) {
        BareScreenPage page(db.area->viewport()->size());
        page.load(db.session.cnnX->handle());
        benchmark::DoNotOptimize(page.picture.bits());
    }
    state.SetItemsProcessed(state.iterations() * kTests);
}
BENCHMARK(BM_Pages_Bare_Page1_Load_1000)->Unit(benchmark::kMillisecond);

// ---- Redraw after a scroll -------------------------------------------------------------------

void BM_Pages_Page1_Scroll_1000(benchmark::State& state)
{
    PageBenchDb db;
    velm::mdiSEITE1& page = db.load();
    int value = 0;
    for (auto _ : state) {
        value = value == 3000 ? 6000 : 3000;
        page.bar()->setValue(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Pages_Page1_Scroll_1000)->Unit(benchmark::kMillisecond);

void BM_Pages_Bare_Page1_Scroll_1000(benchmark::State& state)
{
    PageBenchDb db;
    BareScreenPage page(db.area->viewport()->size());
    page.load(db.session.cnnX->handle());
    int value = 0;
    for (auto _ : state) {
        value = value == 3000 ? 6000 : 3000;
        page.redraw(int(std::lround(value / 10000.0 * (kTests - page.shown))));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Pages_Bare_Page1_Scroll_1000)->Unit(benchmark::kMillisecond);

// ---- One page to PDF -------------------------------------------------------------------------

void BM_Pages_Page1_Print(benchmark::State& state)
{
    PageBenchDb db;
    velm::mdiSEITE1& page = db.load();
    db.session.printer = velm::Printer::pdf(db.dir.filePath(QStringLiteral("seite1.pdf")));
    for (auto _ : state)
        page.DRUCKEN();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Pages_Page1_Print)->Unit(benchmark::kMillisecond);

// The bare page on paper: a PDF file of A4 landscape at 600 dpi with the rows the screen shows.
void barePdfPage(const QString& path, const BareScreenPage& screen)
{
    QPdfWriter pdf(path);
    pdf.setResolution(600);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(), QPageLayout::Millimeter));
    QPainter p(&pdf);
    BareDrawer drawer{screen.values, 600 / 25.4};
    drawer.header(p, 297, 210, 15, 15);
    const double H = drawer.table(p, 14, 35, 0, screen.shown);
    drawer.statisticsBox(p, 14, 35, H);
}

void BM_Pages_Bare_Page1_Print(benchmark::State& state)
{
    PageBenchDb db;
    BareScreenPage screen(db.area->viewport()->size());
    screen.load(db.session.cnnX->handle());
    const QString path = db.dir.filePath(QStringLiteral("bare.pdf"));
    for (auto _ : state)
        barePdfPage(path, screen);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Pages_Bare_Page1_Print)->Unit(benchmark::kMillisecond);

// ---- The print panel: two pages, one PDF each ----------------------------------------------

// Accepts every print dialog with all pages as soon as it shows, as a user does who chooses
// "All" and presses OK at once.
struct AcceptPrintDialogs : QObject {
    AcceptPrintDialogs() { qApp->installEventFilter(this); }
    ~AcceptPrintDialogs() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* d = qobject_cast<QPrintDialog*>(o))
                QTimer::singleShot(0, d, [d] {
                    if (auto* all = d->findChild<QRadioButton*>(QStringLiteral("printAll")))
                        all->setChecked(true);
                    d->accept();
                });
        return false;
    }
};

// The main window on the page benchmark's working copy with a second active record of the
// same 1,000 tests: Calculate First opens page 1 of record 1, then Calculate Multiple opens
// the multiple page of both.
struct TwoPagesDb {
    PageBenchDb db;
    std::shared_ptr<velm::ScriptedPrompter> boxes = std::make_shared<velm::ScriptedPrompter>();
    std::unique_ptr<velm::frmMAIN> main = std::make_unique<velm::frmMAIN>();

    TwoPagesDb()
    {
        velm::Session& s = main->session();
        s.cnnX = db.session.cnnX;
        s.setPrompter(boxes);
        s.SPRACHE = 3;
        s.DEZIMALPUNKT = QStringLiteral(",");
        s.PROJEKT = db.session.PROJEKT;
        s.BEARBEITER = db.session.BEARBEITER;
        main->resize(1200, 860);
        main->show();
        emit main->mnuAUSWERTEN->aboutToShow();
        main->mnuNEUBERECHNEN->trigger();
        velm::Connection& c = *s.cnnX;
        c.execute(QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (2, 'B4/2.0 m', 'Sand', 1)"));
        c.execute(QStringLiteral("INSERT INTO E2 SELECT 2, VNR, CKENN, MC, M3, T1, MW, VC, M2, M1, T2 FROM E2 WHERE ID=1"));
        c.execute(QStringLiteral("INSERT INTO A2 SELECT 2, VNR, MS, MW, VW, VS, RHS FROM A2 WHERE ID=1"));
        c.execute(QStringLiteral("INSERT INTO A1 VALUES (2, 0)"));
        boxes->type(QStringLiteral("Bohrungen B3 und B4"));
        emit main->mnuAUSWERTEN->aboutToShow();
        main->mnuMBERECHNEN->trigger();
        s.printer = velm::Printer::pdf(db.dir.filePath(QStringLiteral("seiten.pdf")));
    }
    int pages() const { return int(velm::ResultPage::pagesIn(main->mdiArea()->subWindowList()).size()); }
};

void BM_Pages_Panel11_PrintTwoPages(benchmark::State& state)
{
    TwoPagesDb two;
    if (two.pages() != 2) {
        state.SkipWithError("the two pages did not open");
        return;
    }
    AcceptPrintDialogs accept;
    for (auto _ : state)
        two.main->stbMAIN_PanelClick(11);
    if (!QFileInfo::exists(two.db.dir.filePath(QStringLiteral("seiten-2.pdf"))))
        state.SkipWithError("the second page was not printed");
    if (two.boxes->boxes().size() != 1)
        state.SkipWithError("a box was shown");
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_Pages_Panel11_PrintTwoPages)->Unit(benchmark::kMillisecond);

// The same two pages with bare QPdfWriter, one file each: the table rows the pages show (the
// multiple page drawn in page 1's layout, without its record column).
void BM_Pages_Bare_PrintTwoPages(benchmark::State& state)
{
    TwoPagesDb two;
    BareScreenPage screen(two.main->mdiArea()->viewport()->size());
    screen.load(two.db.session.cnnX->handle());
    for (auto _ : state) {
        for (const char* name : {"bare.pdf", "bare-2.pdf"})
            barePdfPage(two.db.dir.filePath(QLatin1String(name)), screen);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_Pages_Bare_PrintTwoPages)->Unit(benchmark::kMillisecond);

}  // namespace
