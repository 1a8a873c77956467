// Counting, listing, deleting and searching, and the names and operators the object refuses.

#include "DatenFixture.h"

#include "platform/core/VbError.h"

namespace velm::test {
namespace {

// Checks the calls that select rows rather than carry values: searching for ids, deleting,
// counting and listing, mostly on E1 and E2 objects created straight from the session. Bad names
// and incomplete criteria mostly end in a message box and a false result, and the tables are
// compared afterwards to show that nothing ran. Result variables are preset with marker values
// such as 42 or 9, so a call that leaves its output alone can be told from one that fills it. An
// object's table, id and key settings persist between calls, so the order of the statements inside
// a test matters.
const QString kDatenfehler = QStringLiteral("Datenfehler");

class QueryTest : public DatenTest {
protected:
    // Brings E1 to eight records: 0, 1, 2, 3, 5, 6, 7 and 40000. Id 40000 exceeds 16 bits, and
    // record 0 is active and has the lowest id. "50 Ton" and "AxB" are what "50% Ton" and "a_b"
    // would also match if % and _ acted as wildcards.
    QStringList extraSql() override
    {
        return {
            "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (0, 'M', 'Mehrfachauswertung', 1), "
            "(40000, 'Äpfel 50% Ton', 'x', 0), (5, '50 Ton', 'y', 0), (6, 'A_B', 'z', 0), (7, 'AxB', NULL, 0)",
        };
    }
};

// ---- Refused names -------------------------------------------------------------------------

TEST_F(QueryTest, NamesThatAreNoColumnsAreRefusedBeforeAnySqlRuns)
{
    const QStringList before = rows("SELECT ID, KEN, KOM, AKT FROM E1 ORDER BY ID");
    const QStringList e2Before = allE2();
    // The text closes the bracketed column name and continues with a statement of its own, so a
    // name pasted into the SQL would change or drop a table.
    const QString hostile = QStringLiteral("KEN]=1; DROP TABLE [E2]; --");
    // Queues one answer for a box titled "Datenfehler" and expects false, so every call passed in
    // has to report its refusal.
    const auto refused = [&](const std::function<bool()>& call) {
        boxes().answer(MsgResult::Ok, QString(), kDatenfehler);
        EXPECT_FALSE(call());
    };
    clsDATEN d(session());
    refused([&] { return d.DVTT(hostile, QStringLiteral("x")); });
    refused([&] { return d.DVTT(QStringLiteral("KEN"), QStringLiteral("x"), hostile); });
    refused([&] { return d.DVTT(QStringLiteral("KEN"), QStringLiteral("x"), hostile, Variant::integer(1)); });
    d.setESPK1(hostile);
    refused([&] { return d.DVTT(QStringLiteral("KEN"), QStringLiteral("x")); });
    // Each bad setting is put back before the next one is tried, so that the next call has a
    // single reason to be refused.
    d.setESPK1(QString());
    d.setESPID(hostile);
    refused([&] { return d.LOESCHEN(); });
    d.setESPID(QStringLiteral("ID"));
    d.setETABELLE(QStringLiteral("E1]; DELETE FROM [E1"));
    refused([&] { return d.DVTT(QStringLiteral("KEN"), QStringLiteral("x")); });
    d.setETABELLE(QStringLiteral("E1"));
    std::vector<std::int32_t> ids;
    refused([&] { return d.IDKRIT(ids, hostile, Variant::string("x")); });
    // DT reports the bad name by throwing instead of showing a box.
    EXPECT_THROW(d.DT(hostile), VbError);

    // A value given without its index name, or a later index name without the first.
    refused([&] { return d.DVTT(QStringLiteral("KEN"), QStringLiteral("x"), QString(), Variant::integer(1)); });
    refused([&] { return d.DVTT(QStringLiteral("KEN"), QStringLiteral("x"), QString(), Variant::missing(), QStringLiteral("ID")); });

    EXPECT_EQ(rows("SELECT ID, KEN, KOM, AKT FROM E1 ORDER BY ID"), before);
    EXPECT_EQ(allE2(), e2Before);
    for (const PromptRecord& box : boxes().boxes()) {
        EXPECT_EQ(box.title, kDatenfehler);
    }
}

// ---- Searching -------------------------------------------------------------------------------

TEST_F(QueryTest, SearchOperatorsComeFromTheListedSetOnly)
{
    clsDATEN d(session());
    struct Case {
        Variant value;
        QString op;
        QString used;
        std::vector<std::int32_t> ids;
    };
    // The third field is the operator reported back after the search. On text, LIKE finds the
    // value anywhere in the column; a word that is not in the list, even lower-case "like",
    // becomes "=", which still ignores case: "50 ton" finds "50 Ton".
    const std::vector<Case> cases = {
        {Variant::string("50% Ton"), "LIKE", "LIKE", {40000}},          // % matched literally
        {Variant::string("50"), "LIKE", "LIKE", {5, 40000}},            // contains, ordered by KEN
        {Variant::string("a_b"), "LIKE", "LIKE", {6}},                  // _ matched literally, no case
        {Variant::string("äpfel"), "LIKE", "LIKE", {40000}},            // Unicode case-insensitive
        {Variant::string("50 ton"), "like", "=", {5}},                  // lower case: equality
        {Variant::string("R2"), "; DELETE FROM E1", "=", {2}},
    };
    for (const Case& c : cases) {
        // The -1 must be gone afterwards: a successful search replaces the contents of the vector.
        std::vector<std::int32_t> ids{-1};
        // A copy, because the call writes the operator it used back through the pointer.
        QString op = c.op;
        const bool found = d.IDKRIT(ids, QStringLiteral("KEN"), c.value, &op);
        EXPECT_EQ(found, !c.ids.empty()) << c.value.debugText().toStdString();
        EXPECT_EQ(op, c.used);
        EXPECT_EQ(ids, c.ids) << c.value.debugText().toStdString();
    }

    // For a number LIKE is replaced by "=". The ids come out ascending because the searched column
    // is also the sort column.
    const std::vector<Case> numbers = {
        {Variant::lng(5), "LIKE", "=", {5}},
        {Variant::lng(5), "<", "<", {0, 1, 2, 3}},
        {Variant::integer(6), ">=", ">=", {6, 7, 40000}},
        {Variant::lng(5), "<>", "<>", {0, 1, 2, 3, 6, 7, 40000}},
        {Variant::lng(5), "OR 1=1", "=", {5}},
    };
    for (const Case& c : numbers) {
        std::vector<std::int32_t> ids;
        QString op = c.op;
        EXPECT_TRUE(d.IDKRIT(ids, QStringLiteral("ID"), c.value, &op));
        EXPECT_EQ(op, c.used);
        EXPECT_EQ(ids, c.ids) << c.op.toStdString();
    }
}

TEST_F(QueryTest, SearchOrderAndNothingFound)
{
    clsDATEN d(session());
    d.setESPIDW(3);  // the binding plays no part
    std::vector<std::int32_t> ids;
    ASSERT_TRUE(d.IDKRIT(ids));
    EXPECT_EQ(ids, std::vector<std::int32_t>({0, 1, 2, 3, 5, 6, 7, 40000}));
    // A name without a value does not filter, it sorts. Records 2, 3 and 7 tie with Null in KOM,
    // and the second name, ID, puts them in order.
    ASSERT_TRUE(d.IDKRIT(ids, QStringLiteral("KOM"), Variant::missing(), nullptr, QStringLiteral("ID")));
    EXPECT_EQ(ids, std::vector<std::int32_t>({2, 3, 7, 1, 0, 40000, 5, 6}));  // Null first, then by text

    std::vector<std::int32_t> untouched{42};
    QString op = QStringLiteral("LIKE");
    // Finding nothing is not an error: the result is false, no box is queued for it, and the
    // vector keeps its 42.
    EXPECT_FALSE(d.IDKRIT(untouched, QStringLiteral("KEN"), Variant::string("gibt es nicht"), &op));
    EXPECT_EQ(untouched, std::vector<std::int32_t>({42}));

    // A later criterion's value while the first has none.
    boxes().answer(MsgResult::Ok, QStringLiteral("VB-Error: "), kDatenfehler);
    EXPECT_FALSE(d.IDKRIT(untouched, QStringLiteral("KEN"), Variant::missing(), nullptr, QStringLiteral("ID"),
                          Variant::lng(1)));
    EXPECT_EQ(untouched, std::vector<std::int32_t>({42}));
}

TEST_F(QueryTest, NumbersAreComparedAsGivenNotRoundedToTheColumn)
{
    // Row set filters: a value that is no whole number of the column finds no row.
    auto d = e2();
    d->setESPIDW(2);
    // Filter values for VNR with the expected MC. Row VNR 3 holds 13. Where no row matches, the
    // call still succeeds and delivers 0.
    const std::vector<std::pair<Variant, float>> filters = {
        {Variant::dbl(2.5), 0},       // not the row VNR 2
        {Variant::lng(40000), 0},     // beyond the 16-bit column: no row, no failure
        {Variant::string("3"), 13},   // a number text still selects by number
        {Variant::dbl(3), 13},
    };
    for (const auto& [value, expected] : filters) {
        // Starts at 9 so that an expected 0 proves the variable was written.
        float mc = 9;
        EXPECT_TRUE(d->DTVS(QStringLiteral("MC"), mc, QStringLiteral("VNR"), value)) << value.debugText().toStdString();
        EXPECT_EQ(mc, expected) << value.debugText().toStdString();
    }

    // Search comparisons against a fractional bound.
    clsDATEN e1(session());
    // A bound rounded to 2 would show in all three lists: "<" would lose record 2, ">=" would gain
    // it, and "<>" would leave it out.
    const std::vector<std::tuple<QString, std::vector<std::int32_t>>> searches = {
        {"<", {0, 1, 2}},
        {">=", {3, 5, 6, 7, 40000}},
        {"<>", {0, 1, 2, 3, 5, 6, 7, 40000}},
    };
    for (const auto& [op, ids] : searches) {
        std::vector<std::int32_t> found;
        QString used = op;
        EXPECT_TRUE(e1.IDKRIT(found, QStringLiteral("ID"), Variant::dbl(2.5), &used));
        EXPECT_EQ(found, ids) << op.toStdString();
    }
    std::vector<std::int32_t> none{42};
    // Without an operator the search is for equality, and no whole id equals 2.5.
    EXPECT_FALSE(e1.IDKRIT(none, QStringLiteral("ID"), Variant::dbl(2.5)));
    EXPECT_EQ(none, std::vector<std::int32_t>({42}));
}

// ---- Deleting --------------------------------------------------------------------------------

TEST_F(QueryTest, DeleteTheRowSet)
{
    clsDATEN d(session());
    d.setETABELLE(QStringLiteral("E2"));
    d.setESPIDW(2);
    // Removes one of the five rows. The same call again finds nothing and still counts as success,
    // and the call without a criterion then removes the rest of record 2.
    ASSERT_TRUE(d.LOESCHEN(QStringLiteral("VNR"), Variant::integer(3)));
    EXPECT_EQ(tests().size(), 4);
    ASSERT_TRUE(d.LOESCHEN(QStringLiteral("VNR"), Variant::integer(3)));  // nothing left to delete
    ASSERT_TRUE(d.LOESCHEN());
    EXPECT_TRUE(tests().isEmpty());
    EXPECT_EQ(tests(3).size(), 1);

    // With no id column the delete would not be limited to one record. LOESCHEN refuses this,
    // unlike the counting calls below, which then cover the whole table.
    d.setESPID(QString());
    boxes().answer(MsgResult::Ok, QStringLiteral("VB-Error: "), kDatenfehler);
    EXPECT_FALSE(d.LOESCHEN());
    EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(tests(3).size(), 1);
}

// ---- Counting and listing --------------------------------------------------------------------

TEST_F(QueryTest, CountingFamily)
{
    clsDATEN d(session());
    EXPECT_EQ(d.ESPIDW(), 0);  // the multiple-evaluation record is the first active one here
    d.setESPIDW(2);
    d.setETABELLE(QStringLiteral("E2"));
    std::int16_t mini = 9, maxi = 9, an = 9;
    d.Index(&mini, &maxi, &an, QStringLiteral("VNR"));
    EXPECT_EQ(std::tuple(mini, maxi, an), std::tuple(std::int16_t(0), std::int16_t(4), std::int16_t(5)));

    d.setESPIDW(99);
    // With no rows, all three results are set to 0 and the values of the previous call do not
    // remain.
    d.Index(&mini, &maxi, &an, QStringLiteral("VNR"));
    EXPECT_EQ(std::tuple(mini, maxi, an), std::tuple(std::int16_t(0), std::int16_t(0), std::int16_t(0)));

    d.setESPID(QString());
    d.Index(&mini, &maxi, &an, QStringLiteral("ID"), Variant::lng(3), QStringLiteral("VNR"));
    EXPECT_EQ(an, 1);
    d.setESPK2(QStringLiteral("CKENN"));  // keys 2 and 3 do not filter while key 1 is empty
    d.setESPK2W(QStringLiteral("nichts"));
    d.Index(&mini, &maxi, &an, QStringLiteral("VNR"));
    // Without id and keys the count takes in five rows of record 2 and one of record 3.
    EXPECT_EQ(an, 6);
    // Now that key 1 is set, key 2 filters as well. Both name CKENN but ask for different values,
    // so no row can match until key 2 is removed below.
    d.setESPK1(QStringLiteral("CKENN"));
    d.setESPK1W(QStringLiteral("k"));  // compared like Jet: no case
    d.Index(&mini, &maxi, &an, QStringLiteral("VNR"));
    EXPECT_EQ(an, 0);
    d.setESPK2(QString());
    d.Index(&mini, &maxi, &an, QStringLiteral("VNR"));
    EXPECT_EQ(an, 6);

    // Values beyond 16 bits: INDEXL counts them, Index overflows in its box.
    clsDATEN e1(session());
    e1.setESPID(QString());
    std::int32_t lmin = 0, lmax = 0, lan = 0;
    e1.INDEXL(&lmin, &lmax, &lan, QStringLiteral("ID"));
    EXPECT_EQ(std::tuple(lmin, lmax, lan), std::tuple(0, 40000, 8));
    Variant vmax;
    // A null pointer is accepted for a result that is not wanted. The maximum comes back as a long
    // because 40000 does not fit 16 bits.
    e1.INDEXV(nullptr, &vmax, nullptr, QStringLiteral("ID"));
    EXPECT_EQ(vmax, Variant::lng(40000));
    boxes().answer(MsgResult::Ok, QStringLiteral("VB-Error: 6\n"), QStringLiteral("Index"));
    mini = maxi = an = 9;
    e1.Index(&mini, &maxi, &an, QStringLiteral("ID"));
    // After OK in the box the call carries on: the minimum 0 and the count 8 are delivered, and
    // only the maximum, which overflowed, keeps its 9.
    EXPECT_EQ(std::tuple(mini, maxi, an), std::tuple(std::int16_t(0), std::int16_t(9), std::int16_t(8)));

    // An earlier index name without its value.
    boxes().answer(MsgResult::Cancel, QStringLiteral("VB-Error: "), QStringLiteral("Index"));
    e1.Index(&mini, &maxi, &an, QStringLiteral("ID"), Variant::missing(), QStringLiteral("KEN"));
}

TEST_F(QueryTest, ListsOfIdsAndIdentifiers)
{
    clsDATEN d(session());
    std::vector<std::int32_t> ids;
    std::vector<QString> kens;
    d.LID(ids, true);
    d.LKEN(kens, true);
    // Record 0 is active too but is not listed; the full lists below leave it out as well and show
    // seven of the eight records.
    EXPECT_EQ(ids, std::vector<std::int32_t>({2, 3}));
    EXPECT_EQ(kens, std::vector<QString>({"R2", "R3"}));
    d.LID(ids);
    d.LKEN(kens);
    EXPECT_EQ(ids, std::vector<std::int32_t>({5, 6, 40000, 7, 1, 2, 3}));  // Ä sorts with A
    EXPECT_EQ(kens, std::vector<QString>({"50 Ton", "A_B", "Äpfel 50% Ton", "AxB", "R1", "R2", "R3"}));

    db().execute(QStringLiteral("UPDATE E1 SET AKT=0"));
    ids = {42};
    d.LID(ids, true);
    // With no active record left, the list is not emptied but stays as it was passed in.
    EXPECT_EQ(ids, std::vector<std::int32_t>({42}));
    d.setETABELLE(QStringLiteral("E2"));  // no KEN, no AKT: the error goes to the caller
    EXPECT_THROW(d.LKEN(kens), VbError);
}

}  // namespace
}  // namespace velm::test
