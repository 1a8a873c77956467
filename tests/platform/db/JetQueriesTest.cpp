// The queries the main window and the data-access object run, as they stand, find the rows
// Jet would find: Booleans compared with true, text without regard to case, Jet's order.
#include "DbTestFixture.h"

namespace velm::test {
namespace {

// The rows differ just where a comparison could go wrong: 'M' and 'm' by case alone, 'Äpfel' and
// 'Apfel' by the umlaut alone. IDs 0 to 2 have AKT set and 3 to 5 do not, and ID 0 is an ordinary
// record that a condition such as [ID]>0 leaves out.
const char* kRecords =
    "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (0, 'M', 'Mehrfachauswertung', 1);"
    "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (1, 'B1', 'zweiter', 1);"
    "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (2, 'a7', NULL, 1);"
    "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (3, 'm', 'klein', 0);"
    "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (4, 'Äpfel', NULL, 0);"
    "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (5, 'Apfel', NULL, 0);"
    "INSERT INTO A1 (ID, BONEU) VALUES (2, 1);"
    "INSERT INTO M1 (IDM, KOM) VALUES (1, 'Serie');";

// Each query runs through column0, so only the first selected column is compared, and an empty
// text means that no row was found. Where a case has no ORDER BY, the rows are expected in the
// order in which they were inserted.
TEST_F(DbTest, QueriesOfTheProgramFindWhatJetFinds)
{
    openNew(QStringLiteral("project"), QString::fromUtf8(kRecords));
    // Case is ignored but umlauts count: IN ('APFEL', 'A7') finds 5 and 2, not 4 ('Äpfel').
    // Likewise [KEN]<>'b1' drops 'B1', which leaves 0 and 2 of the three rows with AKT set.
    struct Case {
        const char* sql;
        Params params;
        const char* rows;  // first column of each row
    } cases[] = {
        {"SELECT [KEN],[KOM] FROM [E1] WHERE [AKT]=true ORDER BY [KEN]", {}, "a7,B1,M"},
        {"SELECT [ID],[KEN] FROM [E1] WHERE [AKT]=true and [ID]>0 ORDER BY [KEN]", {}, "2,1"},
        {"SELECT [ID] FROM [E1] WHERE [AKT]=true", {}, "0,1,2"},
        {"SELECT * FROM [E1] WHERE [AKT]=true", {}, "0,1,2"},
        {"SELECT [ID],[KEN] FROM [E1] WHERE [AKT]=true", {}, "0,1,2"},
        {"SELECT [ID] FROM [E1] WHERE [AKT]=false", {}, "3,4,5"},
        {"SELECT [ID] FROM [E1] WHERE [ID]=0", {}, "0"},
        {"SELECT * FROM [E1] WHERE [ID]=0", {}, "0"},
        {"SELECT * FROM [M1] WHERE [IDM]=1", {}, "1"},
        {"SELECT * FROM [A1] WHERE [ID]=0", {}, ""},
        {"SELECT * FROM [A1] WHERE [ID]=?", {Variant::lng(2)}, "2"},
        {"SELECT * FROM [E1] ORDER BY [ID] Desc", {}, "5,4,3,2,1,0"},
        // The identifier lookup of a save ignores case.
        {"SELECT * FROM [E1] WHERE [KEN]=? ORDER BY [ID]", {Variant::string(QStringLiteral("m"))}, "0,3"},
        {"SELECT * FROM [E1] WHERE [KEN]=?", {Variant::string(QStringLiteral("b1"))}, "1"},
        {"SELECT * FROM [E1] WHERE [KEN]=?", {Variant::string(QStringLiteral("äpfel"))}, "4"},
        {"SELECT * FROM [E1] WHERE [KEN]<>? AND [AKT]=true", {Variant::string(QStringLiteral("b1"))}, "0,2"},
        {"SELECT [ID] FROM [E1] WHERE [AKT]=?", {Variant::boolean(true)}, "0,1,2"},
        {"SELECT [ID] FROM [E1] WHERE [KEN] IN ('APFEL', 'A7') ORDER BY [ID]", {}, "2,5"},
        {"SELECT [KEN] FROM [E1] WHERE [ID]>2 ORDER BY [KEN] DESC", {}, "m,Äpfel,Apfel"},
        {"SELECT MAX([ID]) FROM [E1]", {}, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(column0(QString::fromUtf8(c.sql), c.params), QString::fromUtf8(c.rows));
    }
}

TEST_F(DbTest, AdminRowOfTheUser)
{
    openNew(QStringLiteral("admin"),
            QStringLiteral("INSERT INTO ADMIN VALUES ('MÜLLER', '/daten/projekte', 'P1', 'Frau Müller', 'TERRAV');"
                           "INSERT INTO ADMIN VALUES ('MÜLLER', '/x', 'P2', 'zweite Zeile', 'TERRAV');"));
    // The stored name is 'MÜLLER', so the lower-case parameter finds it only if the Ü is folded as
    // well. Both rows match.
    Recordset rs = cnn.openRecordset(QStringLiteral("SELECT * FROM [ADMIN] WHERE [BENUTZER]=?"), {Variant::string(QStringLiteral("müller"))});
    ASSERT_EQ(rs.recordCount(), 2);
    rs.moveFirst();
    rs.setField(QStringLiteral("PROG"), Variant::string(QStringLiteral("VELM")));
    rs.update();
    EXPECT_EQ(rs.field(QStringLiteral("PROJEKT")), Variant::string(QStringLiteral("P1")));
    // Sorted by PROJEKT, P1 comes first and has the new value while P2 keeps its own. The update
    // reaches the current row only, not the others that meet the same condition.
    EXPECT_EQ(column0(QStringLiteral("SELECT [PROG] FROM [ADMIN] ORDER BY [PROJEKT]")), QStringLiteral("VELM,TERRAV"));
}

}  // namespace
}  // namespace velm::test
