#pragma once
// Records with all their rows for the transfer and export tests, other projects in folders of
// their own beside the current one, and the rows of a record as they compare between databases.

#include "testing/EntryFixture.h"
#include "platform/core/Twips.h"
#include "platform/grid/ListBoxControl.h"
#include "testing/FixtureDb.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable test output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace velm::test {

// The rows of one record: E1 (KEN, KOM as SQL literals), and per test an E2 row, an A2 row
// with the density 2.60 + test / 100 (when `results`), an A1 row, and two chart frames (when
// `frames`). Values differ from record to record, so that a row copied under the wrong record
// shows.
inline QStringList recordSql(int id, const QString& ken, const QString& kom, int tests, bool results = true,
                             bool frames = true)
{
    QStringList sql;
    sql << QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (%1, %2, %3, 1)").arg(id).arg(ken, kom);
    for (int v = 0; v < tests; ++v) {
        const double base = id * 10 + v;
        sql << QStringLiteral("INSERT INTO E2 (ID, VNR, CKENN, MC, M3, T1, MW, VC, M2, M1, T2) VALUES "
                              "(%1, %2, 'K%3', %4, %5, 20.5, %6, 50.125, %7, %8, 21.25)")
                   .arg(id)
                   .arg(v)
                   .arg(v + 1)
                   .arg(base + 30.5)
                   .arg(base + 80.25)
                   .arg(base + 49.75)
                   .arg(base + 60.5)
                   .arg(base + 150.75);
        if (results)
            sql << QStringLiteral("INSERT INTO A2 (ID, VNR, MS, MW, VW, VS, RHS) VALUES (%1, %2, %3, 49.5, 49.6, 11.5, %4)")
                       .arg(id)
                       .arg(v)
                       .arg(base + 29.75)
                       .arg(2.6 + v / 100.0);
    }
    if (results)
        sql << QStringLiteral("INSERT INTO A1 (ID, BONEU) VALUES (%1, 0)").arg(id);
    if (frames)
        for (int figure : {11, 12})
            sql << QStringLiteral("INSERT INTO G0 (ID, IDOBJEKT, OX, OY, RL, RR, RO, RU, XMIN, XMAX, YMIN, YMAX, MX, MY, "
                                  "MYMX, MSP) VALUES (%1, %2, 1, 1, 15, 10, 5, 20, 0, %3, 2.5, 2.8, 1, 0.5, 0.5, NULL)")
                       .arg(id)
                       .arg(figure)
                       .arg(id + figure);
    return sql;
}

// Creates `folder` (and its parents) with a project database from the schema and `sql`; the
// path of the database.
inline QString makeProject(const QString& folder, const QStringList& sql = {})
{
    QDir().mkpath(folder);
    return createDatabase(folder + QStringLiteral("/VELM.mdb"), QStringLiteral("project"),
                          sql.join(QStringLiteral(";\n")));
}

// Every row of a record in one table, in the order the rows were written, without the ID.
inline QStringList recordRows(Connection& c, const QString& table, int id)
{
    QStringList out;
    Recordset rs = c.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [ID]=? ORDER BY rowid").arg(table),
                                   {Variant::lng(id)});
    for (; !rs.eof(); rs.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i)
            if (rs.fieldNames()[i].compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0) {
                const Variant v = rs.field(i);
                fields << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
            }
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// A control sits where the layout puts it, in twips (whole pixels of 15 twips).
inline void expectTwips(const QWidget* c, int left, int top, int width, int height)
{
    const QRect r(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
    EXPECT_EQ(c->geometry(), r) << c->objectName().toStdString();
}

// The texts of a list's entries, in order.
inline QStringList entriesOf(const ListBoxControl* list)
{
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i)
        out << list->List(i);
    return out;
}

// Clicks the first entry for which `fits` holds, with the given keys held down.
template <class Fits>
void clickEntry(ListBoxControl* list, const Fits& fits, Qt::KeyboardModifiers mods = {})
{
    int row = -1;
    for (int i = 0; i < list->ListCount() && row < 0; ++i)
        if (fits(list->List(i)))
            row = i;
    ASSERT_GE(row, 0) << "no such entry";
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualItemRect(item).center());
}

}  // namespace velm::test
