// Opening the record list over 10,000 records, beside a bare prepared SELECT that fills a
// QListWidget with the same entries, on a working copy on disk.
#include "testing/FixtureDb.h"
#include "exchange/frmAUSWAHL.h"
#include "platform/db/Connection.h"
#include "platform/grid/ListBoxControl.h"
#include "testing/ScriptedPrompter.h"
#include "session/Session.h"

#include <QItemSelection>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

// The seed SQL, the check on the list's count and the reported item total all use this number, so
// they change together; the 10k in the benchmark names is plain text and does not follow.
constexpr int kRecords = 10000;

// A working copy with 10,000 records (identifiers in no particular order, a comment each,
// every third one active), and a session on it.
struct ExchangeBenchDb {
    // Declared before the session so that it is destroyed after it: the session gives up its
    // connection before the folder is removed.
    QTemporaryDir dir;
    velm::Session session;
    std::shared_ptr<velm::ScriptedPrompter> boxes = std::make_shared<velm::ScriptedPrompter>();

    ExchangeBenchDb()
    {
        // The multiplier scatters the leading number: i = 1 gives 'B940/1,1-1,1' and i = 2 gives
        // 'B883/2,2-2,2', so identifier order differs from ID order. No identifier repeats within
        // the 10,000 rows, and i = 3 is the first active record.
        const QString rows = QStringLiteral(
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO E1 (ID, KEN, KOM, AKT) SELECT i, printf('B%d/%d,%d-%d,%d', (i * 7919) % 997, "
                                 "i % 13, i % 10, i % 17, i % 10), 'Schluff, schwach tonig, Probe ' || i, "
                                 "i % 3 = 0 FROM n;")
                                 .arg(kRecords);
        const QString path = velm::test::createDatabase(dir.path() + QStringLiteral("/VELM.mdb"),
                                                        QStringLiteral("project"), rows);
        session.cnnX = std::make_shared<velm::Connection>(velm::Connection::connectionText(path));
        session.setPrompter(boxes);
        session.SPRACHE = 3;
    }
};

void BM_Exchange_RecordList_Open10k(benchmark::State& state)
{
    ExchangeBenchDb db;
    for (auto _ : state) {
        db.session.Tag = QStringLiteral("A");
        // Built and destroyed inside the loop, so each pass times the window's construction, its
        // reading of the records and its teardown.
        velm::frmAUSWAHL w(db.session);
        if (w.lstKEN->ListCount() != kRecords)
            state.SkipWithError("records missing");
        benchmark::DoNotOptimize(w.lstKEN->SelCount());
    }
    if (!db.boxes->boxes().empty())
        state.SkipWithError("a box was shown");
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Exchange_RecordList_Open10k)->Unit(benchmark::kMillisecond);

// The same rows read bare and put into a plain list widget: text, ID, comment kept aside,
// the active ones selected.
void BM_Exchange_Bare_ListWidget10k(benchmark::State& state)
{
    ExchangeBenchDb db;
    sqlite3* h = db.session.cnnX->handle();
    sqlite3_stmt* sel = nullptr;
    // Prepared once outside the loop, so compiling the SQL is not timed; ID settles the order of
    // equal identifiers.
    sqlite3_prepare_v2(h, "SELECT [ID],[KEN],[KOM],[AKT] FROM [E1] WHERE [ID]>0 ORDER BY [KEN],[ID]", -1, &sel, nullptr);
    for (auto _ : state) {
        QListWidget list;
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        QStringList comments;
        // Collects the 3,333 active rows so that they are selected in one call after filling, not
        // with one selection change per row.
        QItemSelection active;
        while (sqlite3_step(sel) == SQLITE_ROW) {
            // The text pointer holds only until the statement moves on, so fromUtf8 copies it;
            // addItem then hands the item to the list, which deletes it.
            auto* item = new QListWidgetItem(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(sel, 1))));
            item->setData(Qt::UserRole, sqlite3_column_int(sel, 0));
            list.addItem(item);
            comments << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(sel, 2)));
            if (sqlite3_column_int(sel, 3) != 0) {
                const QModelIndex at = list.model()->index(list.count() - 1, 0);
                active.select(at, at);
            }
        }
        // Rewinds the statement so that the next pass starts again at the first row.
        sqlite3_reset(sel);
        list.selectionModel()->select(active, QItemSelectionModel::ClearAndSelect);
        if (list.count() != kRecords)
            state.SkipWithError("records missing");
        benchmark::DoNotOptimize(comments.size());
    }
    sqlite3_finalize(sel);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Exchange_Bare_ListWidget10k)->Unit(benchmark::kMillisecond);

}  // namespace
