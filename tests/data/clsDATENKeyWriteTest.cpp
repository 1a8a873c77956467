// The writers over rows that already hold their keys: the keys stay as they are, and an
// update trigger on a key column of the table still sees every row written.

#include "DatenFixture.h"

#include "platform/grid/FlexGrid.h"

namespace velm::test {
namespace {

TEST_F(DatenTest, WritersKeepTheKeysOfExistingRowsAndFireKeyTriggers)
{
    db().execute(QStringLiteral("CREATE TABLE [LOG] ([N] LONG)"));
    FlexGrid grid;
    grid.setCols(2);
    grid.setRows(6);
    for (int r = 1; r <= 5; ++r)
        grid.setTextMatrix(r, 1, QStringLiteral("%1,5").arg(r));
    const struct {
        const char* trigger;
        const char* drop;
    } triggers[] = {
        {"", ""},
        {"CREATE TRIGGER [E2_ID] AFTER UPDATE OF [ID] ON [E2] BEGIN INSERT INTO [LOG] ([N]) VALUES (NEW.[VNR]); END",
         "DROP TRIGGER [E2_ID]"},
        {"CREATE TEMP TRIGGER [E2_ID] AFTER UPDATE OF [ID] ON [main].[E2] BEGIN INSERT INTO [LOG] ([N]) VALUES "
         "(NEW.[VNR]); END",
         "DROP TRIGGER [temp].[E2_ID]"},
    };
    for (const auto& t : triggers) {
        const QString trigger = QString::fromLatin1(t.trigger);
        if (!trigger.isEmpty())
            db().execute(trigger);
        auto d = e2();
        ASSERT_TRUE(d->DVTSF(QStringLiteral("MC"), {1, 2, 3, 4, 5}, QStringLiteral("VNR")));
        EXPECT_EQ(tests(), QStringList({"0|K|1", "1|K|2", "2|K|3", "3|K|4", "4|K|5"}));
        ASSERT_TRUE(d->DFTF(QStringLiteral("MC"), grid, QStringLiteral("1"), QStringLiteral("VNR")));
        EXPECT_EQ(tests(), QStringList({"0|K|1,5", "1|K|2,5", "2|K|3,5", "3|K|4,5", "4|K|5,5"}));
        // Every key written, row by row, as it always was when a trigger watches it.
        EXPECT_EQ(rows(QStringLiteral("SELECT N FROM LOG ORDER BY rowid")),
                  trigger.isEmpty() ? QStringList() : QStringList({"0", "1", "2", "3", "4", "0", "1", "2", "3", "4"}))
            << t.trigger;
        EXPECT_EQ(rows(QStringLiteral("SELECT ID, VNR, typeof(ID) FROM E2 WHERE ID=2 ORDER BY VNR")),
                  QStringList({"2|0|integer", "2|1|integer", "2|2|integer", "2|3|integer", "2|4|integer"}));
        if (!trigger.isEmpty())
            db().execute(QString::fromLatin1(t.drop));
        db().execute(QStringLiteral("DELETE FROM [LOG]"));
    }
    // The other record is untouched.
    EXPECT_EQ(tests(3), QStringList({"0|K|30"}));
}

}  // namespace
}  // namespace velm::test
