// The test entry window used as a person uses it: typing a record, calibrating containers,
// picking presets, saving and opening it again; the keys and the layout.
#include "entry/mdiEINGABE.h"

#include "testing/EntryFixture.h"
#include "grid/clsFLX.h"
#include "platform/grid/ComboBoxControl.h"
#include "platform/grid/TextBoxControl.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace velm {
namespace {

using test::boxes;
using test::GridUser;
using test::rowsOf;

const QString kE1 = QStringLiteral("SELECT ID, KEN, KOM, AKT FROM E1 ORDER BY ID");
const QString kE2 = QStringLiteral("SELECT ID, VNR, CKENN, MC, M3, T1, MW, VC, M2, M1, T2 FROM E2 ORDER BY ID, VNR");

test::SessionOptions options(const QStringList& presets = {}, const QStringList& project = {})
{
    test::SessionOptions o;
    for (const QString& p : presets)
        o.presetsSql << QStringLiteral("INSERT INTO VELM_V1 (ID, CKENN, MC, VC) VALUES (%1)").arg(p);
    o.projectSql = project;
    return o;
}

void typeInto(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Types the cells of one grid row from `firstCol` on, each committed with Enter (which
// moves on to the next cell).
void typeRow(const GridUser& g, int row, int firstCol, const QStringList& cells)
{
    g.click(row, firstCol);
    for (const QString& c : cells) {
        if (c.isEmpty())
            QTest::keyClick(g.grid->table(), Qt::Key_Right);
        else
            GridUser::typeAndEnter(c);
    }
}

TEST(EntryWindow, TypeCalibratePickSaveAndOpenAgain)
{
    test::SessionFixture f(options({"0, 'B3', 25.125, 98.5", "1, 'B7', 26, 99"}));
    mdiEINGABE w(f.session());
    test::showActive(w);
    GridUser g{w.msgFLX[0]};

    // A fresh window: empty boxes, one empty test row numbered 0, the tab "Meßwerte".
    EXPECT_EQ(w.txtKEN->text(), QString());
    EXPECT_EQ(w.txtKOM->text(), QString());
    ASSERT_EQ(g.dataRows(), 1);
    EXPECT_EQ(g.row(1), (QStringList{"0", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(w.SSTab->count(), 1);
    EXPECT_EQ(w.SSTab->tabText(0), QStringLiteral("Meßwerte"));
    EXPECT_EQ(g.row(0).at(4), QStringLiteral("T{t,1}1"));
    QTest::mouseMove(g.viewport(), g.centre(1, 4));
    EXPECT_EQ(w.msgFLX[0]->ToolTipText(), QStringLiteral("Wassertemperatur bei Eichung des Behälters"));

    typeInto(w.txtKEN, QStringLiteral("P-1"));
    typeInto(w.txtKOM, QStringLiteral("Probe aus Bohrung 3"));

    // Test 0 in a container calibrated in place: MW and VC follow when the cell changes.
    typeRow(g, 1, 2, {QStringLiteral("30"), QStringLiteral("130"), QStringLiteral("20")});
    EXPECT_EQ(g.cell(1, 5), QStringLiteral("100"));
    EXPECT_EQ(g.cell(1, 6), QStringLiteral("100,18"));
    typeRow(g, 1, 7, {QStringLiteral("45,5"), QStringLiteral("135,25"), QStringLiteral("20,3")});
    EXPECT_EQ(g.cell(1, 2), QStringLiteral("30,000"));
    EXPECT_EQ(g.cell(1, 9), QStringLiteral("20,3"));

    // Enter in the lower-right cell appends test 1; container B3 from the presets.
    QTest::keyClick(g.grid->table(), Qt::Key_Return);
    ASSERT_EQ(g.dataRows(), 2);
    EXPECT_EQ(g.cell(2, 0), QStringLiteral("1"));
    g.click(2, 1);
    GridUser::type(QStringLiteral("B"));
    ASSERT_TRUE(w.cboFLX[0]->isVisible());
    EXPECT_EQ(w.cboFLX[0]->ListCount(), 2);
    EXPECT_EQ(w.cboFLX[0]->List(0), QStringLiteral("B3"));
    GridUser::typeAndEnter(QStringLiteral("3"));
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("B3"));
    EXPECT_EQ(g.cell(2, 2), QStringLiteral("25,125"));
    EXPECT_EQ(g.cell(2, 6), QStringLiteral("98,5"));
    typeRow(g, 2, 7, {QStringLiteral("40,125"), QStringLiteral("130"), QStringLiteral("21")});

    std::int32_t id = 1;
    EXPECT_TRUE(w.OK(id));
    EXPECT_EQ(id, 1);
    Connection& db = *f.session().cnnX;
    EXPECT_EQ(rowsOf(db, kE1), (QStringList{"1|P-1|Probe aus Bohrung 3|True"}));
    EXPECT_EQ(rowsOf(db, kE2), (QStringList{"1|0||30|130|20|100|100,18|45,5|135,25|20,3",
                                           "1|1|B3|25,125||||98,5|40,125|130|21"}));

    mdiEINGABE again(f.session());
    test::showActive(again);
    EXPECT_TRUE(again.OEFFNEN(id));
    GridUser h{again.msgFLX[0]};
    EXPECT_EQ(again.txtKEN->text(), QStringLiteral("P-1"));
    EXPECT_EQ(again.txtKOM->text(), QStringLiteral("Probe aus Bohrung 3"));
    ASSERT_EQ(h.dataRows(), 2);
    EXPECT_EQ(h.row(1), (QStringList{"0", "", "30,000", "130,000", "20,0", "100,000", "100,180", "45,500", "135,250", "20,3"}));
    EXPECT_EQ(h.row(2), (QStringList{"1", "B3", "25,125", "", "", "", "98,500", "40,125", "130,000", "21,0"}));
}

TEST(EntryWindow, CalibrationAndPresetFill)
{
    // Preset 1 has no identifier, preset 2 no mass.
    test::SessionFixture f(options({"0, 'B3', 25, 98.5", "1, NULL, 1, 1", "2, 'K5', NULL, 90"}));
    mdiEINGABE w(f.session());
    test::showActive(w);
    GridUser g{w.msgFLX[0]};
    typeInto(w.txtKEN, QStringLiteral("P-2"));
    FlexGrid& grid = *w.msgFLX[0];
    grid.setRows(5);
    const QStringList rows[] = {
        {"", "", "30", "130", "40", "", "77", "", "", ""},   // calibration outside the table
        {"", "X9", "12", "112", "20", "", "55", "", "", ""},  // container without preset
        {"", "B3", "1", "2", "3", "4", "5", "", "", ""},      // container of the presets
        {"", "", "30", "abc", "20", "", "", "", "", ""},     // not a number: skipped
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 10; ++c)
            grid.setTextMatrix(r + 1, c, rows[r][c]);

    // A click into the grid calibrates, and so does every change of the current cell: one
    // click onto another cell gives the range message for 40 °C twice.
    for (int i = 0; i < 2; ++i)
        boxes().answer(MsgResult::Ok, QStringLiteral("Datenfehler: Wertebereich überschritten!"), QStringLiteral("Wasserdichte"));
    g.click(2, 8);
    EXPECT_EQ(boxes().boxes().size(), 2u);
    EXPECT_EQ(g.cell(1, 5), QStringLiteral("100"));
    EXPECT_EQ(g.cell(1, 6), QStringLiteral("77")) << "the volume stays";
    EXPECT_EQ(g.row(2).mid(1, 6), (QStringList{"X9", "12", "112", "20", "", "55"}));
    EXPECT_EQ(g.row(4).mid(5, 2), (QStringList{"", ""}));

    // T1 corrected; K5 picked in row 4 and committed: every row with a preset's container
    // gets its mass and volume, a preset without mass gives 0.
    grid.setTextMatrix(1, 4, QStringLiteral("20"));
    g.click(4, 1);
    GridUser::type(QStringLiteral("K"));
    ASSERT_TRUE(w.cboFLX[0]->isVisible());
    EXPECT_EQ(w.cboFLX[0]->ListCount(), 3);
    EXPECT_EQ(w.cboFLX[0]->List(1), QString()) << "a preset without identifier is an empty entry";
    GridUser::typeAndEnter(QStringLiteral("5"));
    EXPECT_EQ(g.row(4).mid(1, 6), (QStringList{"K5", "0", "", "", "", "90"}));
    EXPECT_EQ(g.row(3).mid(1, 6), (QStringList{"B3", "25", "", "", "", "98,5"}));
    EXPECT_EQ(g.row(1).mid(1, 6), (QStringList{"", "30", "130", "20", "100", "100,18"})) << "calibrated, no preset";
    EXPECT_EQ(g.row(2).mid(1, 6), (QStringList{"X9", "12", "112", "20", "", "55"}));
}

// The ten columns as the user meets them: caption, tool tip under the pointer, width,
// alignment, and what a typed 1 becomes (the index column is a fixed one, numbered).
TEST(EntryWindow, GridColumns)
{
    test::SessionFixture f(options());
    mdiEINGABE w(f.session());
    test::showActive(w);
    typeInto(w.txtKEN, QStringLiteral("P-5"));
    GridUser g{w.msgFLX[0]};
    struct Column {
        const char* caption;
        const char* tooltip;
        int alignment;  // 4 centre, 7 right
        const char* typed;
    };
    const Column columns[] = {
        {"Vers.", "Laufende Versuchsnummer", 4, "0"},
        {"Beh.", "Behälterkennzeichnung", 7, "1"},
        {"m{t,1}c", "Behältermasse", 7, "1,000"},
        {"m{t,1}3", "mw+mc", 7, "1,000"},
        {"T{t,1}1", "Wassertemperatur bei Eichung des Behälters", 7, "1,0"},
        {"m{t,1}w", "Wassermasse", 7, "1,000"},
        {"V{t,1}c", "Behältervolumen", 7, "1,000"},
        {"m{t,1}2", "ms+mc", 7, "1,000"},
        {"m{t,1}1", "ms+mw+mc", 7, "1,000"},
        {"T{t,1}2", "Wassertemperatur bei Versuchsdurchführung", 7, "1,0"},
    };
    ASSERT_EQ(w.msgFLX[0]->Cols(), 10);
    EXPECT_EQ(w.msgFLX[0]->FixedCols(), 1);
    for (int c = 0; c < 10; ++c) {
        const Column& col = columns[c];
        EXPECT_EQ(g.cell(0, c), QString::fromUtf8(col.caption)) << c;
        QTest::mouseMove(g.viewport(), g.centre(1, c));
        EXPECT_EQ(w.msgFLX[0]->ToolTipText(), QString::fromUtf8(col.tooltip)) << c;
        EXPECT_EQ(w.msgFLX[0]->ColWidth(c), 850.0) << c;
        EXPECT_EQ(w.msgFLX[0]->ColAlignment(c), col.alignment) << c;
        if (c > 0) {
            g.click(1, c);
            GridUser::typeAndEnter(QStringLiteral("1"));
        }
        EXPECT_EQ(g.cell(1, c), QString::fromUtf8(col.typed)) << c;
    }
}

// A save that cannot be completed leaves nothing of it in the database, keeps the window's
// input and returns False; a record being replaced keeps its rows.
TEST(EntryWindow, AFailedSaveLeavesTheDatabaseAsItWas)
{
    test::SessionFixture f(options({}, {QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (1, 'P-1', 'alt', 1)"),
                                        QStringLiteral("INSERT INTO E2 (ID, VNR, CKENN, MC, VC, M2, M1, T2) VALUES "
                                                       "(1, 0, 'B3', 25, 98.5, 40, 130, 20), (1, 1, 'B3', 25, 98.5, 41, 131, 20)")}));
    Connection& db = *f.session().cnnX;
    const QStringList e1 = rowsOf(db, kE1), e2 = rowsOf(db, kE2);
    {
        // A new record whose temperature is no number.
        mdiEINGABE w(f.session());
        test::showActive(w);
        GridUser g{w.msgFLX[0]};
        typeInto(w.txtKEN, QStringLiteral("P-2"));
        typeRow(g, 1, 1, {QStringLiteral("B3"), QString(), QString(), QStringLiteral("warm")});
        boxes().answer(MsgResult::Ok, QStringLiteral("Werte der Spalte T1 der Tabelle E2"), QStringLiteral("Datenfehler"));
        std::int32_t id = 2;
        EXPECT_FALSE(w.OK(id));
        EXPECT_EQ(rowsOf(db, kE1), e1);
        EXPECT_EQ(rowsOf(db, kE2), e2);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.txtKEN->text(), QStringLiteral("P-2"));
        EXPECT_EQ(g.cell(1, 4), QStringLiteral("warm"));
    }
    {
        // The record being replaced: its new third test fails in M1, after E1 and the first
        // E2 columns were written; Cancel in the box changes nothing either.
        mdiEINGABE w(f.session());
        test::showActive(w);
        std::int32_t id = 1;
        ASSERT_TRUE(w.OEFFNEN(id));
        GridUser g{w.msgFLX[0]};
        typeInto(w.txtKOM, QStringLiteral("neu"));
        g.click(2, 9);
        QTest::keyClick(g.grid->table(), Qt::Key_Return);
        typeRow(g, 3, 1, {QStringLiteral("B3"), QString(), QString(), QString(), QString(), QString(),
                          QStringLiteral("42"), QStringLiteral("viel")});
        boxes().answer(MsgResult::Cancel, QStringLiteral("Werte der Spalte M1 der Tabelle E2"), QStringLiteral("Datenfehler"));
        EXPECT_FALSE(w.OK(id));
        EXPECT_EQ(rowsOf(db, kE1), e1);
        EXPECT_EQ(rowsOf(db, kE2), e2);

        // Corrected, it saves.
        g.enter(3, 8, QStringLiteral("132"));
        EXPECT_TRUE(w.OK(id));
        EXPECT_EQ(rowsOf(db, kE1), (QStringList{"1|P-1|neu|True"}));
        EXPECT_EQ(rowsOf(db, kE2).size(), 3);
    }
}

// Fewer tests replace the record's rows; an emptied (greyed) grid saves no test at all and
// opens greyed again.
TEST(EntryWindow, RemovedRowsAreRemovedFromTheRecord)
{
    test::SessionFixture f(options({}, {QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (4, 'P-4', 1)"),
                                        QStringLiteral("INSERT INTO E2 (ID, VNR, CKENN, M2) VALUES "
                                                       "(4, 0, 'A', 40), (4, 1, 'B', 41), (4, 2, 'C', 42)")}));
    Connection& db = *f.session().cnnX;
    const QString tests = QStringLiteral("SELECT VNR, CKENN, M2 FROM E2 WHERE ID = 4 ORDER BY VNR");
    std::int32_t id = 4;
    {
        mdiEINGABE w(f.session());
        test::showActive(w);
        ASSERT_TRUE(w.OEFFNEN(id));
        GridUser g{w.msgFLX[0]};
        ASSERT_EQ(g.dataRows(), 3);
        g.click(2, 2);
        QTest::mouseClick(w.cmdW[0], Qt::LeftButton);
        EXPECT_EQ(g.row(2).mid(0, 2), (QStringList{"1", "C"}));
        EXPECT_TRUE(w.OK(id));
        EXPECT_EQ(rowsOf(db, tests), (QStringList{"0|A|40", "1|C|42"}));
    }
    {
        mdiEINGABE w(f.session());
        test::showActive(w);
        ASSERT_TRUE(w.OEFFNEN(id));
        GridUser g{w.msgFLX[0]};
        for (int i = 0; i < 2; ++i) {
            g.click(1, 2);
            QTest::mouseClick(w.cmdW[0], Qt::LeftButton);
        }
        EXPECT_FALSE(w.msgFLX[0]->Enabled());
        EXPECT_TRUE(w.OK(id));
        EXPECT_TRUE(rowsOf(db, tests).isEmpty());
        EXPECT_EQ(rowsOf(db, kE1), (QStringList{"4|P-4||True"}));
    }
    {
        mdiEINGABE w(f.session());
        test::showActive(w);
        EXPECT_TRUE(w.OEFFNEN(id));
        EXPECT_FALSE(w.msgFLX[0]->Enabled());
        EXPECT_EQ(w.txtKEN->text(), QStringLiteral("P-4"));
    }
}

// A record that cannot be read completely is reported, and OEFFNEN says so.
TEST(EntryWindow, OpeningStopsAtTheFirstFailedRead)
{
    test::SessionFixture f(options({}, {QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'P-1', 1)")}));
    f.session().cnnX->execute(QStringLiteral("DROP TABLE E2"));
    mdiEINGABE w(f.session());
    boxes().answer(MsgResult::Ok, QStringLiteral("Werte der Spalte VNR der Tabelle E2"), QStringLiteral("Datenfehler"));
    std::int32_t id = 1;
    EXPECT_FALSE(w.OEFFNEN(id));
    EXPECT_EQ(w.txtKEN->text(), QStringLiteral("P-1"));
    EXPECT_EQ(boxes().boxes().size(), 1u) << "no further column is read";
}

TEST(EntryWindow, ABlankIdentifierIsRefused)
{
    test::SessionFixture f(options());
    mdiEINGABE w(f.session());
    test::showActive(w);
    GridUser g{w.msgFLX[0]};

    // The window opens with the focus in the identifier box; leaving it blank gives the
    // message, and the focus goes back into it.
    EXPECT_TRUE(w.txtKEN->hasFocus());
    boxes().answer(MsgResult::Ok, QStringLiteral("Datensatzkennzeichnung fehlt!"), QStringLiteral("Datenfehler"));
    g.click(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(w.txtKEN->hasFocus());

    w.txtKEN->setText(QStringLiteral("  "));
    boxes().answer(MsgResult::Ok, QStringLiteral("Datensatzkennzeichnung fehlt!"), QStringLiteral("Datenfehler"));
    QTest::keyClick(w.txtKEN, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(boxes().boxes().size(), 2u);
    EXPECT_TRUE(w.txtKEN->hasFocus());

    // Saving it anyway is refused and writes nothing.
    boxes().answer(MsgResult::Ok, QStringLiteral("Datensatzkennzeichnung fehlt!"), QStringLiteral("Datenfehler"));
    std::int32_t id = 1;
    EXPECT_FALSE(w.OK(id));
    EXPECT_TRUE(rowsOf(*f.session().cnnX, kE1).isEmpty());
    EXPECT_TRUE(rowsOf(*f.session().cnnX, kE2).isEmpty());
}

TEST(EntryWindow, Keys)
{
    test::SessionFixture f(options());
    std::vector<int> panels;
    int quit = 0;
    f.session().stbMAIN_PanelClick = [&](int panel) { panels.push_back(panel); };
    f.session().mnuBEENDEN_Click = [&] { ++quit; };
    mdiEINGABE w(f.session());
    test::showActive(w);
    GridUser g{w.msgFLX[0]};
    typeInto(w.txtKEN, QStringLiteral("P-3"));

    // The keypad's decimal key types the session's separator, whatever the keyboard gives.
    g.click(1, 2);
    GridUser::type(QStringLiteral("12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Period, Qt::KeypadModifier);
    GridUser::type(QStringLiteral("5"));
    EXPECT_EQ(w.txtFLX[0]->text(), QStringLiteral("12,5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(g.cell(1, 2), QStringLiteral("12,500"));

    // Ctrl+C and Ctrl+V copy and paste the grid's selected cells.
    g.click(1, 2);
    QTest::keyClick(g.grid->table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12,500"));
    g.click(1, 8);
    QTest::keyClick(g.grid->table(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g.cell(1, 8), QStringLiteral("12,500"));

    // Ctrl+S saves through the main window's panel 8, Alt+Q quits through it.
    QTest::keyClick(w.txtKOM, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(g.grid->table(), Qt::Key_Q, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(panels, std::vector<int>{8});
    EXPECT_EQ(quit, 1);
}

TEST(EntryWindow, LayoutFollowsTheWindowWidth)
{
    test::SessionFixture f(options());
    mdiEINGABE w(f.session());
    test::showActive(w);
    for (int width : {700, 1000, 1400}) {
        w.resize(width, 700);
        QApplication::processEvents();
        const int h = w.fraKEN->height();
        EXPECT_EQ(w.SSTab->y(), std::lround(1.5 * h));
        EXPECT_EQ(w.SSTab->x(), (w.width() - w.SSTab->width()) / 2) << width;
        EXPECT_EQ(w.fraKEN->x(), w.SSTab->x());
        EXPECT_EQ(w.fraKEN->y(), std::lround(w.SSTab->y() - 1.15 * h));
    }
}

}  // namespace
}  // namespace velm
