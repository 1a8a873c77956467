// Writing and reading back 10,000 test rows through Recordset, and deleting 2,500 to 20,000
// rows through it, beside the same work done with bare prepared SQLite statements (a bare
// DELETE for the deletes); each in one transaction on the same kind of file.
#include "testing/FixtureDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Compares the recordset layer with plain SQLite statements on table E2. Each case opens its own
// BenchDb and, with the clock stopped, brings the table to a known state at the start of every
// pass: empty for the write and read cases, filled by insertTests for the delete cases. The timed
// part then includes opening the transaction and committing it, on both sides. Both write cases
// compute the same field values from the row number and both read cases add up the same columns,
// so a change to one side has to be made in the other too.
constexpr int kRows = 10000;

struct BenchDb {
    // Stands before the connection so that it is destroyed after it, and the folder is removed
    // only once the connection object is gone.
    QTemporaryDir dir;
    velm::Connection cnn;
    BenchDb()
    {
        const QString path = velm::test::createDatabase(dir.path() + QStringLiteral("/bench.mdb"), QStringLiteral("project"));
        // Opened in the body and not in an initializer, because the file is created just above.
        cnn.open(velm::Connection::connectionText(path));
    }
};

void BM_Db_Recordset_WriteRead10k(benchmark::State& state)
{
    BenchDb db;
    for (auto _ : state) {
        state.PauseTiming();
        // Empties the table so that the read below finds just the 10,000 rows of this pass and not
        // those of earlier ones as well.
        db.cnn.execute(QStringLiteral("DELETE FROM [E2]"));
        state.ResumeTiming();
        {
            // The inner block ends the writing recordset and then the transaction before the
            // reading starts; locals go in reverse order of declaration.
            velm::Transaction t(db.cnn);
            // The query finds nothing in the emptied table; the recordset is opened for its
            // columns, to which addNew adds rows.
            velm::Recordset rs = db.cnn.openRecordset(QStringLiteral("SELECT * FROM [E2] WHERE [ID]=? ORDER BY [VNR]"), {velm::Variant::lng(1)});
            for (int i = 0; i < kRows; ++i) {
                rs.addNew();
                // Fields are addressed by their position in SELECT *, so a change in the column
                // order of E2 would shift all these numbers.
                rs.setField(0, velm::Variant::lng(1));
                // The remainder keeps the number inside 16 bits, whose largest value is 32767.
                // With 10,000 rows it never wraps; above 30,000 rows VNR would start to repeat.
                rs.setField(1, velm::Variant::integer(std::int16_t(i % 30000)));
                // Fifty different texts in turn: row 123 gets "B23".
                rs.setField(2, velm::Variant::string(QStringLiteral("B%1").arg(i % 50)));
                for (int c = 3; c < 11; ++c)
                    rs.setField(c, velm::Variant::single(float(i) * 0.5f + float(c)));
                rs.update();
            }
            t.commit();
        }
        // Every field read goes into the sum, which DoNotOptimize then keeps alive, so no read can
        // be left out as unused.
        double sum = 0;
        velm::Recordset rs = db.cnn.openRecordset(QStringLiteral("SELECT * FROM [E2] WHERE [ID]=? ORDER BY [VNR]"), {velm::Variant::lng(1)});
        for (; !rs.eof(); rs.moveNext()) {
            sum += rs.field(1).toDouble() + double(rs.field(2).toString().size());
            for (int c = 3; c < 11; ++c)
                sum += rs.field(c).toDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Db_Recordset_WriteRead10k)->Unit(benchmark::kMillisecond);

void BM_Db_Bare_WriteRead10k(benchmark::State& state)
{
    BenchDb db;
    sqlite3* h = db.cnn.handle();
    sqlite3_stmt* ins = nullptr;
    sqlite3_stmt* sel = nullptr;
    // The columns are listed in the order of the field positions that the recordset case fills, so
    // the parameter for field c is c + 1.
    sqlite3_prepare_v2(h, "INSERT INTO [E2] ([ID],[VNR],[CKENN],[MC],[M3],[T1],[MW],[VC],[M2],[M1],[T2]) VALUES (?,?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr);
    sqlite3_prepare_v2(h, "SELECT * FROM [E2] WHERE [ID]=? ORDER BY [VNR]", -1, &sel, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(h, "DELETE FROM [E2]", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < kRows; ++i) {
            sqlite3_bind_int(ins, 1, 1);
            sqlite3_bind_int(ins, 2, i % 30000);
            const QByteArray ken = QStringLiteral("B%1").arg(i % 50).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not point into ken
            // after the loop body ends.
            sqlite3_bind_text(ins, 3, ken.constData(), int(ken.size()), SQLITE_TRANSIENT);
            // Fields count from 0 and parameters from 1: c = 3 is parameter 4, MC. For i = 2 the
            // eight values are 4 to 11.
            for (int c = 3; c < 11; ++c)
                sqlite3_bind_double(ins, c + 1, double(float(i) * 0.5f + float(c)));
            if (sqlite3_step(ins) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(ins);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        double sum = 0;
        sqlite3_bind_int(sel, 1, 1);
        while (sqlite3_step(sel) == SQLITE_ROW) {
            // The byte count equals the character count that the recordset case adds, because the
            // texts are plain ASCII: "B23" gives 3 both ways.
            sum += sqlite3_column_double(sel, 1) + double(sqlite3_column_bytes(sel, 2));
            for (int c = 3; c < 11; ++c)
                sum += double(float(sqlite3_column_double(sel, c)));
        }
        sqlite3_reset(sel);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(ins);
    sqlite3_finalize(sel);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Db_Bare_WriteRead10k)->Unit(benchmark::kMillisecond);

// The rows of record 1 with VNR 0..n-1, inserted bare in one transaction (not timed).
void insertTests(sqlite3* h, int n)
{
    sqlite3_stmt* ins = nullptr;
    // Record number and CKENN are fixed in the text, which leaves three parameters; i = 4 gives
    // VNR 4, MC 1 and M1 2.
    sqlite3_prepare_v2(h, "INSERT INTO [E2] ([ID],[VNR],[CKENN],[MC],[M1]) VALUES (1,?,'B',?,?)", -1, &ins, nullptr);
    // SQLite does not nest BEGIN, so callers must have no transaction open on this handle.
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < n; ++i) {
        sqlite3_bind_int(ins, 1, i);
        sqlite3_bind_double(ins, 2, i * 0.25);
        sqlite3_bind_double(ins, 3, i * 0.5);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(ins);
}

// Every row of a record deleted in turn through the recordset (delete, move on), as File/Delete
// and a re-save with fewer rows do; the cost of a row stays the same from 2,500 to 20,000 rows.
void BM_Db_Recordset_DeleteRows(benchmark::State& state)
{
    BenchDb db;
    // The row count comes from the Arg values of the registration below, one run for each.
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        db.cnn.execute(QStringLiteral("DELETE FROM [E2]"));
        insertTests(db.cnn.handle(), n);
        state.ResumeTiming();
        // Begun only after insertTests has committed its own transaction on the same connection.
        velm::Transaction t(db.cnn);
        velm::Recordset rs = db.cnn.openRecordset(QStringLiteral("SELECT * FROM [E2] WHERE [ID]=? ORDER BY [VNR]"), {velm::Variant::lng(1)});
        while (!rs.eof()) {
            rs.deleteCurrent();
            rs.moveNext();
        }
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * n);
    // kIsRate divides the deleted rows by the measured time and kInvert turns that round into
    // seconds per row: 10,000 rows in 0.02 s give 0.000002, shown as 2u.
    state.counters["us_per_row"] = benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The sizes double each time, so a cost that grows faster than the row count shows up as a rising
// us_per_row.
BENCHMARK(BM_Db_Recordset_DeleteRows)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_Db_Bare_DeleteRows(benchmark::State& state)
{
    BenchDb db;
    const int n = int(state.range(0));
    sqlite3* h = db.cnn.handle();
    sqlite3_stmt* del = nullptr;
    // One statement removes all n rows, so each pass steps it just once, however large n is.
    sqlite3_prepare_v2(h, "DELETE FROM [E2] WHERE [ID]=?", -1, &del, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(h, "DELETE FROM [E2]", nullptr, nullptr, nullptr);
        insertTests(h, n);
        state.ResumeTiming();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(del, 1, 1);
        sqlite3_step(del);
        sqlite3_reset(del);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(del);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["us_per_row"] = benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Db_Bare_DeleteRows)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
