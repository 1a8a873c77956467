#include "DbTestFixture.h"

#include "platform/db/ScopedWork.h"
#include "platform/db/Transaction.h"
#include "testing/ScriptedBoxes.h"

#include <optional>

namespace velm::test {
namespace {

class TransactionTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        openNew(QStringLiteral("project"));
    }
    void add(int id) { cnn.execute(QStringLiteral("INSERT INTO [E1] ([ID]) VALUES (?)"), {Variant::lng(id)}); }
    QString ids() { return column0(QStringLiteral("SELECT [ID] FROM [E1] ORDER BY [ID]")); }
};

TEST_F(TransactionTest, CommitKeepsAndScopeEndUndoes)
{
    {
        Transaction t(cnn);
        add(1);
        t.commit();
    }
    {
        Transaction t(cnn);
        add(2);
        EXPECT_EQ(cnn.transactionDepth(), 1);
    }
    EXPECT_EQ(cnn.transactionDepth(), 0);
    EXPECT_EQ(ids(), QStringLiteral("1"));
}

// A save of several writes that each use their own transaction.
TEST_F(TransactionTest, NestedTransactions)
{
    {
        Transaction outer(cnn);
        add(1);
        {
            Transaction inner(cnn);
            add(2);
            EXPECT_EQ(cnn.transactionDepth(), 2);
        }  // inner rolled back only
        {
            Transaction inner(cnn);
            add(3);
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(ids(), QStringLiteral("1,3"));

    {
        Transaction outer(cnn);
        add(4);
        Transaction inner(cnn);
        add(5);
        inner.commit();
        outer.rollback();  // undoes the committed inner work as well
        EXPECT_EQ(cnn.transactionDepth(), 0);
    }
    EXPECT_EQ(ids(), QStringLiteral("1,3"));
}

TEST_F(TransactionTest, FailedWriteInsideLeavesNothing)
{
    add(1);
    try {
        Transaction t(cnn);
        add(2);
        add(1);  // duplicate key
        t.commit();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), vberr::DatabaseConstraint);
    }
    EXPECT_EQ(ids(), QStringLiteral("1"));
}

TEST_F(TransactionTest, RecordsetWritesJoinTheTransaction)
{
    {
        Transaction t(cnn);
        Recordset rs = cnn.openRecordset(QStringLiteral("SELECT * FROM [E1]"));
        rs.addNew();
        rs.setField(QStringLiteral("ID"), Variant::lng(9));
        rs.update();
    }
    EXPECT_EQ(ids(), QString());
}

// Work whose begin and commit are steps of an error scope: the work adds rows 1 and 2 as
// steps, with a failing step between them where the case has one; the answer to its box and
// the kind of commit decide what stays.
TEST_F(TransactionTest, ScopedWorkCommitsOnlyWhatTheAnswersAllow)
{
    struct Case {
        const char* name;
        std::optional<MsgResult> answer;  // to the failing step's box; none: no step fails
        bool unlessCancelled;             // commitUnlessCancelled() in place of commit()
        bool committed;
        const char* ids;
    };
    const Case cases[] = {
        {"nothing fails", std::nullopt, false, true, "1,2"},
        {"nothing fails, unless cancelled", std::nullopt, true, true, "1,2"},
        {"OK to a failure", MsgResult::Ok, false, false, ""},
        {"OK to a failure, unless cancelled", MsgResult::Ok, true, true, "1,2"},
        {"Cancel", MsgResult::Cancel, false, false, ""},
        {"Cancel, unless cancelled", MsgResult::Cancel, true, false, ""},
    };
    for (const Case& c : cases) {
        if (c.answer)
            boxes().answer(*c.answer, QStringLiteral("VB-Fehler: 13\n"), QStringLiteral("Speichern"));
        bool committed = false;
        {
            ErrorScope scope(boxes(), QStringLiteral("Speichern"));
            ScopedWork work(scope, [&]() -> Connection& { return cnn; });
            EXPECT_TRUE(work.begun()) << c.name;
            scope.step([&] { add(1); });
            if (c.answer)
                scope.step([] { throw VbError(vberr::TypeMismatch); });
            scope.step([&] { add(2); });
            committed = c.unlessCancelled ? work.commitUnlessCancelled() : work.commit();
        }
        EXPECT_EQ(committed, c.committed) << c.name;
        EXPECT_EQ(ids(), QString::fromLatin1(c.ids)) << c.name;
        EXPECT_EQ(cnn.transactionDepth(), 0) << c.name;
        cnn.execute(QStringLiteral("DELETE FROM [E1]"));
    }
}

TEST_F(TransactionTest, FailedScopedWorkLeavesTheCallersTransactionOpen)
{
    Transaction outer(cnn);
    add(1);
    boxes().answer(MsgResult::Ok, QString::number(vberr::DatabaseConstraint), QStringLiteral("Speichern"));
    {
        ErrorScope scope(boxes(), QStringLiteral("Speichern"));
        ScopedWork work(scope, [&]() -> Connection& { return cnn; });
        EXPECT_EQ(cnn.transactionDepth(), 2);
        scope.step([&] { add(2); });
        scope.step([&] { add(1); });  // duplicate key
        EXPECT_FALSE(work.commit());
    }
    EXPECT_EQ(cnn.transactionDepth(), 1);
    EXPECT_EQ(ids(), QStringLiteral("1"));
    add(3);
    outer.commit();
    EXPECT_EQ(ids(), QStringLiteral("1,3"));
}

// A begin or a commit that fails shows the scope's box; nothing of the work stays.
TEST_F(TransactionTest, ScopedWorkReportsAFailedBeginAndAFailedCommit)
{
    boxes().answer(MsgResult::Ok, QStringLiteral("VB-Fehler: 424\n"), QStringLiteral("Speichern"));
    {
        ErrorScope scope(boxes(), QStringLiteral("Speichern"));
        ScopedWork work(scope, []() -> Connection& { throw VbError(vberr::ObjectRequired); });
        EXPECT_FALSE(work.begun());
        EXPECT_FALSE(work.commit());
        EXPECT_FALSE(work.commitUnlessCancelled());
        EXPECT_EQ(scope.failures(), 1);
    }

    // The engine refuses the commit: a reference checked only at the end of the transaction.
    cnn.execute(QStringLiteral("PRAGMA foreign_keys=ON"));
    cnn.execute(QStringLiteral("CREATE TABLE [P] ([ID] INTEGER PRIMARY KEY)"));
    cnn.execute(QStringLiteral("CREATE TABLE [C] ([PID] INTEGER REFERENCES [P]([ID]) DEFERRABLE INITIALLY DEFERRED)"));
    for (const bool unlessCancelled : {false, true}) {
        boxes().answer(MsgResult::Ok, QStringLiteral("FOREIGN KEY"), QStringLiteral("Speichern"));
        ErrorScope scope(boxes(), QStringLiteral("Speichern"));
        {
            ScopedWork work(scope, [&]() -> Connection& { return cnn; });
            scope.step([&] { add(1); });
            scope.step([&] { cnn.execute(QStringLiteral("INSERT INTO [C] ([PID]) VALUES (7)")); });
            // OK in the commit's box: commit() reports the failure, commitUnlessCancelled() goes on.
            EXPECT_EQ(unlessCancelled ? work.commitUnlessCancelled() : work.commit(), unlessCancelled);
        }
        EXPECT_EQ(scope.failures(), 1);
        EXPECT_EQ(ids(), QString());
        EXPECT_EQ(cnn.transactionDepth(), 0);
    }
}

}  // namespace
}  // namespace velm::test
