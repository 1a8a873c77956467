// The schema files give every table its columns in the order the program relies on
// (the transfer between projects copies columns by position), with the kinds it reads.
#include "DbTestFixture.h"

namespace velm::test {
namespace {

// Renders a table as one text such as "IDM:I KOM:T", so that a single comparison covers names,
// kinds and order at once. The letter comes from using the number of col.kind as an index into
// kinds, so the array must keep the order and the length of that enum; a kind inserted in its
// middle would shift all later letters.
QString layout(Connection& c, const QString& table)
{
    QStringList out;
    for (const ColumnInfo& col : c.columns(table)) {
        static const char* kinds[] = {"?", "B", "I", "L", "S", "D", "A", "T"};
        out.append(col.name + QLatin1Char(':') + QLatin1String(kinds[int(col.kind)]));
    }
    return out.join(QLatin1Char(' '));
}

TEST_F(DbTest, TablesHaveTheirColumnsInOrder)
{
    struct Case {
        const char* schema;
        const char* table;
        const char* columns;
    } cases[] = {
        {"project", "E1", "ID:L KEN:T KOM:T AKT:B"},
        {"project", "E2", "ID:L VNR:I CKENN:T MC:S M3:S T1:S MW:S VC:S M2:S M1:S T2:S"},
        {"project", "A1", "ID:L BONEU:B"},
        {"project", "A2", "ID:L VNR:I MS:S MW:S VW:S VS:S RHS:S"},
        {"project", "M1", "IDM:I KOM:T"},
        {"project", "G0", "ID:L IDOBJEKT:I OX:I OY:I RL:S RR:S RO:S RU:S XMIN:S XMAX:S YMIN:S YMAX:S MX:S MY:S MYMX:S MSP:S"},
        {"admin", "ADMIN", "BENUTZER:T PROJEKTSPFAD:T PROJEKT:T BEARBEITER:T PROG:T"},
        {"presets", "VELM_V1", "ID:L CKENN:T MC:S VC:S"},
        {"presets", "VELM_VE1", "IDK:L AKVK:T ZL:I DATUM:T UHRZEIT:T KENZ1NR:T KENZ1KZ:T TZS:T TZZ:T"},
        {"presets", "VELM_VE2", "IDK:L MNR:I SPALTE:T POSITION:I PRAEFIX:T SUFFIX:T FAKTOR:S FORMAT:T"},
        {"infosys", "E0", "ID:L PROJ:T QART:I QUELLE:T BEARBEITER:T DATUM:T"},
        {"infosys", "E1", "ID:L KEN:T KOM:T"},
        {"infosys", "E2", "ID:L RHS:S"},
    };
    // Starts empty, so the first row opens its schema too. A database is renewed only where the
    // schema differs from the row before, which is why rows of one schema stand together.
    QString open;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        if (open != QLatin1String(c.schema)) {
            cnn.close();
            openNew(QLatin1String(c.schema));
            open = QLatin1String(c.schema);
        }
        EXPECT_EQ(layout(cnn, QLatin1String(c.table)), QLatin1String(c.columns));
    }
}

// The inserts name neither AKT nor BONEU, so what is read is the value the schema gives a column
// that was left out.
TEST_F(DbTest, NewRecordsAreInactiveAndNeedNoEvaluation)
{
    openNew(QStringLiteral("project"), QStringLiteral("INSERT INTO E1 (ID, KEN) VALUES (1, 'A'); INSERT INTO A1 (ID) VALUES (1);"));
    EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT [AKT] FROM [E1]")), Variant::boolean(false));
    EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT [BONEU] FROM [A1]")), Variant::boolean(false));
}

}  // namespace
}  // namespace velm::test
