// The Evaluate menu through the main window: the drop-down's enabled items and the rows it adds,
// Calculate First, Calculate and Calculate Multiple with their pages, panels, menus, progress
// bar, pause and flags.
#include "shell/CommandsFixture.h"

#include "pages/ExpectedStatistics.h"
#include "pages/PdfText.h"

#include "pages/ResultPage.h"
#include "pages/clsKOPFFUSS.h"
#include "pages/clsTABELLE.h"
#include "pages/frmANZEIGEN.h"
#include "pages/mdiMSEITE1.h"
#include "pages/mdiSEITE1.h"
#include "platform/core/MousePointer.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Pauser.h"
#include "platform/draw/Printer.h"
#include "shell/mdiAUTOSTART.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QScrollBar>

#include <cmath>

using namespace velm;
using namespace velm::test;

namespace {

class Evaluate : public CommandsTest {
protected:
    // Opens the Evaluate menu with the mouse (its drop-down runs) and closes it again.
    void dropDown()
    {
        QMenuBar* bar = w->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w->mnuAUSWERTEN->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->mnuAUSWERTEN->isVisible(); }, 2000));
        QTest::keyClick(w->mnuAUSWERTEN, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->mnuAUSWERTEN->isVisible(); }, 2000));
    }
    // The enabled items of the Evaluate menu, in their order.
    QStringList enabledItems() const
    {
        QStringList out;
        for (QAction* a :
             {w->mnuEINGABEGRAFIK, w->mnuBERECHNEN, w->mnuMBERECHNEN, w->mnuFBERECHNEN, w->mnuNEUBERECHNEN})
            if (a->isEnabled())
                out << a->objectName();
        return out;
    }
    std::string value(const QString& sql)
    {
        const Variant v = db().scalar(sql);
        return v.isNull() ? std::string("<null>") : v.toString().toStdString();
    }
    template <class P>
    P* page(const char* name)
    {
        return qobject_cast<P*>(ResultPage::pageNamed(w->mdiArea()->subWindowList(), name));
    }
    // The state after a result command: the pages' panels, File (and Compact) locked. Panel 14
    // was hidden by the page's activation when the page is shown after the panels.
    void expectResultState(bool panel14 = true)
    {
        for (int panel = 10; panel <= 15; ++panel) {
            EXPECT_EQ(w->stbMAIN->panelVisible(panel), panel != 14 || panel14) << panel;
            EXPECT_EQ(w->stbMAIN->bevel(panel), StatusBar::Bevel::Raised) << panel;
        }
        EXPECT_FALSE(w->mnuDATEI->menuAction()->isEnabled());
        EXPECT_TRUE(w->mnuAUSWERTEN->menuAction()->isEnabled());
        EXPECT_FALSE(w->mnuKOMPRIMIEREN->isEnabled());
        EXPECT_EQ(w->unsavedChanges(), -1);
        EXPECT_FALSE(w->session().pgbBERECHNEN->isVisible());
        EXPECT_EQ(w->session().pgbBERECHNEN->value(), 0);
        EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    }
};

QString record(int id, const char* ken, bool active)
{
    return QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (%1, '%2', 'Kommentar %2', %3)")
        .arg(id)
        .arg(QString::fromLatin1(ken))
        .arg(active ? 1 : 0);
}

}  // namespace

// The drop-down enables by the number of active records and the evaluation flag, adding the
// A1 row of a lone active record and, for several, record 0 with its A1 row; it does not mark
// the project changed, and a second drop-down adds nothing.
TEST_F(Evaluate, DropDownEnablesTheCommandsThatFit)
{
    struct Case {
        const char* what;
        QStringList sql;
        QStringList enabled;
        const char* rows;  // E1, A1 rows afterwards: "ID:BONEU" of A1
    };
    const std::vector<Case> cases = {
        {"no active record", {record(1, "P1", false)}, {}, ""},
        {"one record never evaluated", {record(1, "P1", true)}, {"mnuNEUBERECHNEN"}, "1:True"},
        {"one record evaluated", {record(1, "P1", true), "INSERT INTO A1 VALUES (1, 0)"},
         {"mnuBERECHNEN", "mnuNEUBERECHNEN"}, "1:False"},
        {"one record to evaluate again", {record(1, "P1", true), "INSERT INTO A1 VALUES (1, 1)"},
         {"mnuNEUBERECHNEN"}, "1:True"},
        {"two active records", {record(1, "P1", true), record(2, "P2", true), "INSERT INTO A1 VALUES (1, 0)"},
         {"mnuMBERECHNEN"}, "0:True 1:False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions o;
        o.projectSql = c.sql;
        started(o);
        for (int i = 0; i < 2; ++i) {
            dropDown();
            EXPECT_EQ(enabledItems(), c.enabled);
            QStringList a1;
            Recordset rs = db().openRecordset("SELECT ID, BONEU FROM A1 ORDER BY ID");
            for (; !rs.eof(); rs.moveNext())
                a1 << rs.field(0).toString() + ":" + rs.field(1).toString();
            EXPECT_EQ(a1.join(' ').toStdString(), c.rows);
        }
        const bool several = c.enabled == QStringList{"mnuMBERECHNEN"};
        EXPECT_EQ(value("SELECT KEN||'/'||KOM||'/'||AKT FROM E1 WHERE ID=0"),
                  several ? "M/Mehrfachauswertung/0" : "<null>");
        EXPECT_EQ(w->unsavedChanges(), 0);
        EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    }
}

// Calculate First: the record is calculated anew (a test whose temperature lies outside the
// water-density table gets no results), its page shown maximised with the stored values and
// the statistics of the computable tests, the frame of figure 12 written, the flag False.
TEST_F(Evaluate, CalculateFirstShowsTheNewResults)
{
    SessionOptions o;
    o.projectSql = {record(1, "P1", false), record(4, "B3/12.5", true), testRow(4, 0, 2.648), testRow(4, 1, 2.655),
                    testRow(4, 2, 2.9, 40.0), testRow(4, 3, 2.661), "INSERT INTO A1 VALUES (4, 0)"};
    started(o);
    const auto* progress = w->session().pgbBERECHNEN;
    std::vector<int> values;
    QObject::connect(progress, &QProgressBar::valueChanged, [&](int v) { values.push_back(v); });
    dropDown();
    boxes().answer(MsgResult::Ok, "Wertebereich", "Wasserdichte");
    choose(*w, w->mnuAUSWERTEN, w->mnuNEUBERECHNEN);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page<mdiSEITE1>("mdiSEITE1") != nullptr; }, 5000));

    mdiSEITE1* p = page<mdiSEITE1>("mdiSEITE1");
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget());
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(w->mdiArea()->activeSubWindow(), sub);
    EXPECT_EQ(values, (std::vector<int>{40, 60, 100, 0, 30, 60, 90, 100, 0}));
    EXPECT_EQ(Pauser::pauses(), std::vector<int>{1500});
    expectResultState();
    EXPECT_EQ(value("SELECT BONEU FROM A1 WHERE ID=4"), "False");
    EXPECT_EQ(value("SELECT OX||' '||OY||' '||XMAX||' '||YMAX FROM G0 WHERE ID=4 AND IDOBJEKT=12"), "1 -1 240 130");

    // The cells equal the A2 values; the statistics those of the computable tests.
    std::vector<double> densities;
    ASSERT_EQ(p->tableValues().rows(), 4);
    for (int v = 0; v < 4; ++v) {
        const Variant rhs = db().scalar(QStringLiteral("SELECT RHS FROM A2 WHERE ID=4 AND VNR=%1").arg(v));
        const Variant& cell = p->tableValues().at(10, v);
        if (v == 2) {
            EXPECT_TRUE(rhs.isNull());
            EXPECT_TRUE(cell.isEmpty());
            continue;
        }
        EXPECT_EQ(cell.toSingle(), rhs.toSingle());
        EXPECT_NEAR(rhs.toSingle(), v == 0 ? 2.648 : v == 1 ? 2.655 : 2.661, 0.001);
        densities.push_back(rhs.toSingle());
        EXPECT_EQ(p->tableValues().at(6, v).toSingle(),
                  db().scalar(QStringLiteral("SELECT MS FROM A2 WHERE ID=4 AND VNR=%1").arg(v)).toSingle());
    }
    const auto want = expectedStatistics(densities);
    ASSERT_TRUE(want.has_value());
    EXPECT_TRUE(p->statisticsLine().endsWith(formatNumber(want->mean, "0.000") + " ± " + formatNumber(want->sd, "0.000")
                                             + " [g/cm³]"))
        << p->statisticsLine().toStdString();
    EXPECT_EQ(p->KEN(), "B3/12.5");

    // Now Calculate is offered too; it shows the page that is open, not built again.
    dropDown();
    EXPECT_EQ(enabledItems(), (QStringList{"mnuBERECHNEN", "mnuNEUBERECHNEN"}));
    const clsTABELLE* table = p->table();
    choose(*w, w->mnuAUSWERTEN, w->mnuBERECHNEN);
    EXPECT_EQ(page<mdiSEITE1>("mdiSEITE1"), p);
    EXPECT_EQ(p->table(), table);
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), 2);  // the start window and the page
    EXPECT_EQ(Pauser::pauses(), (std::vector<int>{1500, 1500}));
    expectResultState();
}

// A calculation cancelled in its error box: no page, the progress bar hidden, the flag True, so
// Calculate stays off.
TEST_F(Evaluate, CalculateFirstCancelledShowsNoPage)
{
    SessionOptions o;
    o.projectSql = {record(4, "K1", true), testRow(4, 0, 2.65), "INSERT INTO A1 VALUES (4, 0)",
                    "CREATE TRIGGER A2_LOCKED BEFORE INSERT ON A2 BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"};
    started(o);
    dropDown();
    boxes().answer(MsgResult::Cancel, "VB-Fehler:", "Auswerten/Neuberechnen");
    choose(*w, w->mnuAUSWERTEN, w->mnuNEUBERECHNEN);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes().pendingAnswers() == 0; }, 5000));
    EXPECT_EQ(page<mdiSEITE1>("mdiSEITE1"), nullptr);
    EXPECT_FALSE(w->session().pgbBERECHNEN->isVisible());
    EXPECT_EQ(value("SELECT BONEU FROM A1 WHERE ID=4"), "True");
    EXPECT_EQ(w->unsavedChanges(), 0);
    EXPECT_TRUE(w->mnuDATEI->menuAction()->isEnabled());
    EXPECT_FALSE(w->stbMAIN->panelVisible(10));
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    dropDown();
    EXPECT_EQ(enabledItems(), QStringList{"mnuNEUBERECHNEN"});
}

// Calculate Multiple asks for the comment once, shows all active records' tests with the common
// statistics, sets the flag of record 0 False and locks File and Tools.
TEST_F(Evaluate, CalculateMultipleShowsAllActiveRecords)
{
    SessionOptions o;
    o.projectSql = {record(2, "B2", true), record(5, "B5", true), record(3, "B3", false)};
    for (int id : {2, 5})
        for (int v = 0; v < 2; ++v)
            o.projectSql << QStringLiteral("INSERT INTO A2 (ID, VNR, RHS) VALUES (%1, %2, %3)")
                                .arg(id)
                                .arg(v)
                                .arg(2.6 + 0.01 * (id + v))
                         << QStringLiteral("INSERT INTO E2 (ID, VNR, MC) VALUES (%1, %2, 31.2)").arg(id).arg(v);
    o.projectSql << "INSERT INTO A1 VALUES (2, 0)" << "INSERT INTO A1 VALUES (5, 0)";
    started(o);
    dropDown();
    EXPECT_EQ(enabledItems(), QStringList{"mnuMBERECHNEN"});
    boxes().type("Bohrungen B2 und B5", "Kommentar: ", "Mehrfachauswertung");
    choose(*w, w->mnuAUSWERTEN, w->mnuMBERECHNEN);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page<mdiMSEITE1>("mdiMSEITE1") != nullptr; }, 5000));
    mdiMSEITE1* p = page<mdiMSEITE1>("mdiMSEITE1");

    EXPECT_EQ(boxes().last().title, "Mehrfachauswertung");
    EXPECT_EQ(value("SELECT KOM FROM M1 WHERE IDM=1"), "Bohrungen B2 und B5");
    EXPECT_EQ(p->KOM(), "Bohrungen B2 und B5");
    EXPECT_EQ(p->recordIdentifiers(), (std::vector<QString>{"B2", "B5"}));
    EXPECT_EQ(p->tableValues().rows(), 4);
    EXPECT_TRUE(p->statisticsLine().endsWith("2,640 ± 0,018 [g/cm³]")) << p->statisticsLine().toStdString();
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(p->parentWidget())->isMaximized());
    EXPECT_EQ(value("SELECT BONEU FROM A1 WHERE ID=0"), "False");
    EXPECT_EQ(value("SELECT COUNT(*) FROM G0 WHERE ID=0 AND IDOBJEKT=120"), "1");
    expectResultState(false);
    EXPECT_FALSE(w->mnuEXTRAS->menuAction()->isEnabled());

    // Again: no question, the open page shown as it is.
    const clsTABELLE* table = p->table();
    choose(*w, w->mnuAUSWERTEN, w->mnuMBERECHNEN);
    EXPECT_EQ(page<mdiMSEITE1>("mdiMSEITE1"), p);
    EXPECT_EQ(p->table(), table);
    EXPECT_EQ(boxes().boxes().size(), 1u);

    // Panel 10 lists the open page; panel 15 closes it and gives File and Tools back.
    clickPanel(*w, 10);
    frmANZEIGEN* chooser = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<frmANZEIGEN*>(t); c && c->isVisible())
            chooser = c;
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->N(), 1);
    clickPanel(*w, 15);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page<mdiMSEITE1>("mdiMSEITE1") == nullptr; }, 5000));
    EXPECT_TRUE(chooser->isVisible()) << "a dialog that is no child window stays";
    chooser->close();
    EXPECT_TRUE(w->mnuDATEI->menuAction()->isEnabled());
    EXPECT_TRUE(w->mnuEXTRAS->menuAction()->isEnabled());
    EXPECT_FALSE(w->stbMAIN->panelVisible(15));
}

// The comment box cancelled stores an empty comment and still shows the page (English session,
// English box); record 0's flag row, if it went missing, is made.
TEST_F(Evaluate, CalculateMultipleWithTheCommentCancelled)
{
    SessionOptions o;
    o.language = "en";
    o.decimalSeparator = '.';
    o.projectSql = {record(2, "B2", true), record(5, "B5", true), "INSERT INTO E2 (ID, VNR) VALUES (2, 0), (5, 0)",
                    "INSERT INTO A2 (ID, VNR, RHS) VALUES (2, 0, 2.6), (5, 0, 2.7)"};
    started(o);
    dropDown();
    db().execute("DELETE FROM A1 WHERE ID=0");
    boxes().type("", "Comment: ", "Mulitple Calculation");
    choose(*w, w->mnuAUSWERTEN, w->mnuMBERECHNEN);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page<mdiMSEITE1>("mdiMSEITE1") != nullptr; }, 5000));
    EXPECT_EQ(value("SELECT IFNULL(KOM, '') FROM M1 WHERE IDM=1"), "");
    EXPECT_EQ(value("SELECT BONEU FROM A1 WHERE ID=0"), "False");
    EXPECT_TRUE(page<mdiMSEITE1>("mdiMSEITE1")->statisticsLine().endsWith("2.650 ± 0.071 [g/cm³]"));
}

// A run-time error in the drop-down shows the handler's box titled with the menu's caption;
// Cancel leaves with the default pointer.
TEST_F(Evaluate, DropDownErrorBox)
{
    SessionOptions o;
    o.projectSql = {record(1, "P1", true)};
    started(o);
    db().execute("DROP TABLE A1");
    boxes().answer(MsgResult::Cancel, "VB-Error: ", "&Auswerten");
    dropDown();
    EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
}

// The page closed by its close box while panels 10 to 15 are shown: the panels and the locked
// menus stay until panel 15 gives the menus back.
TEST_F(Evaluate, PageClosedByItsCloseBox)
{
    SessionOptions o;
    o.projectSql = {record(4, "K1", true), testRow(4, 0, 2.65)};
    started(o);
    dropDown();
    choose(*w, w->mnuAUSWERTEN, w->mnuNEUBERECHNEN);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page<mdiSEITE1>("mdiSEITE1") != nullptr; }, 5000));
    QPointer<mdiSEITE1> p = page<mdiSEITE1>("mdiSEITE1");
    qobject_cast<QMdiSubWindow*>(p->parentWidget())->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.isNull(); }, 2000));
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), 1);  // the start window
    for (int panel = 10; panel <= 15; ++panel)
        EXPECT_TRUE(w->stbMAIN->panelVisible(panel)) << panel;
    EXPECT_FALSE(w->mnuDATEI->menuAction()->isEnabled());
}

// The main road: a record typed and saved, Evaluate/Calculate First, its page checked (every
// cell equals the stored results, the statistics line the mean and standard deviation of the
// computable tests), printed on A4 landscape, and its keys reaching the main window's panels.
TEST_F(Evaluate, MainRoadFromTheEntryToThePrintedPage)
{
    frmMAIN& main = started(project());
    mdiEINGABE& entry = newRecord("B3/12.5", "Schluffiger Ton");
    GridUser g{entry.msgFLX[0]};
    // Container calibrated in place (MC, M3, T1), then M2, M1, T2; the third test's water was
    // at 40 °C, outside the water-density table.
    const QStringList m1 = {"96,690", "96,712", "96,700", "96,671"};
    for (int r = 0; r < 4; ++r) {
        if (r > 0)
            QTest::keyClick(g.grid->table(), Qt::Key_Return);  // in the lower-right cell: the next test
        typeRow(g, r + 1, 2, {"31,2", "81,11", "20"});
        typeRow(g, r + 1, 7, {"56,2", m1[r], r == 2 ? "40" : "20,3"});
    }
    clickPanel(main, 8);
    ASSERT_EQ(main.entryWindow(), nullptr);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM E2 WHERE ID=1 AND MC IS NOT NULL"), QStringList{"4"});

    dropDown();
    EXPECT_EQ(enabledItems(), QStringList{"mnuNEUBERECHNEN"});
    boxes().answer(MsgResult::Ok, "Wertebereich", "Wasserdichte");
    choose(main, main.mnuAUSWERTEN, main.mnuNEUBERECHNEN);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page<mdiSEITE1>("mdiSEITE1") != nullptr; }, 5000));
    const QList<ResultPage*> pages = ResultPage::pagesIn(main.mdiArea()->subWindowList());
    ASSERT_EQ(pages.size(), 1);
    auto* p = qobject_cast<mdiSEITE1*>(pages.first());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(p->parentWidget())->isMaximized());
    EXPECT_EQ(p->header()->KENNLISTE(), "B3/12.5");
    EXPECT_EQ(p->header()->KOMMENTAR(), "Schluffiger Ton");

    // Every cell of the table as E2 and A2 hold it; the statistics of the three computable tests.
    const QStringList e2 = {"VNR", "MC", "VC", "M2", "M1", "T2"}, a2 = {"MS", "MW", "VW", "VS", "RHS"};
    ASSERT_EQ(p->tableValues().rows(), 4);
    std::vector<double> densities;
    for (int v = 0; v < 4; ++v) {
        for (int c = 0; c < 11; ++c) {
            const QString sql = QStringLiteral("SELECT [%1] FROM [%2] WHERE ID=1 AND VNR=%3")
                                    .arg(c < 6 ? e2[c] : a2[c - 6], c < 6 ? "E2" : "A2")
                                    .arg(v);
            const Variant stored = db().scalar(sql);
            const Variant& cell = p->tableValues().at(c, v);
            if (stored.isNull())
                EXPECT_TRUE(cell.isEmpty()) << sql.toStdString();
            else
                EXPECT_EQ(cell.toDouble(), stored.toDouble()) << sql.toStdString();
        }
        const Variant rhs = db().scalar(QStringLiteral("SELECT RHS FROM A2 WHERE ID=1 AND VNR=%1").arg(v));
        EXPECT_EQ(rhs.isNull(), v == 2);
        if (!rhs.isNull())
            densities.push_back(rhs.toSingle());
    }
    const auto want = expectedStatistics(densities);
    ASSERT_TRUE(want.has_value());
    EXPECT_NEAR(want->mean, 2.65, 0.01);
    const QString line = formatNumber(want->mean, "0.000") + " ± " + formatNumber(want->sd, "0.000") + " [g/cm³]";
    EXPECT_TRUE(p->statisticsLine().endsWith(line)) << p->statisticsLine().toStdString();

    // On A4 landscape, as the print panel calls it.
    const QString pdf = QDir(tempDir()).filePath("seite1.pdf");
    main.session().printer = Printer::pdf(pdf);
    p->DRUCKEN();
    const QString text = pdfText(pdf);
    for (const QString& s : {QString("Velmorit"), QString("Datensatz B3/12.5"), QString("Schluffiger Ton"),
                             QString("Projekt TEST01"), QString("Statistische Auswertung:"), line})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();

    // Its keys run the main window's panels: Ctrl+P the print panel, Esc the close panel.
    std::vector<int> asked;
    const auto forward = main.session().stbMAIN_PanelClick;
    main.session().stbMAIN_PanelClick = [&](int panel) {
        asked.push_back(panel);
        forward(panel);
    };
    whenModalShows([](QWidget* printDialog) { printDialog->close(); });
    QTest::keyClick(p, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(p, Qt::Key_Escape);
    EXPECT_EQ(asked, (std::vector<int>{11, 15}));

    // Esc closed the pages: the start window stays, the page panels go, File and Compact return.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page<mdiSEITE1>("mdiSEITE1") == nullptr; }, 5000));
    EXPECT_NE(main.startWindow(), nullptr);
    EXPECT_TRUE(main.startWindow()->isVisible());
    for (int panel = 10; panel <= 15; ++panel)
        EXPECT_FALSE(main.stbMAIN->panelVisible(panel)) << panel;
    EXPECT_TRUE(main.mnuDATEI->menuAction()->isEnabled());
    EXPECT_TRUE(main.mnuEXTRAS->menuAction()->isEnabled());
    EXPECT_TRUE(main.mnuKOMPRIMIEREN->isEnabled());
}

// A record of 60 tests evaluated through the menu: the page's scroll bar pages the rows, a
// scroll redraws table and box and leaves header and footer.
TEST_F(Evaluate, ThePageOfManyTestsScrolls)
{
    SessionOptions o;
    o.projectSql = {record(4, "K1", true)};
    for (int v = 0; v < 60; ++v)
        o.projectSql << testRow(4, v, 2.64 + 0.0005 * v);
    started(o);
    dropDown();
    choose(*w, w->mnuAUSWERTEN, w->mnuNEUBERECHNEN);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page<mdiSEITE1>("mdiSEITE1") != nullptr; }, 5000));
    mdiSEITE1* p = page<mdiSEITE1>("mdiSEITE1");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    ASSERT_TRUE(p->bar()->isVisible());
    const int shown = p->table()->ELZ() + 1;
    const QImage header = static_cast<PictureBox*>(p)->picture().copy(0, 0, p->width(), p->picture()->y());
    QTest::mouseClick(p->bar(), Qt::LeftButton, {}, QPoint(p->bar()->width() / 2, p->bar()->height() - 3));
    EXPECT_GT(p->table()->EEZ(), 0);
    EXPECT_EQ(p->table()->ELZ() - p->table()->EEZ() + 1, shown);
    EXPECT_EQ(static_cast<PictureBox*>(p)->picture().copy(0, 0, p->width(), p->picture()->y()), header);
    EXPECT_EQ(p->densities().size(), 60u);
}
