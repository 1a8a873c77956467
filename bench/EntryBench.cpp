// The density calculation and recalculation of a record with 1,000 and 10,000 tests, the save
// of a record with 100 and 1,000 tests (new, and over a stored record with more rows) from the
// shown entry window, and opening a record of 100 tests into the shown entry window, each beside
// a bare program doing the same database and window work (prepared SQLite statements in one
// transaction, a shown QTableWidget), on a working copy on disk.
#include "testing/FixtureDb.h"
#include "entry/clsBERECHNEN.h"
#include "entry/mdiEINGABE.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/LocaleInfo.h"
#include "platform/grid/TextBoxControl.h"
#include "testing/ScriptedPrompter.h"
#include "session/Session.h"
#include "DirectNumber.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kOpenTests = 100;

// The E2 rows of record 1 with test numbers 0..n-1 and the inputs of a calculation.
QString testRowsSql(int tests)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO E2 (ID, VNR, CKENN, MC, VC, M1, M2, T2) "
                          "SELECT 1, i, 'B' || (i % 20), 20 + (i % 7) * 0.125, 100, 135, 45, 15 + (i % 100) * 0.1 FROM n")
        .arg(tests - 1);
}

// A working copy holding record 1 (active) with `tests` test rows, and a session on it.
struct EntryBenchDb {
    QTemporaryDir dir;
    velm::Session session;
    std::shared_ptr<velm::ScriptedPrompter> boxes = std::make_shared<velm::ScriptedPrompter>();

    explicit EntryBenchDb(int tests)
    {
        QString rows = QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'B-1', 1);");
        if (tests > 0)
            rows += testRowsSql(tests) + QLatin1Char(';');
        const QString path = velm::test::createDatabase(dir.path() + QStringLiteral("/VELM.mdb"),
                                                        QStringLiteral("project"), rows);
        session.cnnX = std::make_shared<velm::Connection>(velm::Connection::connectionText(path));
        const QString presets = velm::test::createDatabase(dir.path() + QStringLiteral("/PELSAN.mdb"),
                                                           QStringLiteral("presets"));
        session.cnnX_V = std::make_shared<velm::Connection>(velm::Connection::connectionText(presets));
        session.setPrompter(boxes);
        session.DEZIMALPUNKT = QStringLiteral(",");
    }
    sqlite3* handle() const { return session.cnnX->handle(); }
};

// The cells of test i as the grid holds them (German number format).
QStringList testCells(int i)
{
    return {QString::number(i), QStringLiteral("B%1").arg(i % 20), QStringLiteral("20,125"), QStringLiteral("120,5"),
            QStringLiteral("20,0"), QStringLiteral("100,375"), QStringLiteral("100,555"), QStringLiteral("45,000"),
            QStringLiteral("135,%1").arg(i % 1000, 3, 10, QLatin1Char('0')), QStringLiteral("20,%1").arg(i % 10)};
}

// ---- Calculation and recalculation -----------------------------------------------------------

// The first calculation (A2 emptied before each pass, not timed) or a recalculation over the
// stored results of inputs changed since (changed before each pass, not timed).
void runCalculation(benchmark::State& state, bool again)
{
    const int tests = int(state.range(0));
    EntryBenchDb db(tests);
    if (again && !velm::clsBERECHNEN(db.session).BERECHNUNG()) {
        state.SkipWithError("calculation stopped");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (again)
            db.session.cnnX->execute(QStringLiteral("UPDATE [E2] SET [M1]=[M1]+0.001"));
        else
            db.session.cnnX->execute(QStringLiteral("DELETE FROM [A2]"));
        state.ResumeTiming();
        velm::clsBERECHNEN calc(db.session);
        if (!calc.BERECHNUNG())
            state.SkipWithError("calculation stopped");
    }
    if (!db.boxes->boxes().empty())
        state.SkipWithError("a box was shown");
    state.SetItemsProcessed(state.iterations() * tests);
}

void BM_Entry_BERECHNUNG(benchmark::State& state) { runCalculation(state, false); }
BENCHMARK(BM_Entry_BERECHNUNG)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
void BM_Entry_Recalculation(benchmark::State& state) { runCalculation(state, true); }
BENCHMARK(BM_Entry_Recalculation)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same database work bare: read the record's E2 rows, compute, write the A2 rows (insert
// on a first calculation, update by ID and VNR on a recalculation).
void runBareCalculation(benchmark::State& state, bool again)
{
    const int tests = int(state.range(0));
    EntryBenchDb db(tests);
    sqlite3* h = db.handle();
    sqlite3_stmt* sel = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(h, "SELECT [VNR],[MC],[VC],[M1],[M2],[T2] FROM [E2] WHERE [ID]=? ORDER BY [VNR]", -1, &sel, nullptr);
    sqlite3_prepare_v2(h,
                       again ? "UPDATE [A2] SET [MS]=?3,[MW]=?4,[VW]=?5,[VS]=?6,[RHS]=?7 WHERE [ID]=?1 AND [VNR]=?2"
                             : "INSERT INTO [A2] ([ID],[VNR],[MS],[MW],[VW],[VS],[RHS]) VALUES (?,?,?,?,?,?,?)",
                       -1, &write, nullptr);
    if (again)
        sqlite3_exec(h, "INSERT INTO [A2] ([ID],[VNR]) SELECT [ID],[VNR] FROM [E2]", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        if (again)
            sqlite3_exec(h, "UPDATE [E2] SET [M1]=[M1]+0.001", nullptr, nullptr, nullptr);
        else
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
            sqlite3_bind_int(write, 1, 1);
            sqlite3_bind_int(write, 2, sqlite3_column_int(sel, 0));
            sqlite3_bind_double(write, 3, ms);
            sqlite3_bind_double(write, 4, mw);
            sqlite3_bind_double(write, 5, vw);
            sqlite3_bind_double(write, 6, vs);
            sqlite3_bind_double(write, 7, float(ms / vs));
            if (sqlite3_step(write) != SQLITE_DONE)
                state.SkipWithError("write failed");
            sqlite3_reset(write);
        }
        sqlite3_reset(sel);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(sel);
    sqlite3_finalize(write);
    state.SetItemsProcessed(state.iterations() * tests);
}

void BM_Entry_Bare_Calculation(benchmark::State& state) { runBareCalculation(state, false); }
BENCHMARK(BM_Entry_Bare_Calculation)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
void BM_Entry_Bare_Recalculation(benchmark::State& state) { runBareCalculation(state, true); }
BENCHMARK(BM_Entry_Bare_Recalculation)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- The entry window's save -------------------------------------------------------------------

// Before a save (not timed): no record, or record 1 stored with half as many tests again.
void prepareSave(sqlite3* h, int tests, bool stored)
{
    sqlite3_exec(h, "DELETE FROM [E1]; DELETE FROM [E2]", nullptr, nullptr, nullptr);
    if (!stored)
        return;
    const QByteArray sql = (QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'B-100', 1);")
                            + testRowsSql(tests + tests / 2))
                               .toUtf8();
    sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
}

// The entry window, shown, holding a record of `tests` tests typed into its grid.
struct ShownEntry {
    velm::mdiEINGABE w;
    ShownEntry(velm::Session& s, int tests) : w(s)
    {
        w.txtKEN->setText(QStringLiteral("B-100"));
        w.txtKOM->setText(QStringLiteral("Bohrung 7, 3,5 m"));
        velm::FlexGrid& g = *w.msgFLX[0];
        g.setRows(g.FixedRows() + tests);
        for (int i = 0; i < tests; ++i) {
            const QStringList cells = testCells(i);
            for (int c = 0; c < 10; ++c)
                g.setTextMatrix(g.FixedRows() + i, c, cells[c]);
        }
        w.resize(900, 600);
        w.show();
        shown = QTest::qWaitForWindowExposed(&w);
    }
    bool shown = false;
};

// mdiEINGABE.OK: the E1 row and the ten grid columns as E2 rows, column by column through
// clsDATEN, in one transaction; over a stored record, the rows beyond the new tests deleted.
void runOK(benchmark::State& state, bool stored)
{
    const int tests = int(state.range(0));
    velm::LocaleInfo::setCurrent(velm::LocaleInfo(QStringLiteral("de"), QLatin1Char(',')));
    EntryBenchDb db(0);
    ShownEntry e(db.session, tests);
    if (!e.shown)
        state.SkipWithError("the entry window was not shown");
    for (auto _ : state) {
        state.PauseTiming();
        prepareSave(db.handle(), tests, stored);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        std::int32_t id = 1;
        if (!e.w.OK(id))
            state.SkipWithError("save failed");
    }
    if (!db.boxes->boxes().empty())
        state.SkipWithError("a box was shown");
    if (db.session.cnnX->scalar(QStringLiteral("SELECT COUNT(*) FROM [E2]")).toLong() != tests)
        state.SkipWithError("the record does not hold the tests saved");
    velm::LocaleInfo::setCurrent(velm::LocaleInfo());
    state.SetItemsProcessed(state.iterations() * tests);
}

void BM_Entry_OK(benchmark::State& state) { runOK(state, false); }
BENCHMARK(BM_Entry_OK)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
void BM_Entry_ReSave(benchmark::State& state) { runOK(state, true); }
BENCHMARK(BM_Entry_ReSave)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A bare program's entry window: two line edits and a table, shown.
struct BareEntry {
    QWidget window;
    QLineEdit* ken = new QLineEdit;
    QLineEdit* kom = new QLineEdit;
    QTableWidget* table = new QTableWidget;
    bool shown = false;

    explicit BareEntry(int tests)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(ken);
        layout->addWidget(kom);
        layout->addWidget(table);
        table->setColumnCount(10);
        table->setRowCount(tests);
        for (int i = 0; i < tests; ++i) {
            const QStringList cells = testCells(i);
            for (int c = 0; c < 10; ++c)
                table->setItem(i, c, new QTableWidgetItem(cells[c]));
        }
        ken->setText(QStringLiteral("B-100"));
        kom->setText(QStringLiteral("Bohrung 7, 3,5 m"));
        window.resize(900, 600);
        window.show();
        shown = QTest::qWaitForWindowExposed(&window);
    }
};

// The same rows saved bare from the same cells: the E1 row written, the record's E2 rows
// deleted and inserted whole (numbers converted directly), in one transaction.
void runBareSave(benchmark::State& state, bool stored)
{
    const int tests = int(state.range(0));
    EntryBenchDb db(0);
    BareEntry e(tests);
    if (!e.shown)
        state.SkipWithError("the bare window was not shown");
    sqlite3* h = db.handle();
    sqlite3_stmt* e1 = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* e2 = nullptr;
    sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO [E1] ([ID],[KEN],[KOM],[AKT]) VALUES (?,?,?,1)", -1, &e1, nullptr);
    sqlite3_prepare_v2(h, "DELETE FROM [E2] WHERE [ID]=?", -1, &del, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO [E2] ([ID],[VNR],[CKENN],[MC],[M3],[T1],[MW],[VC],[M2],[M1],[T2]) "
                          "VALUES (?,?,?,?,?,?,?,?,?,?,?)", -1, &e2, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        prepareSave(h, tests, stored);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const QByteArray ken = e.ken->text().toUtf8();
        const QByteArray kom = e.kom->text().toUtf8();
        sqlite3_bind_int(e1, 1, 1);
        sqlite3_bind_text(e1, 2, ken.constData(), int(ken.size()), SQLITE_STATIC);
        sqlite3_bind_text(e1, 3, kom.constData(), int(kom.size()), SQLITE_STATIC);
        sqlite3_step(e1);
        sqlite3_reset(e1);
        sqlite3_bind_int(del, 1, 1);
        sqlite3_step(del);
        sqlite3_reset(del);
        for (int i = 0; i < tests; ++i) {
            sqlite3_bind_int(e2, 1, 1);
            sqlite3_bind_int(e2, 2, int(velm::bench::directNumber(e.table->item(i, 0)->text())));
            const QByteArray cken = e.table->item(i, 1)->text().toUtf8();
            sqlite3_bind_text(e2, 3, cken.constData(), int(cken.size()), SQLITE_TRANSIENT);
            for (int c = 2; c < 10; ++c)
                sqlite3_bind_double(e2, c + 2, double(float(velm::bench::directNumber(e.table->item(i, c)->text()))));
            if (sqlite3_step(e2) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(e2);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(e1);
    sqlite3_finalize(del);
    sqlite3_finalize(e2);
    state.SetItemsProcessed(state.iterations() * tests);
}

void BM_Entry_Bare_Save(benchmark::State& state) { runBareSave(state, false); }
BENCHMARK(BM_Entry_Bare_Save)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
void BM_Entry_Bare_ReSave(benchmark::State& state) { runBareSave(state, true); }
BENCHMARK(BM_Entry_Bare_ReSave)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// ---- Opening a record into the shown entry window -------------------------------------------------

// mdiEINGABE.OEFFNEN of record 1 with 100 tests: identifier and comment, the ten columns read
// into the grid, the grid formatted; the record's values change before each pass (not timed),
// so every cell is rewritten; each pass ends with the window painted.
void BM_Entry_Open_100(benchmark::State& state)
{
    velm::LocaleInfo::setCurrent(velm::LocaleInfo(QStringLiteral("de"), QLatin1Char(',')));
    EntryBenchDb db(kOpenTests);
    ShownEntry e(db.session, 0);
    if (!e.shown)
        state.SkipWithError("the entry window was not shown");
    for (auto _ : state) {
        state.PauseTiming();
        db.session.cnnX->execute(QStringLiteral("UPDATE [E2] SET [MC]=[MC]+1, [M1]=[M1]+0.5"));
        state.ResumeTiming();
        std::int32_t id = 1;
        if (!e.w.OEFFNEN(id))
            state.SkipWithError("open failed");
        QCoreApplication::processEvents();
    }
    if (!db.boxes->boxes().empty())
        state.SkipWithError("a box was shown");
    velm::LocaleInfo::setCurrent(velm::LocaleInfo());
    state.SetItemsProcessed(state.iterations() * kOpenTests);
}
BENCHMARK(BM_Entry_Open_100)->Unit(benchmark::kMillisecond);

// The same bare: the E1 row into the line edits, the E2 rows' texts into the shown table
// (numbers in the German form with their decimals), then the window painted.
void BM_Entry_Bare_Open_100(benchmark::State& state)
{
    EntryBenchDb db(kOpenTests);
    BareEntry e(0);
    if (!e.shown)
        state.SkipWithError("the bare window was not shown");
    sqlite3* h = db.handle();
    sqlite3_stmt* e1 = nullptr;
    sqlite3_stmt* e2 = nullptr;
    sqlite3_prepare_v2(h, "SELECT [KEN],[KOM] FROM [E1] WHERE [ID]=?", -1, &e1, nullptr);
    sqlite3_prepare_v2(h, "SELECT [VNR],[CKENN],[MC],[M3],[T1],[MW],[VC],[M2],[M1],[T2] FROM [E2] WHERE [ID]=? ORDER BY [VNR]",
                       -1, &e2, nullptr);
    const int decimals[10] = {0, 0, 3, 3, 1, 3, 3, 3, 3, 1};
    auto text = [](sqlite3_stmt* s, int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
    };
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(h, "UPDATE [E2] SET [MC]=[MC]+1, [M1]=[M1]+0.5", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int(e1, 1, 1);
        if (sqlite3_step(e1) == SQLITE_ROW) {
            e.ken->setText(text(e1, 0));
            e.kom->setText(text(e1, 1));
        }
        sqlite3_reset(e1);
        sqlite3_bind_int(e2, 1, 1);
        int r = 0;
        for (; sqlite3_step(e2) == SQLITE_ROW; ++r) {
            if (r >= e.table->rowCount())
                e.table->setRowCount(r + 1);
            for (int c = 0; c < 10; ++c) {
                if (sqlite3_column_type(e2, c) == SQLITE_NULL)
                    continue;
                const QString t = c == 1 ? text(e2, c)
                                         : QString::number(sqlite3_column_double(e2, c), 'f', decimals[c]).replace(QLatin1Char('.'), QLatin1Char(','));
                if (QTableWidgetItem* item = e.table->item(r, c))
                    item->setText(t);
                else
                    e.table->setItem(r, c, new QTableWidgetItem(t));
            }
        }
        sqlite3_reset(e2);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        QCoreApplication::processEvents();
    }
    sqlite3_finalize(e1);
    sqlite3_finalize(e2);
    state.SetItemsProcessed(state.iterations() * kOpenTests);
}
BENCHMARK(BM_Entry_Bare_Open_100)->Unit(benchmark::kMillisecond);

}  // namespace
