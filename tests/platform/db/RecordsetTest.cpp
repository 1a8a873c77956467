/*
 * Covers the Recordset: moving through a snapshot of rows, editing, adding and deleting, and
 * writing these changes back to the table. An edit goes through setField and stays pending until
 * update(), a move stores it, or cancelUpdate() drops it. Most tests change rows through the set
 * and then query the table separately with column0 or scalar, so that the set and the stored data
 * are checked against each other.
 */
#include "DbTestFixture.h"

#include <vector>

namespace velm::test {
namespace {

// AKT is set for 1, 2 and 4, and only row 1 has a KOM text. The tests below count on these values.
const char* kRows =
    "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (1, 'A1', 'eins', 1);"
    "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (2, 'A2', NULL, 1);"
    "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (3, 'A3', NULL, 0);"
    "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (4, 'A4', NULL, 1);";

class RecordsetTest : public DbTest {
protected:
    // The base SetUp comes first, then each test gets a new database with the four rows, so
    // changes do not carry over.
    void SetUp() override
    {
        DbTest::SetUp();
        openNew(QStringLiteral("project"), QString::fromUtf8(kRows));
    }
};

TEST_F(RecordsetTest, NavigatesASnapshot)
{
    Recordset rs = cnn.openRecordset(QStringLiteral("SELECT [ID],[KEN] FROM [E1] WHERE [AKT]=true ORDER BY [KEN]"));
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.fieldNames(), QStringList({QStringLiteral("ID"), QStringLiteral("KEN")}));
    EXPECT_EQ(rs.field(QStringLiteral("id")), Variant::lng(1));
    // The set holds IDs 1, 2 and 4. From the last row (4) one step back reaches 2, and two steps
    // forward pass 4 and end at eof.
    rs.moveLast();
    EXPECT_EQ(rs.field(1), Variant::string(QStringLiteral("A4")));
    rs.movePrevious();
    EXPECT_EQ(rs.field(0), Variant::lng(2));
    rs.moveNext();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.field(0); }), vberr::DatabaseError);
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), vberr::DatabaseError);
    // The set is still at eof here, yet the unknown name gives DatabaseNoItem and not the error
    // for a missing row: the name is checked first.
    EXPECT_EQ(errorOf([&] { rs.field(QStringLiteral("NOPE")); }), vberr::DatabaseNoItem);
    // A snapshot: later changes of the table do not show in it.
    cnn.execute(QStringLiteral("DELETE FROM [E1]"));
    rs.moveFirst();
    EXPECT_EQ(rs.field(1), Variant::string(QStringLiteral("A1")));
}

TEST_F(RecordsetTest, EmptyResultIsBofAndEof)
{
    Recordset rs = cnn.openRecordset(QStringLiteral("SELECT * FROM [A1] WHERE [ID]=0"));
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.recordCount(), 0);
    // Moving to the first or last row of an empty set is an error, so code that may get no rows
    // has to test eof() before it.
    EXPECT_EQ(errorOf([&] { rs.moveFirst(); }), vberr::DatabaseError);
    EXPECT_EQ(errorOf([&] { rs.moveLast(); }), vberr::DatabaseError);
}

TEST_F(RecordsetTest, AddNewInsertsAndReadsDefaults)
{
    // The leading comment and the lower-case keyword check that a set is recognised as updatable
    // however its SQL text begins. No row has ID 0, so the set starts empty.
    Recordset rs = cnn.openRecordset(QStringLiteral("/* select */ select * FROM [E1] WHERE [ID]=0"));
    ASSERT_TRUE(rs.updatable());
    rs.addNew();
    rs.setField(QStringLiteral("ID"), Variant::lng(0));
    rs.setField(QStringLiteral("KEN"), Variant::string(QStringLiteral("M")));
    rs.setField(QStringLiteral("KOM"), Variant::string(QStringLiteral("Mehrfachauswertung")));
    EXPECT_TRUE(rs.field(QStringLiteral("AKT")).isNull());  // not stored yet
    rs.update();
    // After update() the new row belongs to the set, although the query found nothing when it ran.
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("AKT")), Variant::boolean(false));  // the column's default
    EXPECT_EQ(column0(QStringLiteral("SELECT [KEN] FROM [E1] WHERE [ID]=0")), QStringLiteral("M"));

    Recordset a1 = cnn.openRecordset(QStringLiteral("SELECT * FROM [A1] WHERE [ID]=?"), {Variant::lng(2)});
    a1.addNew();
    a1.setField(QStringLiteral("ID"), Variant::lng(2));
    a1.setField(QStringLiteral("BONEU"), Variant::boolean(true));
    a1.update();
    EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT [BONEU] FROM [A1] WHERE [ID]=2")), Variant::boolean(true));
    // Stored as 1, read as True.
    EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT [BONEU]+0 FROM [A1]")), Variant::lng(1));
}

TEST_F(RecordsetTest, UpdateWritesTheCurrentRowOnly)
{
    // 'a2' excludes 'A2' because case is ignored, which leaves the rows 1 and 4.
    Recordset rs = cnn.openRecordset(QStringLiteral("SELECT [KEN],[AKT] FROM [E1] WHERE [KEN]<>? AND [AKT]=true"),
                                     {Variant::string(QStringLiteral("a2"))});
    ASSERT_EQ(rs.recordCount(), 2);
    for (; !rs.eof(); rs.moveNext()) {
        rs.setField(QStringLiteral("AKT"), Variant::boolean(false));
        // The row no longer meets [AKT]=true after this, but it stays in the set, so the loop goes
        // on to row 4 undisturbed.
        rs.update();
    }
    EXPECT_EQ(column0(QStringLiteral("SELECT [ID] FROM [E1] WHERE [AKT]=true")), QStringLiteral("2"));

    // Moving on with a pending edit writes it, as ADO does; cancelUpdate drops it.
    Recordset k = cnn.openRecordset(QStringLiteral("SELECT * FROM [E1] ORDER BY [ID]"));
    k.setField(QStringLiteral("KOM"), Variant::string(QStringLiteral("neu")));
    k.moveNext();
    k.setField(QStringLiteral("KOM"), Variant::string(QStringLiteral("verworfen")));
    // Has to come before the move, which would otherwise store 'verworfen' in row 2.
    k.cancelUpdate();
    k.moveNext();
    EXPECT_EQ(column0(QStringLiteral("SELECT [KOM] FROM [E1] ORDER BY [ID]")), QStringLiteral("neu,Null,Null,Null"));
}

// File/Delete: each row in turn, delete or keep, then move on.
TEST_F(RecordsetTest, DeleteThenMoveNextReachesTheFollowingRow)
{
    Recordset rs = cnn.openRecordset(QStringLiteral("SELECT * FROM [E1] WHERE [AKT]=true"));
    // One entry for each of the rows 1, 2 and 4: the first is kept, the other two go.
    const bool remove[] = {false, true, true};
    int i = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (remove[i++]) {
            rs.deleteCurrent();
            // The deleted row remains the current position without being readable, and eof() stays
            // false even after the last row, until the next move.
            EXPECT_EQ(errorOf([&] { rs.field(0); }), vberr::DatabaseError);
            EXPECT_FALSE(rs.eof());
        }
    }
    // Three rounds mean that no row was skipped. If deleting already moved on to the next row, the
    // moveNext() of the loop would jump over row 4 and i would end at 2.
    EXPECT_EQ(i, 3);
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(column0(QStringLiteral("SELECT [ID] FROM [E1] ORDER BY [ID]")), QStringLiteral("1,3"));
}

// Deleting runs of rows forwards, backwards and apart, then editing and adding: the set and
// the table keep the same rows, in order, with their values.
TEST_F(RecordsetTest, DeletesInAnyOrderKeepTheSetAndTheTableAlike)
{
    // Positions refer to the set as already shortened: {2, 2, 2, 2} removes the values 2, 3, 4 and
    // 5, and {1, 4, 0, 5} removes 1, 5, 0 and 8.
    struct Case {
        const char* name;
        std::vector<int> deletes;  // positions in the set at the time of each delete
        bool backwards;            // movePrevious after each delete, else moveNext
    };
    const Case cases[] = {
        {"a run forwards", {2, 2, 2, 2}, false},
        {"a run backwards", {7, 6, 5}, true},
        {"rows apart", {1, 4, 0, 5}, false},
        {"forwards, then before the gap", {3, 3, 2, 1}, true},
        {"every row", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table, so the rows left by the previous case have to go first.
        cnn.execute(QStringLiteral("DELETE FROM [E2]"));
        // The expected content, kept in step with each delete and later compared with both the set
        // and the table.
        std::vector<int> kept;
        for (int i = 0; i < 10; ++i) {
            cnn.execute(QStringLiteral("INSERT INTO [E2] ([ID],[VNR],[MC]) VALUES (1,?,?)"),
                        {Variant::integer(std::int16_t(i)), Variant::dbl(i * 10)});
            kept.push_back(i);
        }
        Recordset rs = cnn.openRecordset(QStringLiteral("SELECT [VNR],[MC],[ID] FROM [E2] ORDER BY [VNR]"));
        for (const int at : c.deletes) {
            // Walking from the start each time also leads the moves across the gaps left by
            // earlier deletes.
            rs.moveFirst();
            for (int k = 0; k < at; ++k)
                rs.moveNext();
            rs.deleteCurrent();
            kept.erase(kept.begin() + at);
            // There is no row before position 0, so a delete there moves on forwards.
            if (c.backwards && at > 0)
                rs.movePrevious();
            else
                rs.moveNext();
        }
        ASSERT_EQ(rs.recordCount(), int(kept.size()));
        QStringList want;
        for (const int v : kept)
            want << QString::number(v);
        QStringList seen;
        // moveFirst() fails on an empty set. In the case that deletes every row the set is already
        // at eof, and the loop below does not run.
        if (!kept.empty())
            rs.moveFirst();
        for (; !rs.eof(); rs.moveNext()) {
            // MC was stored as ten times VNR, so a row that got the values of another one would
            // show here.
            EXPECT_EQ(rs.field(1).toDouble(), rs.field(0).toDouble() * 10);
            seen << rs.field(0).toString();
        }
        EXPECT_EQ(seen, want);
        EXPECT_EQ(column0(QStringLiteral("SELECT [VNR] FROM [E2] ORDER BY [VNR]")), want.join(QLatin1Char(',')));

        // Writing after the deletes: the last row edited, a new row added at the end.
        if (!kept.empty()) {
            rs.moveLast();
            // No row has a negative MC, so the value identifies the edited row further down.
            rs.setField(1, Variant::dbl(-1));
            rs.update();
        }
        rs.addNew();
        rs.setField(QStringLiteral("ID"), Variant::lng(1));
        // 20 is above the VNR values 0 to 9, so the new row does not repeat an existing one.
        rs.setField(0, Variant::integer(20));
        rs.setField(1, Variant::dbl(200));
        rs.update();
        EXPECT_EQ(rs.recordCount(), int(kept.size()) + 1);
        rs.moveLast();
        EXPECT_EQ(rs.field(0).toLong(), 20);
        if (!kept.empty()) {
            // The added row is last and the edited one directly before it, which shows that
            // positions still match after the deletes.
            rs.movePrevious();
            EXPECT_EQ(rs.field(1).toDouble(), -1);
            EXPECT_EQ(rs.field(0).toLong(), kept.back());
        }
        EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [E2]")).toLong(), int(kept.size()) + 1);
    }
}

TEST_F(RecordsetTest, RowsAreWrittenBackByRowId)
{
    // Two rows that are equal in every selected column stay apart (in a project database made
    // before tests were keyed by record and test number).
    cnn.execute(QStringLiteral("DROP INDEX [E2_ID_VNR]"));
    cnn.execute(QStringLiteral("INSERT INTO [E2] ([ID],[VNR],[MC]) VALUES (1,0,1),(1,0,1),(2,0,1)"));
    Recordset rs = cnn.openRecordset(QStringLiteral("SELECT * FROM [E2] WHERE [ID]=? ORDER BY [VNR]"), {Variant::lng(1)});
    ASSERT_EQ(rs.recordCount(), 2);
    rs.moveLast();
    rs.setField(QStringLiteral("VNR"), Variant::integer(1));
    rs.update();
    // Only one of the twin rows got VNR 1. Had the update looked for the row by its old values,
    // both would have changed and the result would be "1,1,0".
    EXPECT_EQ(column0(QStringLiteral("SELECT [VNR] FROM [E2] ORDER BY [ID],[VNR]")), QStringLiteral("0,1,0"));
    rs.moveFirst();
    rs.deleteCurrent();
    // The delete likewise takes one row: the edited twin with ID 1 and the row with ID 2 remain.
    EXPECT_EQ(column0(QStringLiteral("SELECT [ID] FROM [E2] ORDER BY [ID]")), QStringLiteral("1,2"));
}

TEST_F(RecordsetTest, QueriesOverMoreThanOneTableAreReadOnly)
{
    // Gives the joins a partner for record 1, so that they return a row and the set is not merely
    // empty.
    cnn.execute(QStringLiteral("INSERT INTO [A1] VALUES (1, 1)"));
    // Queries on a single table are among them too: grouping, DISTINCT, a count or a computed
    // column leaves no single table row or column to write to.
    for (const char* sql : {"SELECT COUNT(*) FROM [E1]", "SELECT DISTINCT [AKT] FROM [E1]",
                            "SELECT [KEN] FROM [E1] GROUP BY [KEN]", "SELECT [E1].[KEN] FROM [E1] JOIN [A1] ON [A1].[ID]=[E1].[ID]",
                            "SELECT [KEN] || 'x' AS K FROM [E1]", "SELECT [ID] FROM [E1] UNION SELECT [ID] FROM [A1]",
                            "SELECT [E1].[KEN], [A1].[BONEU] FROM [E1], [A1] WHERE [A1].[ID]=[E1].[ID]"}) {
        SCOPED_TRACE(sql);
        Recordset rs = cnn.openRecordset(QString::fromUtf8(sql));
        EXPECT_FALSE(rs.updatable());
        EXPECT_GT(rs.recordCount(), 0);
        // The refusal comes at setField already, not only at update().
        EXPECT_EQ(errorOf([&] { rs.setField(0, Variant::lng(9)); }), vberr::DatabaseError);
        EXPECT_EQ(errorOf([&] { rs.deleteCurrent(); }), vberr::DatabaseError);
    }
    // UNION drops duplicates: IDs 1 to 4 from E1 and the 1 from A1 make 4 rows, not 5.
    EXPECT_EQ(cnn.openRecordset(QStringLiteral("SELECT [ID] FROM [E1] UNION SELECT [ID] FROM [A1]")).recordCount(), 4);
}

TEST_F(RecordsetTest, ColumnSelectedTwiceShowsTheValueWritten)
{
    Recordset rs = cnn.openRecordset(QStringLiteral("SELECT [KEN], [ID], [KEN] AS K2 FROM [E1] WHERE [ID]=1"));
    ASSERT_TRUE(rs.updatable());
    rs.setField(QStringLiteral("KEN"), Variant::string(QStringLiteral("neu")));
    rs.update();
    // K2 was not set itself, but it shows the same table column as KEN and has to follow it after
    // the update.
    EXPECT_EQ(rs.field(QStringLiteral("K2")), Variant::string(QStringLiteral("neu")));
    EXPECT_EQ(column0(QStringLiteral("SELECT [KEN] FROM [E1] WHERE [ID]=1")), QStringLiteral("neu"));
}

TEST_F(RecordsetTest, RefusedUpdateStoresNothing)
{
    Recordset rs = cnn.openRecordset(QStringLiteral("SELECT * FROM [E1] WHERE [ID]=1"));
    // This change would be valid alone. It is refused together with the ID because both fields are
    // written as one update, so KOM still reads 'eins' in the table.
    rs.setField(QStringLiteral("KOM"), Variant::string(QStringLiteral("geändert")));
    rs.setField(QStringLiteral("ID"), Variant::lng(2));  // key of another row
    EXPECT_EQ(errorOf([&] { rs.update(); }), vberr::DatabaseConstraint);
    rs.cancelUpdate();
    // cancelUpdate() brings the stored values back into the set, so the refused text does not
    // linger in the row.
    EXPECT_EQ(rs.field(QStringLiteral("KOM")), Variant::string(QStringLiteral("eins")));
    EXPECT_EQ(column0(QStringLiteral("SELECT [KOM] FROM [E1] WHERE [ID]=1")), QStringLiteral("eins"));
}

}  // namespace
}  // namespace velm::test
