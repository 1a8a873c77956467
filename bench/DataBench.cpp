// Column transfers of the data-access object on 1,000 rows, each beside the same rows done with
// bare prepared SQLite statements in one transaction (and, for the grid cases, the same cell
// reads or writes on the same grid), on a working copy on disk.
#include "testing/FixtureDb.h"
#include "data/clsDATEN.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "testing/ScriptedPrompter.h"
#include "platform/core/Variant.h"
#include "session/Session.h"
#include "DirectNumber.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

// Times clsDATEN moving a table column to and from float arrays and grid columns, and deleting a
// record. Each case builds its own DataBenchDb, so no case sees rows that another one changed, and
// it prepares its arrays, grids and statements before the timed loop. The bare cases run on the
// raw handle of the same kind of session connection, so both sides of a pair work under the same
// connection setup. The transfers rest on one numbering: array element i, the row with VNR i and
// grid row i + 1 belong together, and kRows sizes all three.
constexpr int kRows = 1000;

// A working copy with record 1 active and its test rows 0..n-1, and a session on it.
struct DataBenchDb {
    // Declared first and so destroyed last: the session with its connection goes before the folder
    // that holds the database file is removed.
    QTemporaryDir dir;
    velm::Session session;
    // Shared with the session, so that a case can look afterwards at the boxes that were asked for
    // while it ran.
    std::shared_ptr<velm::ScriptedPrompter> boxes = std::make_shared<velm::ScriptedPrompter>();
    QString path;

    // With tests = 3 the rows get VNR 0, 1, 2 and MC 0, 0.25, 0.5; with 0 only the record in E1
    // exists.
    explicit DataBenchDb(int tests)
    {
        // All inserts are gathered in one SQL text, which createDatabase gets together with the
        // schema name.
        QString rows = QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'B-1', 1);");
        for (int i = 0; i < tests; ++i)
            rows += QStringLiteral("INSERT INTO E2 (ID, VNR, MC) VALUES (1, %1, %2);").arg(i).arg(i * 0.25);
        // The file has to exist before the connection text is made from its path and the session
        // gets its connection.
        path = velm::test::createDatabase(dir.path() + QStringLiteral("/VELM.mdb"), QStringLiteral("project"), rows);
        session.setPrompter(boxes);
        session.cnnX = std::make_shared<velm::Connection>(velm::Connection::connectionText(path));
    }
    // The handle still belongs to the session's connection: callers use it while the DataBenchDb
    // lives and do not close it.
    sqlite3* handle() const { return session.cnnX->handle(); }
};

std::vector<float> values()
{
    // Runs from 1.0 to 500.5 in steps of 0.5, which a float holds exactly. No element equals the
    // MC value its row starts with (i * 0.25), so the first pass changes every row.
    std::vector<float> v(kRows);
    for (int i = 0; i < kRows; ++i)
        v[std::size_t(i)] = float(i) * 0.5f + 1.0f;
    return v;
}

// A grid with a header row and one data row per test, column 1 holding number texts.
std::unique_ptr<velm::FlexGrid> grid()
{
    auto g = std::make_unique<velm::FlexGrid>();
    g->setCols(2);
    // One row more than there are tests, because row 0 is the header; the texts run from "0.5" in
    // row 1 to "500.0" in row 1000.
    g->setRows(kRows + 1);
    for (int r = 1; r <= kRows; ++r)
        g->setTextMatrix(r, 1, QString::number(r * 0.5, 'f', 1));
    return g;
}

// ---- DVTSF: 1,000 values replace the column of the record's 1,000 rows -------------------------

void BM_Data_DVTSF_1000(benchmark::State& state)
{
    DataBenchDb db(kRows);
    velm::clsDATEN d(db.session);
    // Names the table for the transfer calls that follow, which themselves pass only column names.
    d.setETABELLE(QStringLiteral("E2"));
    std::vector<float> v = values();
    for (auto _ : state) {
        v[0] += 1.0f;  // a new value every round
        if (!d.DVTSF(QStringLiteral("MC"), v, QStringLiteral("VNR")))
            state.SkipWithError("DVTSF failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Data_DVTSF_1000)->Unit(benchmark::kMillisecond);

// Prepares the UPDATE once and runs it 1,000 times per pass with new bindings, so parsing the SQL
// is not part of the measured time.
void BM_Data_Bare_DVTSF_1000(benchmark::State& state)
{
    DataBenchDb db(kRows);
    sqlite3* h = db.handle();
    sqlite3_stmt* upd = nullptr;
    sqlite3_prepare_v2(h, "UPDATE [E2] SET [MC]=? WHERE [ID]=? AND [VNR]=?", -1, &upd, nullptr);
    std::vector<float> v = values();
    for (auto _ : state) {
        v[0] += 1.0f;
        // Without an explicit transaction SQLite would commit each UPDATE on its own, and the pass
        // would measure 1,000 commits instead of one. IMMEDIATE takes the write lock here, not at
        // the first UPDATE.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < kRows; ++i) {
            // Parameters count from 1. Element i goes to the row of record 1 with VNR i: v[4] =
            // 3.0 lands in the row with VNR 4.
            sqlite3_bind_double(upd, 1, v[std::size_t(i)]);
            sqlite3_bind_int(upd, 2, 1);
            sqlite3_bind_int(upd, 3, i);
            sqlite3_step(upd);
            // A statement that has been stepped must be reset before it can take new bindings for
            // the next row.
            sqlite3_reset(upd);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    // SQLite cannot fully close a connection that still has open statements, so this comes before
    // db is destroyed.
    sqlite3_finalize(upd);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Data_Bare_DVTSF_1000)->Unit(benchmark::kMillisecond);

// ---- DTVSF: the column back into an array --------------------------------------------------------

void BM_Data_DTVSF_1000(benchmark::State& state)
{
    DataBenchDb db(kRows);
    velm::clsDATEN d(db.session);
    d.setETABELLE(QStringLiteral("E2"));
    // Sized to the row count beforehand and reused by all passes, so allocating it is not timed
    // here.
    std::vector<float> v(kRows, 0.0f);
    for (auto _ : state) {
        if (!d.DTVSF(QStringLiteral("MC"), v, QStringLiteral("VNR")))
            state.SkipWithError("DTVSF failed");
        // Makes the array count as used, so the compiler cannot drop the work that filled it.
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Data_DTVSF_1000)->Unit(benchmark::kMillisecond);

void BM_Data_Bare_DTVSF_1000(benchmark::State& state)
{
    DataBenchDb db(kRows);
    sqlite3* h = db.handle();
    sqlite3_stmt* sel = nullptr;
    // The order by VNR lets the position in the result serve as the array index: VNR 0 comes first
    // and fills v[0].
    sqlite3_prepare_v2(h, "SELECT [MC] FROM [E2] WHERE [ID]=? ORDER BY [VNR]", -1, &sel, nullptr);
    std::vector<float> v(kRows, 0.0f);
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int(sel, 1, 1);
        // The index is not compared with the array size; it stays in range because record 1 has
        // exactly kRows rows. A NULL leaves the element as it was.
        for (std::size_t i = 0; sqlite3_step(sel) == SQLITE_ROW; ++i)
            if (sqlite3_column_type(sel, 0) != SQLITE_NULL)
                v[i] = float(sqlite3_column_double(sel, 0));
        // Puts the statement back before its first row, so the next pass can bind and read again.
        sqlite3_reset(sel);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(v.data());
    }
    sqlite3_finalize(sel);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Data_Bare_DTVSF_1000)->Unit(benchmark::kMillisecond);

// ---- DFTF: a 1,000-row grid column replaces the column of the record's rows ------------------------

void BM_Data_DFTF_1000(benchmark::State& state)
{
    DataBenchDb db(kRows);
    velm::clsDATEN d(db.session);
    d.setETABELLE(QStringLiteral("E2"));
    auto g = grid();
    for (auto _ : state) {
        // The grid column is passed as a text here, while TextMatrix takes it as a number. The
        // grid stays the same, so each pass sends the same 1,000 numbers.
        if (!d.DFTF(QStringLiteral("MC"), *g, QStringLiteral("1"), QStringLiteral("VNR")))
            state.SkipWithError("DFTF failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Data_DFTF_1000)->Unit(benchmark::kMillisecond);

void BM_Data_Bare_DFTF_1000(benchmark::State& state)
{
    DataBenchDb db(kRows);
    sqlite3* h = db.handle();
    sqlite3_stmt* upd = nullptr;
    sqlite3_prepare_v2(h, "UPDATE [E2] SET [MC]=? WHERE [ID]=? AND [VNR]=?", -1, &upd, nullptr);
    auto g = grid();
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < kRows; ++i) {
            // i + 1 steps over the header row: the text "0.5" in grid row 1 goes to VNR 0. Turning
            // the text into a number is part of the timed work.
            sqlite3_bind_double(upd, 1, velm::bench::directNumber(g->TextMatrix(i + 1, 1)));
            sqlite3_bind_int(upd, 2, 1);
            sqlite3_bind_int(upd, 3, i);
            sqlite3_step(upd);
            sqlite3_reset(upd);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(upd);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Data_Bare_DFTF_1000)->Unit(benchmark::kMillisecond);

// ---- DTFF: the column of the record's 1,000 rows into a grid column ------------------------------
// On a shown grid, with values that change from one pass to the next (not timed), so every
// cell is rewritten; each pass ends with the window painted.

std::unique_ptr<velm::FlexGrid> shownGrid()
{
    auto g = grid();
    g->resize(600, 400);
    g->show();
    // show() only asks for the window; the wait lets it really appear, so the first pass does not
    // pay for that. A null result tells the caller that it did not appear in time.
    if (!QTest::qWaitForWindowExposed(g.get()))
        return nullptr;
    return g;
}

void BM_Data_DTFF_1000(benchmark::State& state)
{
    DataBenchDb db(kRows);
    velm::clsDATEN d(db.session);
    d.setETABELLE(QStringLiteral("E2"));
    auto g = shownGrid();
    // SkipWithError only records the failure and does not leave the function, so the return is
    // needed before g is used.
    if (!g) {
        state.SkipWithError("the grid was not shown");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Raises every value by 1, for example 0.25 to 1.25, so that the cells do not already hold
        // the texts about to be written.
        db.session.cnnX->execute(QStringLiteral("UPDATE [E2] SET [MC]=[MC]+1"));
        state.ResumeTiming();
        if (!d.DTFF(QStringLiteral("MC"), *g, QStringLiteral("1"), QStringLiteral("VNR")))
            state.SkipWithError("DTFF failed");
        // Repaints wait in the event queue; handling them here puts their cost into the pass that
        // caused them.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Data_DTFF_1000)->Unit(benchmark::kMillisecond);

void BM_Data_Bare_DTFF_1000(benchmark::State& state)
{
    DataBenchDb db(kRows);
    sqlite3* h = db.handle();
    sqlite3_stmt* sel = nullptr;
    sqlite3_prepare_v2(h, "SELECT [MC] FROM [E2] WHERE [ID]=? ORDER BY [VNR]", -1, &sel, nullptr);
    auto g = shownGrid();
    if (!g) {
        state.SkipWithError("the grid was not shown");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(h, "UPDATE [E2] SET [MC]=[MC]+1", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int(sel, 1, 1);
        // Starts at 1 to leave the header row alone; the row with VNR 0 goes to grid row 1.
        for (int r = 1; sqlite3_step(sel) == SQLITE_ROW; ++r)
            if (sqlite3_column_type(sel, 0) != SQLITE_NULL)
                g->setTextMatrix(r, 1, velm::numberToText(float(sqlite3_column_double(sel, 0)), true));
        sqlite3_reset(sel);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        QCoreApplication::processEvents();
    }
    sqlite3_finalize(sel);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Data_Bare_DTFF_1000)->Unit(benchmark::kMillisecond);

// ---- LOESCHEN: a record of 20,000 test rows deleted ------------------------------------------------
// Its baseline is BM_Db_Bare_DeleteRows/20000 (DatabaseBench.cpp): the same rows, one bare DELETE.

constexpr int kDeleteRows = 20000;
// The counter runs from 0 to 19999, which gives the 20,000 rows that kDeleteRows stands for; the
// two numbers have to change together. The row with v = 3 gets MC 0.75 and M1 1.5.
const QString kInsertRecord = QStringLiteral(
    "WITH RECURSIVE n(v) AS (SELECT 0 UNION ALL SELECT v + 1 FROM n WHERE v < 19999) "
    "INSERT INTO [E2] ([ID],[VNR],[CKENN],[MC],[M1]) SELECT 1, v, 'B', v * 0.25, v * 0.5 FROM n");

void BM_Data_LOESCHEN_20000(benchmark::State& state)
{
    // Starts without test rows, because each pass inserts its own set, with the clock stopped,
    // before deleting it.
    DataBenchDb db(0);
    velm::clsDATEN d(db.session);
    d.setETABELLE(QStringLiteral("E2"));
    for (auto _ : state) {
        state.PauseTiming();
        db.session.cnnX->execute(kInsertRecord);
        state.ResumeTiming();
        if (!d.LOESCHEN())
            state.SkipWithError("LOESCHEN failed");
    }
    // A result of true would not reveal a message box on the way, so the prompter's list is
    // checked once after all passes.
    if (!db.boxes->boxes().empty())
        state.SkipWithError("a box was shown");
    state.SetItemsProcessed(state.iterations() * kDeleteRows);
}
BENCHMARK(BM_Data_LOESCHEN_20000)->Unit(benchmark::kMillisecond);


}  // namespace
