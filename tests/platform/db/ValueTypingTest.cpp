// Values are stored and read back by the declared type of their column.
#include "DbTestFixture.h"

#include <cmath>

namespace velm::test {
namespace {

// Gives E1, E2 and T one row each, so the tests can open a whole table and write to its first row
// without naming a key.
class ValueTyping : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The CHECK clauses look at the storage class of D and X: a date or a Double that reached
        // the table as text would fail the write at once, instead of being converted on reading
        // and passing unnoticed.
        openNew(QStringLiteral("project"),
                QStringLiteral("CREATE TABLE T ([ID] LONG, [D] DATETIME CHECK (typeof([D]) IN ('integer','real','null')),"
                               " [X] DOUBLE CHECK (typeof([X]) IN ('integer','real','null')), [S] TEXT COLLATE JET);"
                               "INSERT INTO T (ID) VALUES (1);"
                               "INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'A', 1);"
                               "INSERT INTO E2 (ID, VNR) VALUES (1, 0);"));
    }

    // Writes a value through a recordset on table.column and reads it back from a new one.
    Variant roundTrip(const QString& table, const QString& column, const Variant& v)
    {
        // There is no WHERE and no moveFirst(), so this relies on the table having one row and on
        // a new recordset standing on it. The second recordset makes sure the value returned has
        // been through the database and is not the first one's edited field.
        const QString sql = QStringLiteral("SELECT * FROM ") + Connection::quoteName(table);
        Recordset rs = cnn.openRecordset(sql);
        rs.setField(column, v);
        rs.update();
        return cnn.openRecordset(sql).field(column);
    }
};

// The cases run one after another on the same rows, so each finds what the earlier ones left
// there; E1.ID, for instance, is 2 after its case.
TEST_F(ValueTyping, ValuesComeBackInTheKindOfTheirColumn)
{
    // The date of 31.12.1899 is day 1, as day 0 is 30.12.1899, and the .25 in 45000.25 is a
    // quarter of a day. A Single 0.1 put into X keeps its own inexact value, about 0.1000000015,
    // and is not rounded to the Double 0.1. Text of blanks only becomes Null in a numeric column.
    struct Case {
        const char* table;
        const char* column;
        Variant in;
        Variant out;
    } cases[] = {
        {"E1", "AKT", Variant::boolean(false), Variant::boolean(false)},
        {"E1", "AKT", Variant::boolean(true), Variant::boolean(true)},
        {"E1", "AKT", Variant::integer(-1), Variant::boolean(true)},
        {"E1", "AKT", Variant::string(QStringLiteral("Falsch")), Variant::boolean(false)},
        {"E1", "ID", Variant::dbl(2.5), Variant::lng(2)},  // halves to even
        {"E1", "KOM", Variant::dbl(1.5), Variant::string(QStringLiteral("1.5"))},
        {"E1", "KOM", Variant::string(QString()), Variant::string(QString())},  // the data layer makes "" Null
        {"E2", "VNR", Variant::string(QStringLiteral(" 7 ")), Variant::integer(7)},
        {"E2", "MC", Variant::dbl(12.345), Variant::single(12.345f)},
        {"E2", "MC", Variant::integer(3), Variant::single(3.0f)},
        {"E2", "MC", Variant::boolean(true), Variant::single(-1.0f)},
        {"E2", "MC", Variant::string(QStringLiteral("   ")), Variant::null()},
        {"E2", "MC", Variant(), Variant::null()},
        {"E2", "CKENN", Variant::string(QStringLiteral("B-12")), Variant::string(QStringLiteral("B-12"))},
        {"T", "D", Variant::date(45000.25), Variant::date(45000.25)},
        {"T", "D", Variant::string(QStringLiteral("31.12.1899")), Variant::date(1.0)},
        {"T", "X", Variant::single(0.1f), Variant::dbl(double(0.1f))},
        {"T", "X", Variant::dbl(0.1), Variant::dbl(0.1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1.%2 <- %3").arg(QLatin1String(c.table), QLatin1String(c.column), c.in.debugText()).toStdString());
        EXPECT_EQ(roundTrip(QLatin1String(c.table), QLatin1String(c.column), c.in).debugText(), c.out.debugText());
    }
    // Boolean True is -1 in integer terms.
    EXPECT_EQ(cnn.openRecordset(QStringLiteral("SELECT [AKT] FROM [E1]")).field(0).toInteger(), 0);
}

TEST_F(ValueTyping, GermanNumberTextIsStoredAsNumber)
{
    // With the comma as separator "12,345" means a little over twelve, not twelve thousand.
    setSessionDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(roundTrip(QStringLiteral("E2"), QStringLiteral("MC"), Variant::string(QStringLiteral("12,345"))), Variant::single(12.345f));
    // typeof() asks the engine for the storage class, so a number kept as text would show here
    // even if it read back correctly.
    EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT typeof([MC]) FROM [E2]")), Variant::string(QStringLiteral("real")));
    // The nearest Single to 12.345 differs from it by less than 5e-7, hence a tolerance instead of
    // equality.
    EXPECT_NEAR(cnn.scalar(QStringLiteral("SELECT [MC] FROM [E2]")).toDouble(), 12.345, 1e-6);
    // A Single read back shows as the session writes it.
    EXPECT_EQ(cnn.openRecordset(QStringLiteral("SELECT [MC] FROM [E2]")).field(0).toString(), QStringLiteral("12,345"));
}

// A value that is no number for a numeric column is refused wherever it comes from, and nothing is stored.
TEST_F(ValueTyping, TextThatIsNoNumberIsRefused)
{
    // The separator decides about "12.345": with the comma set, a point is no decimal sign and the
    // text is refused.
    setSessionDecimalSeparator(QLatin1Char(','));
    for (const char* bad : {"12abc", "12.345", "1,2,3", "abc", "--1"}) {
        SCOPED_TRACE(bad);
        Recordset rs = cnn.openRecordset(QStringLiteral("SELECT * FROM [E2]"));
        try {
            rs.setField(QStringLiteral("MC"), Variant::string(QString::fromUtf8(bad)));
            ADD_FAILURE() << "accepted";
        } catch (const VbError& e) {
            // The error must name both column and table, so that whoever sees it can find the
            // value that was refused.
            EXPECT_EQ(e.number(), vberr::DatabaseConstraint);
            EXPECT_TRUE(e.description().contains(QStringLiteral("[MC]")) && e.description().contains(QStringLiteral("[E2]")))
                << e.what();
        }
        // An update after a refused setField() must neither fail nor write; MC still holds the
        // Null it has had since the fixture's insert.
        rs.update();
        EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT typeof([MC]) FROM [E2]")), Variant::string(QStringLiteral("null")));
    }
    // These statements go to the engine without a recordset, so the refusal has to come from the
    // table itself. The text "12,345" is refused here although the session writes numbers with a
    // comma: that reading belongs to the recordset, not to a bound parameter. VNR takes neither a
    // fraction nor 40000, which is above 32767.
    struct Raw {
        const char* sql;
        Params params;
    } raws[] = {
        {"UPDATE [E2] SET [MC]=?", {Variant::string(QStringLiteral("12abc"))}},
        {"UPDATE [E2] SET [MC]=?", {Variant::string(QStringLiteral("12,345"))}},
        {"UPDATE [E2] SET [MC]='x'", {}},
        {"UPDATE [E2] SET [VNR]=?", {Variant::dbl(1.5)}},
        {"UPDATE [E2] SET [VNR]=?", {Variant::lng(40000)}},
        {"UPDATE [E1] SET [AKT]=?", {Variant::lng(2)}},
        {"INSERT INTO [E2] ([ID],[T2]) VALUES (2, ?)", {Variant::string(QStringLiteral("warm"))}},
    };
    for (const Raw& r : raws) {
        SCOPED_TRACE(r.sql);
        EXPECT_EQ(errorOf([&] { cnn.execute(QString::fromUtf8(r.sql), r.params); }), vberr::DatabaseConstraint);
    }
    // The fixture's row has ID 1 and no MC, so a count of 0 shows that no update got through and
    // that the row with ID 2 was not inserted.
    EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [E2] WHERE [MC] IS NOT NULL OR [ID]=2")), Variant::lng(0));
}

// The refusal is expected from setField() itself, before any update(). The numbers lie just or
// well beyond their columns: 32768 is one more than a 16-bit integer holds, 3e9 exceeds the 32-bit
// limit of 2147483647, and 1e39 exceeds the largest Single, about 3.4e38.
TEST_F(ValueTyping, OutOfRangeIsRefused)
{
    struct Case {
        const char* table;
        const char* column;
        Variant v;
    } cases[] = {
        {"E2", "VNR", Variant::lng(32768)},
        {"E1", "ID", Variant::dbl(3e9)},
        {"E2", "MC", Variant::dbl(1e39)},
        {"E2", "MC", Variant::missing()},
        {"E1", "AKT", Variant::string(QStringLiteral("vielleicht"))},
        {"T", "D", Variant::string(QStringLiteral("gestern"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        Recordset rs = cnn.openRecordset(QStringLiteral("SELECT * FROM ") + QLatin1String(c.table));
        EXPECT_EQ(errorOf([&] { rs.setField(QLatin1String(c.column), c.v); }), vberr::DatabaseConstraint);
    }
}

// A computed column has no declared type, so its kind follows from the value: a whole number gives
// Long, a fraction gives Double.
TEST_F(ValueTyping, ExpressionsReadByTheirValue)
{
    Recordset rs = cnn.openRecordset(QStringLiteral("SELECT COUNT(*) AS N, 'x' AS T, 1.5 AS R, NULL AS Z FROM [E1]"));
    // Asked for as "n" though the query calls it N: field names are found without regard to case.
    EXPECT_EQ(rs.field(QStringLiteral("n")), Variant::lng(1));
    EXPECT_EQ(rs.field(QStringLiteral("T")), Variant::string(QStringLiteral("x")));
    EXPECT_EQ(rs.field(QStringLiteral("R")), Variant::dbl(1.5));
    EXPECT_TRUE(rs.field(QStringLiteral("Z")).isNull());
}

}  // namespace
}  // namespace velm::test
