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
