#pragma once
// The main window's commands as a person uses them: the entry window typed into, the working
// copy's tables read back, projects laid out by SQL.

#include "shell/MainFixture.h"

#include "testing/EntryFixture.h"
#include "entry/mdiEINGABE.h"
#include "platform/grid/TextBoxControl.h"

#include <QLineEdit>

namespace velm::test {

inline const QString kE1 = QStringLiteral("SELECT ID, KEN, KOM, AKT FROM E1 ORDER BY ID");
inline const QString kE2 = QStringLiteral("SELECT ID, VNR, CKENN, MC, M3, T1, MW, VC, M2, M1, T2 FROM E2 ORDER BY ID, VNR");

inline void typeInto(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Types the cells of one grid row from `firstCol` on, each committed with Enter.
inline void typeRow(const GridUser& g, int row, int firstCol, const QStringList& cells)
{
    g.click(row, firstCol);
    for (const QString& c : cells)
        GridUser::typeAndEnter(c);
}

// One test's inputs: container mass and volume, container with solids (M2), with solids and
// water (M1), temperature; rhs is the density the inputs give.
inline QString testRow(int id, int vnr, double rhs, double t2 = 20.0)
{
    const double mc = 31.2 + 0.3 * vnr, vc = 49.962, ms = 24.8 + 0.05 * vnr;
    const double mw = (vc - ms / rhs) * 0.998203;
    return QStringLiteral("INSERT INTO E2 (ID, VNR, MC, VC, M2, M1, T2) VALUES (%1, %2, %3, %4, %5, %6, %7)")
        .arg(id)
        .arg(vnr)
        .arg(mc, 0, 'f', 3)
        .arg(vc, 0, 'f', 3)
        .arg(mc + ms, 0, 'f', 3)
        .arg(mc + ms + mw, 0, 'f', 3)
        .arg(t2, 0, 'f', 1);
}

class CommandsTest : public MainTest {
protected:
    Connection& db() { return *w->session().cnnX; }
    QStringList rows(const QString& sql) { return rowsOf(db(), sql); }
    QStringList rowsOfRecord(const char* table, int id)
    {
        return rows(QStringLiteral("SELECT * FROM %1 WHERE ID = %2").arg(QLatin1String(table)).arg(id));
    }
    bool entryState()
    {
        const bool locked = !menuEnabled(w->mnuDATEI) && !menuEnabled(w->mnuAUSWERTEN) && !menuEnabled(w->mnuEXTRAS);
        const bool panels = w->stbMAIN->panelVisible(8) && w->stbMAIN->panelVisible(9);
        EXPECT_EQ(locked, panels) << "menus and panels disagree";
        EXPECT_EQ(panels, w->entryWindow() != nullptr) << "panels and entry window disagree";
        EXPECT_TRUE(menuEnabled(w->mnuFRAGEZEICHEN));
        return locked && panels;
    }
    // File/New with an identifier and a comment typed in.
    mdiEINGABE& newRecord(const QString& ken, const QString& kom = {})
    {
        choose(*w, w->mnuDATEI, w->mnuNEU);
        mdiEINGABE* entry = w->entryWindow();
        EXPECT_NE(entry, nullptr);
        typeInto(entry->txtKEN, ken);
        if (!kom.isEmpty())
            typeInto(entry->txtKOM, kom);
        return *entry;
    }
};

inline SessionOptions project(const QStringList& sql = {}, const QString& language = "de")
{
    SessionOptions o;
    o.language = language;
    o.projectSql = sql;
    return o;
}

}  // namespace velm::test
