#pragma once
// Result pages on a project working copy, inside a stand-in for the main window: a window with
// a menu bar, an MDI area and the fifteen-panel status bar, as the pages see the real one. The
// session's callbacks into the main window (command panels, Quit) are recorded; the progress
// bar's values too.

#include "ExpectedStatistics.h"

#include "pages/ResultPage.h"
#include "pages/frmKONTEXT.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/StatusBar.h"
#include "session/Session.h"
#include "testing/ScriptedBoxes.h"
#include "testing/SessionFixture.h"
#include "testing/TestSupport.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace velm::test {

// One test of a record: entered values (E2) and, when computed, its results (A2).
struct TestRow {
    int vnr;
    double mc, vc, m2, m1, t2;  // m2 container and solids, m1 container, solids and water
    std::optional<double> rhs;  // none: no A2 row
    bool resultRow = true;      // false: no A2 row at all; with rhs none and true: an A2 row of Nulls
};

// Plausible values of a test with density rhs (container of 50 cm³, water at about 20 °C).
inline TestRow testRow(int vnr, std::optional<double> rhs, bool resultRow = true)
{
    const double mc = 31.2 + 0.4 * vnr, ms = 24.8 + 0.1 * vnr, vc = 49.962;
    const double r = rhs.value_or(2.65);
    const double mw = (vc - ms / r) * 0.99821;
    return {vnr, mc, vc, mc + ms, mc + ms + mw, 20.5, rhs, resultRow};
}

// Statements that add a record with its tests (and their results) to the project: one
// statement per table, so that a record of many tests is written quickly.
inline QStringList recordSql(int id, const QString& ken, const QString& kom, bool active,
                             const std::vector<TestRow>& tests)
{
    QStringList sql;
    sql << QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (%1, '%2', '%3', %4)")
               .arg(id)
               .arg(ken, kom)
               .arg(active ? 1 : 0);
    const auto n = [](double v) { return QString::number(v, 'g', 9); };
    QStringList e2, a2;
    for (const TestRow& t : tests) {
        e2 << QStringLiteral("(%1, %2, %3, %4, %5, %6, %7)")
                  .arg(id)
                  .arg(t.vnr)
                  .arg(n(t.mc), n(t.vc), n(t.m2), n(t.m1), n(t.t2));
        if (!t.resultRow)
            continue;
        if (t.rhs) {
            const double ms = t.m2 - t.mc, vs = ms / *t.rhs, vw = t.vc - vs, mw = t.m1 - t.m2;
            a2 << QStringLiteral("(%1, %2, %3, %4, %5, %6, %7)")
                      .arg(id)
                      .arg(t.vnr)
                      .arg(n(ms), n(mw), n(vw), n(vs), n(*t.rhs));
        } else {
            a2 << QStringLiteral("(%1, %2, NULL, NULL, NULL, NULL, NULL)").arg(id).arg(t.vnr);
        }
    }
    if (!e2.isEmpty())
        sql << QStringLiteral("INSERT INTO E2 (ID, VNR, MC, VC, M2, M1, T2) VALUES ") + e2.join(QStringLiteral(", "));
    if (!a2.isEmpty())
        sql << QStringLiteral("INSERT INTO A2 (ID, VNR, MS, MW, VW, VS, RHS) VALUES ") + a2.join(QStringLiteral(", "));
    return sql;
}

class ResultPageTest : public ::testing::Test {
protected:
    // No page-options dialog of an earlier test stays open.
    void SetUp() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmKONTEXT*>(w))
                delete w;
    }
    void TearDown() override
    {
        host.reset();
        fx.reset();
    }

    // The project with the given statements, and the main window's stand-in.
    Session& open(const QStringList& projectSql, SessionOptions o = {})
    {
        o.projectSql << projectSql;
        fx = std::make_unique<SessionFixture>(o);
        host = std::make_unique<QMainWindow>();
        host->menuBar()->addMenu(QStringLiteral("&Datei"));
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        area = new QMdiArea;
        layout->addWidget(area, 1);
        stbMAIN = new StatusBar(15);
        layout->addWidget(stbMAIN);
        host->setCentralWidget(central);
        host->resize(1200, 860);
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        progress = new QProgressBar(central);
        progress->setRange(0, 100);
        progress->hide();
        QObject::connect(progress, &QProgressBar::valueChanged, [this](int v) { progressValues.push_back(v); });

        Session& s = fx->session();
        s.mainWindow = host.get();
        s.stbMAIN = stbMAIN;
        s.pgbBERECHNEN = progress;
        s.stbMAIN_PanelClick = [this](int panel) { panels.push_back(panel); };
        s.mnuBEENDEN_Click = [this] { ++quits; };
        return s;
    }
    Session& session() { return fx->session(); }
    Connection& db() { return *fx->session().cnnX; }

    // Loads a page of type P into the MDI area and shows it maximised, as the Evaluate commands do.
    template <class P>
    P& show()
    {
        auto* page = new P(session());
        QMdiSubWindow* sub = area->addSubWindow(page);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        page->Form_Load();
        sub->showMaximized();
        page->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page));
        return *page;
    }

    // A column of a query's first row as text ("" for Null, "<none>" when there is no row).
    std::string value(const QString& sql)
    {
        Recordset rs = db().openRecordset(sql);
        if (rs.eof())
            return "<none>";
        const Variant v = rs.field(0);
        return v.isNull() ? std::string() : v.toString().toStdString();
    }

    std::unique_ptr<SessionFixture> fx;
    std::unique_ptr<QMainWindow> host;
    QMdiArea* area = nullptr;
    StatusBar* stbMAIN = nullptr;
    QProgressBar* progress = nullptr;
    std::vector<int> progressValues;
    std::vector<int> panels;
    int quits = 0;
};

}  // namespace velm::test
