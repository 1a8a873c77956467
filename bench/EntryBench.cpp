// The density calculation of a record with 1,000 tests and the save of a record with 100 tests,
// each beside bare prepared SQLite statements doing the same database work in one transaction,
// on a working copy on disk.
#include "testing/FixtureDb.h"
#include "entry/clsBERECHNEN.h"
#include "entry/mdiEINGABE.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/LocaleInfo.h"
#include "platform/grid/TextBoxControl.h"
#include "testing/ScriptedPrompter.h"
#include "session/Session.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kCalcTests = 1000;
constexpr int kSaveTests = 100;

// A working copy holding record 1 (active) with `tests` test rows, and a session on it.
struct EntryBenchDb {
    QTemporaryDir dir;
    velm::Session session;
    std::shared_ptr<velm::ScriptedPrompter> boxes = std::make_shared<velm::ScriptedPrompter>();

    explicit EntryBenchDb(int tests)
    {
        QString rows = QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'B-1', 1);");
        for (int i = 0; i < tests; ++i)
            rows += QStringLiteral("INSERT INTO E2 (ID, VNR, CKENN, MC, VC, M1, M2, T2) "
                                   "VALUES (1, %1, 'B%2', %3, 100, 135, 45, %4);")
                        .arg(i)
                        .arg(i % 20)
                        .arg(20 + (i % 7) * 0.125)
                        .arg(15 + (i % 100) * 0.1);
        const QString path = velm::test::createDatabase(dir.path() + QStringLiteral("/VELM.mdb"),
                                                        QStringLiteral("project"), rows);
        session.cnnX = std::make_shared<velm::Connection>(velm::Connection::connectionText(path));
        const QString presets = velm::test::createDatabase(dir.path() + QStringLiteral("/PELSAN.mdb"),
                                                           QStringLiteral("presets"));
        session.cnnX_V = std::make_shared<velm::Connection>(velm::Connection::connectionText(presets));
        session.setPrompter(boxes);
        session.DEZIMALPUNKT = QStringLiteral(",");
    }
};

// The cells of test i as the grid holds them (German number format).
QStringList testCells(int i)
{
    return {QString::number(i), QStringLiteral("B%1").arg(i % 20), QStringLiteral("20,125"), QStringLiteral("120,5"),
            QStringLiteral("20,0"), QStringLiteral("100,375"), QStringLiteral("100,555"), QStringLiteral("45,000"),
            QStringLiteral("135,%1").arg(i % 1000, 3, 10, QLatin1Char('0')), QStringLiteral("20,%1").arg(i % 10)};
}

void BM_Entry_BERECHNUNG_1000(benchmark::State& state)
{
    EntryBenchDb db(kCalcTests);
    for (auto _ : state) {
        state.PauseTiming();
        db.session.cnnX->execute(QStringLiteral("DELETE FROM [A2]"));
        state.ResumeTiming();
        velm::clsBERECHNEN calc(db.session);
        if (!calc.BERECHNUNG())
            state.SkipWithError("calculation stopped");
    }
    if (!db.boxes->boxes().empty())
        state.SkipWithError("a box was shown");
    state.SetItemsProcessed(state.iterations() * kCalcTests);
}
BENCHMARK(BM_Entry_BERECHNUNG_1000)->Unit(benchmark::kMillisecond);

// The same database work bare: read the record's 1,000 E2 rows, write 1,000 A2 rows.
void BM_Entry_Bare_Calculation_1000(benchmark::State& state)
{
    EntryBenchDb db(kCalcTests);
    sqlite3* h = db.session.cnnX->handle();
    sqlite3_stmt* sel = nullptr;
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(h, "SELECT [VNR],[MC],[VC],[M1],[M2],[T2] FROM [E2] WHERE [ID]=? ORDER BY [VNR]", -1, &sel, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO [A2] ([ID],[VNR],[MS],[MW],[VW],[VS],[RHS]) VALUES (?,?,?,?,?,?,?)", -1, &ins, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(h, "DELETE FROM [A2]", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(sel, 1, 1);
        while (sqlite3_step(sel) == SQLITE_ROW) {
            const double mc = float(sqlite3_column_double(sel, 1));
            const double vc = float(sqlite3_column_double(sel, 2));
            const double m1 = float(sqlite3_column_double(sel, 3));
            const double m2 = float(sqlite3_column_double(sel, 4));
            const float ms = float(m2 - mc);
            const float mw = float(m1 - m2);
            const float vw = float(mw / 0.9982);
            const float vs = float(vc - vw);
            sqlite3_bind_int(ins, 1, 1);
            sqlite3_bind_int(ins, 2, sqlite3_column_int(sel, 0));
            sqlite3_bind_double(ins, 3, ms);
            sqlite3_bind_double(ins, 4, mw);
            sqlite3_bind_double(ins, 5, vw);
            sqlite3_bind_double(ins, 6, vs);
            sqlite3_bind_double(ins, 7, float(ms / vs));
            if (sqlite3_step(ins) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(ins);
        }
        sqlite3_reset(sel);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(sel);
    sqlite3_finalize(ins);
    state.SetItemsProcessed(state.iterations() * kCalcTests);
}
BENCHMARK(BM_Entry_Bare_Calculation_1000)->Unit(benchmark::kMillisecond);

// The entry window's save of a record with 100 tests (E1 row and 100 E2 rows).
void BM_Entry_OK_100(benchmark::State& state)
{
    velm::LocaleInfo::setCurrent(velm::LocaleInfo(QStringLiteral("de"), QLatin1Char(',')));
    EntryBenchDb db(0);
    db.session.cnnX->execute(QStringLiteral("DELETE FROM [E1]"));
    velm::mdiEINGABE w(db.session);
    w.txtKEN->setText(QStringLiteral("B-100"));
    w.txtKOM->setText(QStringLiteral("Bohrung 7, 3,5 m"));
    velm::FlexGrid& g = *w.msgFLX[0];
    g.setRows(g.FixedRows() + kSaveTests);
    for (int i = 0; i < kSaveTests; ++i) {
        const QStringList cells = testCells(i);
        for (int c = 0; c < 10; ++c)
            g.setTextMatrix(g.FixedRows() + i, c, cells[c]);
    }
    for (auto _ : state) {
        state.PauseTiming();
        db.session.cnnX->execute(QStringLiteral("DELETE FROM [E1]"));
        db.session.cnnX->execute(QStringLiteral("DELETE FROM [E2]"));
        state.ResumeTiming();
        std::int32_t id = 1;
        if (!w.OK(id))
            state.SkipWithError("save failed");
    }
    if (!db.boxes->boxes().empty())
        state.SkipWithError("a box was shown");
    velm::LocaleInfo::setCurrent(velm::LocaleInfo());
    state.SetItemsProcessed(state.iterations() * kSaveTests);
}
BENCHMARK(BM_Entry_OK_100)->Unit(benchmark::kMillisecond);

// The same rows inserted bare, numbers already converted.
void BM_Entry_Bare_Save_100(benchmark::State& state)
{
    EntryBenchDb db(0);
    sqlite3* h = db.session.cnnX->handle();
    sqlite3_stmt* e1 = nullptr;
    sqlite3_stmt* e2 = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO [E1] ([ID],[KEN],[KOM],[AKT]) VALUES (?,?,?,1)", -1, &e1, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO [E2] ([ID],[VNR],[CKENN],[MC],[M3],[T1],[MW],[VC],[M2],[M1],[T2]) "
                          "VALUES (?,?,?,?,?,?,?,?,?,?,?)", -1, &e2, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(h, "DELETE FROM [E1]; DELETE FROM [E2]", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(e1, 1, 1);
        sqlite3_bind_text(e1, 2, "B-100", -1, SQLITE_STATIC);
        sqlite3_bind_text(e1, 3, "Bohrung 7, 3,5 m", -1, SQLITE_STATIC);
        sqlite3_step(e1);
        sqlite3_reset(e1);
        for (int i = 0; i < kSaveTests; ++i) {
            const QStringList cells = testCells(i);
            sqlite3_bind_int(e2, 1, 1);
            sqlite3_bind_int(e2, 2, i);
            const QByteArray ken = cells[1].toUtf8();
            sqlite3_bind_text(e2, 3, ken.constData(), int(ken.size()), SQLITE_TRANSIENT);
            for (int c = 2; c < 10; ++c)
                sqlite3_bind_double(e2, c + 2, double(float(QString(cells[c]).replace(',', '.').toDouble())));
            if (sqlite3_step(e2) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(e2);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(e1);
    sqlite3_finalize(e2);
    state.SetItemsProcessed(state.iterations() * kSaveTests);
}
BENCHMARK(BM_Entry_Bare_Save_100)->Unit(benchmark::kMillisecond);

}  // namespace
