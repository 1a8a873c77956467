// The refresh of an editable grid of 1,000 rows and 10 columns (numbering, formats) beside
// filling the same table cells directly with Qt, in one run.
#include "grid/clsFLX.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/LocaleInfo.h"
#include "testing/ScriptedPrompter.h"

#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 1000;
constexpr int kCols = 10;

// A shown window with a grid of kRows data rows: an index column and nine value columns with
// the entry window's formats, holding number texts as typed (not yet formatted).
struct GridBench {
    velm::ScriptedPrompter boxes;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    velm::FlexGrid* grid = new velm::FlexGrid(window.get());
    velm::clsFLX flx{boxes};
    std::vector<QStringList> typed;      // per row
    std::vector<QStringList> formatted;  // what the refresh makes of them

    GridBench()
    {
        velm::LocaleInfo::setCurrent(velm::LocaleInfo(QStringLiteral("de"), QLatin1Char(',')));
        window->resize(900, 500);
        grid->setGeometry(0, 0, 900, 500);
        window->show();
        flx.setEFLX(grid);
        velm::VariantArray widths(kCols, velm::Variant::integer(18)), types(kCols, velm::Variant::integer(0)),
            formats(kCols, velm::Variant::string(QStringLiteral("#0.000")));
        types[0] = velm::Variant::integer(1);
        formats[0] = velm::Variant::missing();
        formats[1] = velm::Variant::string(QStringLiteral("#0.0"));
        flx.setELSB(velm::Variant::array(widths));
        flx.setELSTYP(velm::Variant::array(types));
        flx.setELFORMAT(velm::Variant::array(formats));
        grid->setRows(kRows + 1);
        for (int r = 0; r < kRows; ++r) {
            QStringList in, out;
            in << QString() << QString::number(r);
            out << QString::number(r) << QString::number(r) + QStringLiteral(",0");
            for (int c = 2; c < kCols; ++c) {
                in << QStringLiteral("%1,%2").arg(20 + c).arg(r % 1000, 4, 10, QLatin1Char('0'));
                out << QStringLiteral("%1,%2").arg(20 + c).arg((r % 1000 + 5) / 10, 3, 10, QLatin1Char('0'));
            }
            typed.push_back(in);
            formatted.push_back(out);
        }
    }

    void fill(const std::vector<QStringList>& texts)
    {
        QTableWidget* t = grid->table();
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                if (QTableWidgetItem* it = t->item(r + 1, c))
                    it->setText(texts[r][c]);
                else
                    t->setItem(r + 1, c, new QTableWidgetItem(texts[r][c]));
            }
    }
};

void BM_Grid_AKTUALISIEREN_1000x10(benchmark::State& state)
{
    GridBench b;
    for (auto _ : state) {
        state.PauseTiming();
        b.fill(b.typed);
        state.ResumeTiming();
        b.flx.AKTUALISIEREN();
    }
    if (b.grid->TextMatrix(kRows, 0) != QString::number(kRows - 1) || b.grid->TextMatrix(1, 2) != b.formatted[0][2])
        state.SkipWithError("the refresh did not number or format the grid");
}
BENCHMARK(BM_Grid_AKTUALISIEREN_1000x10)->Unit(benchmark::kMillisecond);

// Bare Qt: the same cells of the same shown table set to the finished texts.
void BM_Grid_Bare_FillTable_1000x10(benchmark::State& state)
{
    GridBench b;
    for (auto _ : state) {
        state.PauseTiming();
        b.fill(b.typed);
        state.ResumeTiming();
        b.fill(b.formatted);
    }
}
BENCHMARK(BM_Grid_Bare_FillTable_1000x10)->Unit(benchmark::kMillisecond);

}  // namespace
