// The logger import of a file of 10,000 cycles of 8 channels (one tab-separated line per
// cycle) into the grid, beside a bare program that reads and splits the same file and fills a
// QTableWidget with the same texts, in one run.
#include "grid/clsFLX.h"
#include "platform/core/LocaleInfo.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "session/Session.h"
#include "testing/FixtureDb.h"
#include "testing/ScriptedPrompter.h"

#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kCycles = 10000;
constexpr int kChannels = 8;

// The logger file, a presets database with its configuration, and a shown window with a grid
// whose columns carry the channels' keys.
struct ImportBench {
    QTemporaryDir dir;
    QString file;
    velm::Session session;
    std::shared_ptr<velm::ScriptedPrompter> boxes = std::make_shared<velm::ScriptedPrompter>();
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    velm::FlexGrid* grid = new velm::FlexGrid(window.get());
    std::unique_ptr<velm::clsFLX> flx;

    ImportBench()
    {
        velm::LocaleInfo::setCurrent(velm::LocaleInfo(QStringLiteral("de"), QLatin1Char(',')));
        file = dir.filePath(QStringLiteral("logger.txt"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < kCycles; ++i) {
            QByteArray line = "05.11.2003\t" + QByteArray::number(i);
            for (int c = 2; c < kChannels; ++c)
                line += "\t" + QByteArray::number(1000 + c) + "," + QByteArray::number(i % 1000);
            f.write(line + "\xb0" "C\r\n");  // the unit, two characters behind the last value
        }
        f.close();

        QString sql = QStringLiteral("INSERT INTO VELM_VE1 (IDK, AKVK, ZL, TZS) VALUES (1, 'Bench', %1, '<TAB>');").arg(kChannels);
        for (int c = 0; c < kChannels; ++c)
            sql += QStringLiteral("INSERT INTO VELM_VE2 (IDK, MNR, SPALTE, POSITION, FAKTOR) VALUES (1, %1, 'K%1', %1, 1);").arg(c);
        session.cnnX = std::make_shared<velm::Connection>(velm::Connection::connectionText(
            velm::test::createDatabase(dir.filePath(QStringLiteral("VELM.mdb")), QStringLiteral("project"))));
        session.cnnX_V = std::make_shared<velm::Connection>(velm::Connection::connectionText(
            velm::test::createDatabase(dir.filePath(QStringLiteral("PELSAN.mdb")), QStringLiteral("presets"), sql)));
        session.setPrompter(boxes);

        window->resize(900, 500);
        grid->setGeometry(0, 0, 900, 500);
        window->show();
        flx = std::make_unique<velm::clsFLX>(session);
        flx->setEFLX(grid);
        velm::VariantArray widths(kChannels, velm::Variant::integer(18)), keys;
        for (int c = 0; c < kChannels; ++c)
            keys.push_back(velm::Variant::string(QStringLiteral("K%1").arg(c)));
        flx->setELSB(velm::Variant::array(widths));
        flx->setELSELEK(velm::Variant::array(keys));
    }
};

void BM_Grid_IMPORTIEREN_10000x8(benchmark::State& state)
{
    ImportBench b;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        b.grid->setRows(1);
        b.grid->setRows(2);
        state.ResumeTiming();
        ok = b.flx->IMPORTIEREN(QStringLiteral("Bench"), b.file) && ok;
    }
    if (!ok || b.grid->Rows() != kCycles + 1 || b.grid->TextMatrix(kCycles, kChannels - 1) != QStringLiteral("1007,999"))
        state.SkipWithError("the import did not read the file into the grid");
}
BENCHMARK(BM_Grid_IMPORTIEREN_10000x8)->Unit(benchmark::kMillisecond);

// Reads the lines, splits them at the tabs, drops the two unit characters and fills the table.
void BM_Grid_Bare_ImportTable_10000x8(benchmark::State& state)
{
    ImportBench b;
    QTableWidget table(b.window.get());
    table.setColumnCount(kChannels);
    table.show();
    for (auto _ : state) {
        state.PauseTiming();
        table.setRowCount(0);
        state.ResumeTiming();
        QFile f(b.file);
        f.open(QIODevice::ReadOnly);
        table.setRowCount(kCycles + 1);
        int row = 1;
        while (!f.atEnd()) {
            QString line = QString::fromLatin1(f.readLine());
            while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            line.chop(2);
            const QStringList values = line.split(QLatin1Char('\t'));
            for (int c = 0; c < kChannels && c < values.size(); ++c)
                table.setItem(row, c, new QTableWidgetItem(values[c]));
            ++row;
        }
    }
    if (table.item(kCycles, kChannels - 1)->text() != QStringLiteral("1007,999"))
        state.SkipWithError("the bare import did not fill the table");
}
BENCHMARK(BM_Grid_Bare_ImportTable_10000x8)->Unit(benchmark::kMillisecond);

}  // namespace
