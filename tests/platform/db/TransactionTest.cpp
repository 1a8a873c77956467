#include "DbTestFixture.h"

#include "platform/db/Transaction.h"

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

}  // namespace
}  // namespace velm::test
