/*
 * Pins down how text compares in a project database: the order that ORDER BY gives, the sign of a
 * direct JetCollation::compare call, and what LIKE matches. The sorting and LIKE tests write rows
 * to a new database and read them back through column0, so they cover the SQL path, while the
 * comparison test needs no database.
 */
#include "DbTestFixture.h"

#include "platform/db/JetCollation.h"

namespace velm::test {
namespace {

TEST_F(DbTest, TextSortsLikeJetWithUmlauts)
{
    openNew(QStringLiteral("project"));
    const QStringList words{QStringLiteral("Zebra"), QStringLiteral("über"), QStringLiteral("Öl"), QStringLiteral("baum"),
                            QStringLiteral("Affe"), QStringLiteral("Ufer"), QStringLiteral("Äther"), QStringLiteral("Ofen"),
                            QStringLiteral("Bär")};
    for (int i = 0; i < words.size(); ++i)
        cnn.execute(QStringLiteral("INSERT INTO [E1] ([ID],[KEN]) VALUES (?,?)"), {Variant::lng(i + 1), Variant::string(words[i])});
    // An umlaut sorts beside its base letter and case does not count: "über" comes before "Ufer"
    // because b precedes f, and "baum" stands between "Bär" and "Ofen" although its lower-case b
    // has a higher code than O.
    EXPECT_EQ(column0(QStringLiteral("SELECT [KEN] FROM [E1] ORDER BY [KEN]")),
              QStringLiteral("Affe,Äther,Bär,baum,Ofen,Öl,über,Ufer,Zebra"));
}

TEST(JetCollation, ComparesWithoutRegardToCase)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"m", "M", 0}, {"äpfel", "Äpfel", 0}, {"STRASSE", "strasse", 0}, {"Apfel", "Äpfel", -1},
        {"a7", "B1", -1}, {"Z", "ä", 1}, {"", "a", -1}, {"Probe 10", "probe 10", 0},
    };
    for (const Case& c : cases) {
        const int r = JetCollation::compare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Reduces the result to -1, 0 or 1, so compare may return any magnitude: 5 gives 1 - 0 =
        // 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
}

TEST_F(DbTest, LikeIgnoresCaseAndKnowsEscape)
{
    openNew(QStringLiteral("project"),
            QStringLiteral("INSERT INTO E1 (ID, KEN) VALUES (1, 'Äpfel grün');"
                           "INSERT INTO E1 (ID, KEN) VALUES (2, '100%');"
                           "INSERT INTO E1 (ID, KEN) VALUES (3, '1000');"
                           "INSERT INTO E1 (ID, KEN) VALUES (4, 'a_b');"
                           "INSERT INTO E1 (ID, KEN) VALUES (5, 'axb');"));
    // With '!' as escape, "100!%" matches only the literal '100%', while plain "100%" also takes
    // '1000'. "%%0%0" needs two zeros with one at the end, so '100%' drops out.
    struct Case {
        const char* sql;
        const char* pattern;
        const char* rows;
    } cases[] = {
        {"SELECT [ID] FROM [E1] WHERE [KEN] LIKE ? ORDER BY [ID]", "äpfel%", "1"},
        {"SELECT [ID] FROM [E1] WHERE [KEN] LIKE ? ORDER BY [ID]", "%GRÜN", "1"},
        {"SELECT [ID] FROM [E1] WHERE [KEN] LIKE ? ORDER BY [ID]", "100%", "2,3"},
        {"SELECT [ID] FROM [E1] WHERE [KEN] LIKE ? ESCAPE '!' ORDER BY [ID]", "100!%", "2"},
        {"SELECT [ID] FROM [E1] WHERE [KEN] LIKE ? ORDER BY [ID]", "A_B", "4,5"},
        {"SELECT [ID] FROM [E1] WHERE [KEN] LIKE ? ESCAPE '!' ORDER BY [ID]", "A!_B", "4"},
        {"SELECT [ID] FROM [E1] WHERE [KEN] LIKE ? ORDER BY [ID]", "%%0%0", "3"},
        {"SELECT [ID] FROM [E1] WHERE [KEN] NOT LIKE ? ORDER BY [ID]", "%0%", "1,4,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(column0(QString::fromUtf8(c.sql), {Variant::string(QString::fromUtf8(c.pattern))}), QString::fromUtf8(c.rows));
    }
}

}  // namespace
}  // namespace velm::test
