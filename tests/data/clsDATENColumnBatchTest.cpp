// Grid columns written in a batch store the same rows and show the same boxes as written one
// by one, and write less where they may be gathered.
#include "DatenFixture.h"
#include "platform/db/Transaction.h"
#include "platform/grid/FlexGrid.h"

namespace velm::test {
namespace {

// A table whose first value column may only be set where the second is: written column by
// column its rows are refused, written whole they are taken.
const char* const kTiedTable =
    "CREATE TABLE [T9] ([ID] LONG NOT NULL, [VNR] SHORT, "
    "[A] SINGLE CHECK ([A] IS NULL OR [B] IS NOT NULL), [B] SINGLE)";

struct Outcome {
    QStringList results;  // each write's result, then the batch's end
    QStringList rows;
    QStringList boxes;
    std::int64_t changes = 0;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os)
{
    *os << "results " << o.results.join(',').toStdString() << "\nrows\n  " << o.rows.join("\n  ").toStdString()
        << "\nboxes\n  " << o.boxes.join("\n  ").toStdString() << "\nchanges " << o.changes;
}

class ColumnBatchTest : public DatenTest {
protected:
    QStringList extraSql() override { return {kTiedTable, "INSERT INTO T9 (ID, VNR, A, B) VALUES (2, 1, NULL, 5)"}; }

    struct Case {
        const char* name;
        const char* table;
        std::int32_t id;
        std::vector<QStringList> cells;          // the grid's data rows
        std::vector<std::pair<QString, int>> columns;  // value column and grid column, in order
        MsgResult answer = MsgResult::Ok;
        bool gathers = true;                     // fewer rows written in a batch
    };

    // Writes the columns as the entry window's save does (stopping at the first failure), in a
    // transaction rolled back afterwards, so that both ways start from the same table.
    Outcome write(const Case& c, bool batched)
    {
        FlexGrid grid;
        grid.setIndex(0);
        grid.setCols(4);
        grid.setRows(1 + int(c.cells.size()));
        for (std::size_t r = 0; r < c.cells.size(); ++r)
            for (int col = 0; col < c.cells[r].size(); ++col)
                grid.setTextMatrix(int(r) + 1, col, c.cells[r][col]);

        for (int i = 0; i < 12; ++i)
            boxes().answer(c.answer);
        Outcome out;
        const std::int64_t before = db().changeStamp().changes;
        {
            Transaction tx(db());
            auto d = std::make_unique<clsDATEN>(session());
            d->setETABELLE(QString::fromLatin1(c.table));
            d->setESPIDW(c.id);
            std::optional<clsDATEN::ColumnBatch> batch;
            if (batched)
                batch.emplace(*d);
            bool ok = true;
            for (const auto& [spv, col] : c.columns) {
                ok = d->DFTF(spv, grid, QString::number(col), QStringLiteral("VNR"));
                out.results << (ok ? "1" : "0");
                if (!ok)
                    break;
            }
            if (batch)
                out.results << (ok && batch->finish() ? "1" : "0");
            batch.reset();
            out.changes = db().changeStamp().changes - before;
            out.rows = rows(QStringLiteral("SELECT rowid, * FROM [%1] ORDER BY rowid").arg(QString::fromLatin1(c.table)));
        }
        for (const PromptRecord& b : boxes().boxes())
            out.boxes << b.title + QStringLiteral(": ") + b.text;
        boxes().reset();
        return out;
    }
};

const std::vector<std::pair<QString, int>> kTestColumns{
    {"VNR", 0}, {"CKENN", 1}, {"MC", 2}, {"M3", 3}};

TEST_F(ColumnBatchTest, StoresWhatColumnByColumnStores)
{
    const std::vector<Case> cases{
        {"a new record", "E2", 7, {{"1", "a", "1,5", "2"}, {"2", "b", "2,5", ""}, {"3", "", "3", "4"}}, kTestColumns},
        {"a new record, test numbers out of order and one missing", "E2", 7,
         {{"3", "c", "3", "1"}, {"", "x", "9", "9"}, {"1", "a", "1", "3"}, {"2", "b", "2", "2"}}, kTestColumns},
        {"a stored record, as many tests", "E2", 2,
         {{"0", "a", "7", "1"}, {"1", "b", "8", "2"}, {"2", "c", "9", "3"}, {"3", "d", "10", "4"}, {"4", "e", "11", "5"}},
         kTestColumns},
        {"a stored record, fewer tests renumbered", "E2", 2, {{"5", "a", "7", "1"}, {"6", "b", "8", "2"}}, kTestColumns},
        {"a stored record, more tests", "E2", 2,
         {{"0", "a", "1", "1"}, {"1", "b", "2", "2"}, {"2", "c", "3", "3"}, {"3", "d", "4", "4"}, {"4", "e", "5", "5"},
          {"5", "f", "6", "6"}, {"6", "g", "7", "7"}},
         kTestColumns},
        {"the same column twice, the later grid column wins", "E2", 7, {{"1", "a", "1", "2"}, {"2", "b", "3", "4"}},
         {{"VNR", 0}, {"MC", 2}, {"M3", 3}, {"MC", 3}}},
        {"a value refused in a new record, answered OK", "E2", 7,
         {{"1", "a", "1", "2"}, {"2", "b", "kein Wert", "4"}, {"3", "c", "5", "6"}}, kTestColumns, MsgResult::Ok, false},
        {"a value refused in a stored record, answered Cancel", "E2", 2,
         {{"0", "a", "1", "x"}, {"1", "b", "2", "2"}, {"2", "c", "3", "3"}, {"3", "d", "4", "4"}, {"4", "e", "5", "5"}},
         kTestColumns, MsgResult::Cancel, false},
        {"a test number twice in a new record", "E2", 7, {{"1", "a", "1", "2"}, {"1", "b", "3", "4"}}, kTestColumns,
         MsgResult::Ok, false},
        {"columns tied by a rule of the table", "T9", 7, {{"1", "5", "6"}, {"2", "", "7"}},
         {{"VNR", 0}, {"A", 1}, {"B", 2}}, MsgResult::Ok, false},
        {"columns tied by a rule, a stored record", "T9", 2, {{"1", "", "6"}}, {{"VNR", 0}, {"A", 1}, {"B", 2}},
         MsgResult::Ok, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome plain = write(c, false);
        const Outcome batched = write(c, true);
        QStringList results = batched.results;
        results.removeLast();  // the batch's end, which plain writing has not
        // A failure in a gathered column is told by the write that comes after it.
        if (results.contains("0") || plain.results.contains("0")) {
            EXPECT_EQ(results.contains("0") || batched.results.last() == "0", plain.results.contains("0"));
        } else {
            EXPECT_EQ(results, plain.results);
            EXPECT_EQ(batched.results.last(), "1");
        }
        EXPECT_EQ(batched.rows, plain.rows);
        EXPECT_EQ(batched.boxes, plain.boxes);
        if (c.gathers)
            EXPECT_LT(batched.changes, plain.changes);
    }
}

// Outside a transaction of the caller's, the gathered columns are written at the batch's end.
TEST_F(ColumnBatchTest, WritesAtTheEndOfTheBatch)
{
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(3);
    for (int r = 1; r <= 2; ++r) {
        grid.setTextMatrix(r, 0, QString::number(r));
        grid.setTextMatrix(r, 1, QString::number(r * 10));
        grid.setTextMatrix(r, 2, QStringLiteral("K%1").arg(r));
    }
    auto d = e2();
    d->setESPIDW(7);
    {
        clsDATEN::ColumnBatch batch(*d);
        ASSERT_TRUE(d->DFTF(QStringLiteral("VNR"), grid, QStringLiteral("0"), QStringLiteral("VNR")));
        ASSERT_TRUE(d->DFTF(QStringLiteral("MC"), grid, QStringLiteral("1"), QStringLiteral("VNR")));
        EXPECT_TRUE(tests(7).isEmpty());
        ASSERT_TRUE(batch.finish());
        EXPECT_EQ(tests(7), QStringList({"1|<Null>|10", "2|<Null>|20"}));
        // A batch left without its end writes what it gathered.
        ASSERT_TRUE(d->DFTF(QStringLiteral("CKENN"), grid, QStringLiteral("2"), QStringLiteral("VNR")));
    }
    EXPECT_EQ(tests(7), QStringList({"1|K1|10", "2|K2|20"}));
}

}  // namespace
}  // namespace velm::test
