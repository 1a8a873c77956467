// Writing back through a recordset: number texts as the column takes them, statements reused
// across renewals of the statement cache, and queries that learn whether they are updatable.

#include "DbTestFixture.h"

#include "platform/db/ColumnInfo.h"

#include <QRandomGenerator>

#include <cstring>

namespace velm::test {
namespace {

class RecordsetWriteBackTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        openNew(QStringLiteral("project"),
                QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'A1', 1);"
                               "INSERT INTO E2 (ID, VNR, MC) VALUES (1, 0, 1), (1, 1, 2), (1, 2, 3);"));
    }

    // The value a text becomes in E2.MC (SINGLE) or A3.X (DOUBLE) through a recordset, and
    // through the column's own rules; both as debug text, a refusal as "refused <number>".
    std::pair<QString, QString> bothWays(const QString& column, const QString& text)
    {
        const QString table = column == u"MC" ? QStringLiteral("E2") : QStringLiteral("T");
        Recordset rs = cnn.openRecordset(QStringLiteral("SELECT [%1] FROM [%2]").arg(column, table));
        rs.moveFirst();
        QString viaRecordset;
        try {
            rs.setField(0, Variant::string(text));
            viaRecordset = rs.field(0).debugText();
        } catch (const VbError& e) {
            viaRecordset = QStringLiteral("refused %1: %2").arg(e.number()).arg(e.description());
        }
        rs.cancelUpdate();
        QString viaColumn;
        try {
            viaColumn = cnn.findColumn(table, column)->accept(Variant::string(text)).debugText();
        } catch (const VbError& e) {
            viaColumn = QStringLiteral("refused %1: %2").arg(e.number()).arg(e.description());
        }
        return {viaRecordset, viaColumn};
    }
};

// Typed number texts become exactly the value the column's rules give, bit for bit, in both
// decimal forms; texts of any other shape are refused or taken as the rules say.
TEST_F(RecordsetWriteBackTest, NumberTextsBecomeTheValueOfTheColumnRules)
{
    cnn.execute(QStringLiteral("CREATE TABLE [T] ([X] DOUBLE)"));
    cnn.execute(QStringLiteral("INSERT INTO [T] ([X]) VALUES (0)"));
    const char* texts[] = {
        "0", "-0", "7", "007", "20,125", "20.125", "-3,5", "0,1", "123456789012345678", "3,4028234663852886e38",
        "340282366920938463463374607431768211456", "3402823466385288600000000000000000000000",
        "1,", ",5", "-", "--1", "+2", " 4", "4 ", "1,2,3", "1e3", "1,5E-2", "12a", "", "   ", "0,000000000000000000001",
        "99999999999999999999999999999999999999999", "1.000,5",
    };
    for (QChar sep : {QLatin1Char(','), QLatin1Char('.')}) {
        setSessionDecimalSeparator(sep);
        for (const QString& column : {QStringLiteral("MC"), QStringLiteral("X")}) {
            for (const char* t : texts) {
                const auto [viaRecordset, viaColumn] = bothWays(column, QString::fromLatin1(t));
                EXPECT_EQ(viaRecordset.toStdString(), viaColumn.toStdString()) << column.toStdString() << " '" << t << "' sep " << sep.toLatin1();
            }
        }
    }
    // Many random plain texts: the same bits as the general conversion.
    setSessionDecimalSeparator(QLatin1Char(','));
    QRandomGenerator random(20240611);
    const ColumnInfo* single = cnn.findColumn(QStringLiteral("E2"), QStringLiteral("MC"));
    const ColumnInfo* dbl = cnn.findColumn(QStringLiteral("T"), QStringLiteral("X"));
    Recordset s = cnn.openRecordset(QStringLiteral("SELECT [MC] FROM [E2]"));
    Recordset d = cnn.openRecordset(QStringLiteral("SELECT [X] FROM [T]"));
    s.moveFirst();
    d.moveFirst();
    for (int i = 0; i < 20000; ++i) {
        QString text = random.bounded(4) == 0 ? QStringLiteral("-") : QString();
        const int digits = 1 + int(random.bounded(20));
        const int point = int(random.bounded(digits + 1));
        for (int k = 0; k < digits; ++k) {
            if (k == point && k > 0)
                text += QLatin1Char(',');
            text += QChar(u'0' + char16_t(random.bounded(10)));
        }
        const Variant v = Variant::string(text);
        s.setField(0, v);
        d.setField(0, v);
        const double expectSingle = single->accept(v).rawNumber();
        const double expectDouble = dbl->accept(v).rawNumber();
        const double gotSingle = s.field(0).rawNumber();
        const double gotDouble = d.field(0).rawNumber();
        ASSERT_EQ(std::memcmp(&gotSingle, &expectSingle, sizeof(double)), 0) << text.toStdString();
        ASSERT_EQ(std::memcmp(&gotDouble, &expectDouble, sizeof(double)), 0) << text.toStdString();
    }
}

// A recordset keeps its update statement; when the connection's statement cache is renewed
// in between (more statements than it holds), the next update prepares it afresh.
TEST_F(RecordsetWriteBackTest, UpdatesGoOnAfterTheStatementCacheWasRenewed)
{
    Recordset rs = cnn.openRecordset(QStringLiteral("SELECT [MC] FROM [E2] WHERE [ID]=1 ORDER BY [VNR]"));
    rs.moveFirst();
    rs.setField(0, Variant::single(10));
    rs.update();
    for (int i = 0; i < 600; ++i)
        cnn.scalar(QStringLiteral("SELECT %1").arg(i));
    rs.moveNext();
    rs.setField(0, Variant::single(20));
    rs.update();
    for (int i = 0; i < 600; ++i)
        cnn.scalar(QStringLiteral("SELECT -%1").arg(i));
    rs.moveNext();
    rs.setField(0, Variant::single(30));
    rs.update();
    EXPECT_EQ(column0(QStringLiteral("SELECT [MC] FROM [E2] ORDER BY [VNR]")), QStringLiteral("10,20,30"));
    // Once the connection is closed, the kept statement is not used.
    cnn.close();
    rs.moveFirst();
    rs.setField(0, Variant::single(40));
    EXPECT_EQ(errorOf([&] { rs.update(); }), vberr::DatabaseError);
}

// Whether a query can carry the row id is learnt once per text, and learnt afresh after a
// change of the schema; a query that failed teaches nothing.
TEST_F(RecordsetWriteBackTest, QueriesLearnWhetherTheyAreUpdatable)
{
    const QString onNew = QStringLiteral("SELECT [A] FROM [NEU]");
    EXPECT_EQ(errorOf([&] { cnn.openRecordset(onNew); }), vberr::DatabaseNoItem);
    cnn.execute(QStringLiteral("CREATE TABLE [NEU] ([A] LONG)"));
    cnn.execute(QStringLiteral("INSERT INTO [NEU] ([A]) VALUES (1)"));
    Recordset rs = cnn.openRecordset(onNew);
    ASSERT_TRUE(rs.updatable());
    rs.moveFirst();
    rs.setField(0, Variant::lng(2));
    rs.update();
    EXPECT_EQ(column0(onNew), QStringLiteral("2"));

    // A view is read-only; the table that replaces it under the same name is not.
    const QString onView = QStringLiteral("SELECT [KEN] FROM [W]");
    cnn.execute(QStringLiteral("CREATE VIEW [W] AS SELECT [KEN] FROM [E1]"));
    EXPECT_FALSE(cnn.openRecordset(onView).updatable());
    EXPECT_FALSE(cnn.openRecordset(onView).updatable());
    cnn.execute(QStringLiteral("DROP VIEW [W]"));
    cnn.execute(QStringLiteral("CREATE TABLE [W] ([KEN] TEXT)"));
    EXPECT_TRUE(cnn.openRecordset(onView).updatable());
}

}  // namespace
}  // namespace velm::test
