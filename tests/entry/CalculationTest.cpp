// The density calculation against a working copy of a project database.
#include "entry/clsBERECHNEN.h"

#include "testing/ScriptedBoxes.h"
#include "testing/SessionFixture.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QProgressBar>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace velm {
namespace {

using test::boxes;

// One A2 row: MS, MW, VW, VS, RHS (nullopt for Null).
struct Results {
    // An empty optional keeps Null apart from a computed 0, which the VS and RHS checks below rely
    // on.
    std::optional<float> MS, MW, VW, VS, RHS;
};

std::optional<float> num(const Variant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toSingle();
}

std::vector<Results> a2(Session& s, int id)
{
    std::vector<Results> out;
    Recordset rs = s.cnnX->openRecordset(
        QStringLiteral("SELECT [VNR], [MS], [MW], [VW], [VS], [RHS] FROM [A2] WHERE [ID]=? ORDER BY [VNR]"),
        {Variant::lng(id)});
    for (; !rs.eof(); rs.moveNext()) {
        // With this check holding, a position in the returned vector is also the test number, so
        // callers can index by VNR.
        EXPECT_EQ(rs.field(0).toInteger(), static_cast<int>(out.size())) << "A2 rows by VNR without gaps";
        out.push_back({num(rs.field(1)), num(rs.field(2)), num(rs.field(3)), num(rs.field(4)), num(rs.field(5))});
    }
    return out;
}

// A project with record 1 active (and record 2 beside it), tests given as SQL value lists
// "VNR, MC, VC, M1, M2, T2".
test::SessionOptions project(const QStringList& tests, const QStringList& more = {})
{
    // AKT = 1 marks the record the calculation works on. Record 2 has no tests here and stays
    // inactive.
    test::SessionOptions o;
    o.projectSql << QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (1, 'P1', NULL, 1), (2, 'P2', NULL, 0)");
    for (const QString& t : tests)
        o.projectSql << QStringLiteral("INSERT INTO E2 (ID, VNR, MC, VC, M1, M2, T2) VALUES (1, %1)").arg(t);
    // These statements run after the E1 and E2 rows are in place, so a test can add old results or
    // a trigger to them.
    o.projectSql << more;
    return o;
}

TEST(Calculation, WorkedTestAndProgress)
{
    // Worked through: MS = 45 - 20 = 25, MW = 135 - 45 = 90, VW = 90 / 0.998203 = 90.162, VS = 100
    // - 90.162 = 9.838, RHS = 25 / 9.838 = 2.541.
    test::SessionFixture f(project({QStringLiteral("0, 20, 100, 135, 45, 20")},
                                   {QStringLiteral("INSERT INTO A2 (ID, VNR, MS) VALUES (2, 0, 7)")}));
    QProgressBar bar;
    std::vector<int> progress;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&](int v) { progress.push_back(v); });
    // Starting from 55 makes the first 0 in the list show that a bar left at an old value is set
    // back. The clear drops the 55 itself.
    bar.setValue(55);
    progress.clear();
    f.session().pgbBERECHNEN = &bar;

    clsBERECHNEN calc(f.session());
    EXPECT_TRUE(calc.BERECHNUNG());

    const auto r = a2(f.session(), 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FLOAT_EQ(*r[0].MS, 25.0f);
    EXPECT_FLOAT_EQ(*r[0].MW, 90.0f);
    // The expected value divides in double and rounds to single once, at the end, to match the
    // stored figure.
    EXPECT_FLOAT_EQ(*r[0].VW, static_cast<float>(90.0 / double(0.998203f)));
    EXPECT_NEAR(*r[0].VW, 90.162, 1e-3);
    EXPECT_NEAR(*r[0].VS, 9.838, 1e-3);
    EXPECT_NEAR(*r[0].RHS, 2.541, 1e-3);
    EXPECT_EQ(progress, (std::vector<int>{0, 40, 60, 100}));
    // Another record's results are not touched.
    ASSERT_EQ(a2(f.session(), 2).size(), 1u);
    EXPECT_FLOAT_EQ(*a2(f.session(), 2)[0].MS, 7.0f);
}

TEST(Calculation, RecordWithoutTestsGetsOneRowWithoutResults)
{
    test::SessionFixture f(project({}));
    EXPECT_TRUE(clsBERECHNEN(f.session()).BERECHNUNG());
    const auto r = a2(f.session(), 1);
    ASSERT_EQ(r.size(), 1u);
    // The row exists, but each of its five results is Null, not 0.
    EXPECT_FALSE(r[0].MS || r[0].MW || r[0].VW || r[0].VS || r[0].RHS);
}

// Results that cannot be computed stay Null; those that can are stored.
TEST(Calculation, ResultsThatCannotBeComputedAreNull)
{
    const float vw = static_cast<float>(90.0 / double(0.998203f));
    test::SessionFixture f(project({
        QStringLiteral("0, 20, 100, 135, 45, 40"),                  // temperature outside the table
        QStringLiteral("1, 20, %1, 135, 45, 20").arg(double(vw), 0, 'g', 9),  // VC equal to VW
        QStringLiteral("2, 20, 100, NULL, 45, 20"),                 // empty M1
        QStringLiteral("3, NULL, 100, 135, 45, NULL"),              // empty MC and T2
    }));
    boxes().answer(MsgResult::Ok, QStringLiteral("Datenfehler: Wertebereich überschritten!"),
                   QStringLiteral("Wasserdichte"));
    EXPECT_TRUE(clsBERECHNEN(f.session()).BERECHNUNG());
    // Test 3 has no temperature at all and must not raise the message; only a value outside the
    // table does.
    EXPECT_EQ(boxes().boxes().size(), 1u) << "one range message, for the test at 40 °C";

    const auto r = a2(f.session(), 1);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_FLOAT_EQ(*r[0].MS, 25.0f);
    EXPECT_FLOAT_EQ(*r[0].MW, 90.0f);
    // Without a water density VW is missing, and VS and RHS, which build on it, are missing too.
    // MS and MW need masses only.
    EXPECT_FALSE(r[0].VW || r[0].VS || r[0].RHS);

    EXPECT_FLOAT_EQ(*r[1].VW, vw);
    EXPECT_EQ(*r[1].VS, 0.0f);
    // A VS of 0 is a valid result, but 25 / 0 is not, so RHS is Null, and the single box counted
    // above shows that this division raises no message.
    EXPECT_FALSE(r[1].RHS);

    EXPECT_FLOAT_EQ(*r[2].MS, 25.0f);
    // The missing M1 removes MW and with it the chain VW, VS, RHS; MS = 45 - 20 still stands.
    EXPECT_FALSE(r[2].MW || r[2].VW || r[2].VS || r[2].RHS);

    // MS lacks MC and VW lacks the temperature, while MW = 135 - 45 needs neither.
    EXPECT_FALSE(r[3].MS || r[3].VW || r[3].VS || r[3].RHS);
    EXPECT_FLOAT_EQ(*r[3].MW, 90.0f);
}

TEST(Calculation, FewerTestsLeaveTheResultsBeyondThemAlone)
{
    QStringList tests, old;
    for (int i = 0; i < 8; ++i)
        tests << QStringLiteral("%1, 20, 100, 135, 45, 20").arg(i);
    // The old values 1 to 5 differ from what the tests compute, so a row shows whether it was
    // rewritten.
    for (int i = 0; i < 10; ++i)
        old << QStringLiteral("INSERT INTO A2 (ID, VNR, MS, MW, VW, VS, RHS) VALUES (1, %1, 1, 2, 3, 4, 5)").arg(i);
    test::SessionFixture f(project(tests, old));
    EXPECT_TRUE(clsBERECHNEN(f.session()).BERECHNUNG());
    const auto r = a2(f.session(), 1);
    ASSERT_EQ(r.size(), 10u);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(*r[i].RHS, 2.541, 1e-3) << i;
    // Rows 8 and 9 have no test behind them and keep their old values.
    for (int i = 8; i < 10; ++i) {
        EXPECT_EQ(*r[i].MS, 1.0f) << i;
        EXPECT_EQ(*r[i].RHS, 5.0f) << i;
    }
}

// A quotient beyond single precision is a run-time error: OK goes on without that result,
// Cancel stops with False and writes nothing.
TEST(Calculation, OverflowBoxOkGoesOnCancelWritesNothing)
{
    // Test 0 gives MS = 3e38, MW = 0 and VS = 0.5, so RHS would be 6e38, above the single limit of
    // about 3.4e38. Test 1 is an ordinary one that shows whether the run went on.
    const QStringList tests = {QStringLiteral("0, 0, 0.5, 3e38, 3e38, 20"), QStringLiteral("1, 20, 100, 135, 45, 20")};
    {
        test::SessionFixture f(project(tests));
        boxes().answer(MsgResult::Ok, QStringLiteral("VB-Fehler:6\n"), QStringLiteral("Auswerten/Neuberechnen"));
        EXPECT_TRUE(clsBERECHNEN(f.session()).BERECHNUNG());
        EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);
        EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
        const auto r = a2(f.session(), 1);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_NEAR(*r[0].VS, 0.5, 1e-6);
        EXPECT_FALSE(r[0].RHS);
        EXPECT_NEAR(*r[1].RHS, 2.541, 1e-3);
    }
    {
        test::SessionFixture f(project(tests));
        QProgressBar bar;
        f.session().pgbBERECHNEN = &bar;
        boxes().answer(MsgResult::Cancel, QStringLiteral("VB-Fehler:6"), QStringLiteral("Auswerten/Neuberechnen"));
        EXPECT_FALSE(clsBERECHNEN(f.session()).BERECHNUNG());
        // Not even the results of test 0 found before the overflow reach A2.
        EXPECT_TRUE(a2(f.session(), 1).empty());
        EXPECT_EQ(bar.value(), 40) << "the progress stays where it stood";
    }
}

// A write that fails: Cancel leaves A2 as it was before the calculation, rows already
// written included.
TEST(Calculation, CancelAfterAFailedWriteLeavesTheResultsAsTheyWere)
{
    // The trigger refuses only VNR 2, so the failure comes at the last of three tests. In SQLite,
    // RAISE(ABORT) undoes just the failing statement, so rows written before it must be taken back
    // separately.
    test::SessionFixture f(project(
        {QStringLiteral("0, 20, 100, 135, 45, 20"), QStringLiteral("1, 20, 100, 135, 45, 20"),
         QStringLiteral("2, 20, 100, 135, 45, 20")},
        {QStringLiteral("INSERT INTO A2 (ID, VNR, MS) VALUES (1, 0, 9)"),
         QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON A2 WHEN NEW.VNR = 2 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")}));
    boxes().answer(MsgResult::Cancel, QStringLiteral("VB-Fehler:"), QStringLiteral("Auswerten/Neuberechnen"));
    EXPECT_FALSE(clsBERECHNEN(f.session()).BERECHNUNG());
    const auto r = a2(f.session(), 1);
    // One row with MS 9 and no RHS is the old state; a surviving new row 0 would hold 25 and
    // 2.541.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(*r[0].MS, 9.0f);
    EXPECT_FALSE(r[0].RHS);
}

}  // namespace
}  // namespace velm
