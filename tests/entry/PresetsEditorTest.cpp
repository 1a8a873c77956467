// The container-presets editor used as a person uses it.
#include "entry/frmVVORGABEN.h"

#include "testing/EntryFixture.h"
#include "grid/clsFLX.h"
#include "platform/grid/TextBoxControl.h"

#include <QGroupBox>
#include <QPushButton>

namespace velm {
namespace {

using test::boxes;
using test::GridUser;
using test::rowsOf;

// Ordering by ID and selecting it as well lets a comparison catch a wrong number as well as a
// wrong value. In the expected strings the fields are joined by "|", a Null is empty and decimals
// carry a comma.
const QString kPresets = QStringLiteral("SELECT ID, CKENN, MC, VC FROM VELM_V1 ORDER BY ID");

// Each string is pasted unchanged into VALUES in the order ID, CKENN, MC, VC, so texts bring their
// own quotes, decimals use a point and a missing value is written NULL.
test::SessionOptions withPresets(const QStringList& rows)
{
    test::SessionOptions o;
    for (const QString& r : rows)
        o.presetsSql << QStringLiteral("INSERT INTO VELM_V1 (ID, CKENN, MC, VC) VALUES (%1)").arg(r);
    return o;
}

TEST(PresetsEditor, GapsInTheIdsAreClosedOnSave)
{
    test::SessionFixture f(withPresets({"0, 'B1', 20.5, 100.25", "5, 'B2', 21, NULL", "9, NULL, 22.125, 102"}));
    frmVVORGABEN w(f.session());
    test::showActive(w);
    GridUser g{w.msgFLX[0]};
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vorgabewerte"));
    ASSERT_EQ(g.dataRows(), 3);
    // The stored IDs 0, 5 and 9 appear as 0, 1 and 2 as soon as the window shows, before anything
    // is saved.
    EXPECT_EQ(g.row(1), (QStringList{"0", "B1", "20,500", "100,250"}));
    EXPECT_EQ(g.row(2), (QStringList{"1", "B2", "21,000", ""}));
    EXPECT_EQ(g.row(3), (QStringList{"2", "", "22,125", "102,000"}));

    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    // The three decimals belong to the grid's display: 20,500 there is 20,5 in the table. The
    // empty cells go back as empties, and the row that was ID 9 is now 2.
    EXPECT_EQ(rowsOf(*f.session().cnnX_V, kPresets),
              (QStringList{"0|B1|20,5|100,25", "1|B2|21|", "2||22,125|102"}));
}

// The window's layout in twips and the four columns as the user meets them.
TEST(PresetsEditor, LayoutAndColumns)
{
    test::SessionFixture f(withPresets({"0, 'B1', 20, 100"}));
    frmVVORGABEN w(f.session());
    test::showActive(w);
    GridUser g{w.msgFLX[0]};
    // Whole pixels of 15 twips: the buttons' 1600 × 400 show as 107 × 27 pixels.
    const auto twips = [](QWidget* c) {
        // Multiplying whole pixels back gives multiples of 15, so a width of 1600 twips becomes
        // 107 pixels and is expected below as 1605, and a height of 400 as 405.
        const QRect r = c->geometry();
        return QList<int>{r.x() * 15, r.y() * 15, r.width() * 15, r.height() * 15};
    };
    EXPECT_EQ(w.fraREITER->title(), QStringLiteral("Vorgaben für Behälter"));
    EXPECT_EQ(twips(w.fraREITER), (QList<int>{90, 180, 5985, 5445}));
    EXPECT_EQ(twips(w.msgFLX[0]), (QList<int>{180, 450, 3915, 4725}));
    EXPECT_EQ(twips(w.cmdH[0]), (QList<int>{4230, 450, 1605, 405}));
    EXPECT_EQ(twips(w.cmdW[0]), (QList<int>{4230, 930, 1605, 405}));
    EXPECT_EQ(twips(w.cmdOK), (QList<int>{2730, 5730, 1605, 405}));
    EXPECT_EQ(twips(w.cmdABBRECHEN), (QList<int>{4470, 5730, 1605, 405}));
    EXPECT_EQ(w.cmdH[0]->text(), QStringLiteral("Zeile einfügen"));
    EXPECT_EQ(w.cmdW[0]->text(), QStringLiteral("Zeile entfernen"));
    EXPECT_EQ(w.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(w.cmdABBRECHEN->text(), QStringLiteral("Abbrechen"));

    struct Column {
        const char* caption;
        const char* tooltip;
        double width;   // twips
        int alignment;  // 4 centre, 7 right
        // The cell's text after "1" and Enter; for the first column, where nothing is typed, it is
        // the running number.
        const char* typed;
    };
    const Column columns[] = {
        {"Lfd.", "Laufende Nummer", 709, 4, "0"},
        {"Beh.", "Behälterkennzeichnung", 850, 7, "1"},
        {"m{t,1}c", "Behältermasse", 850, 7, "1,000"},
        {"V{t,1}c", "Behältervolumen", 850, 7, "1,000"},
    };
    ASSERT_EQ(w.msgFLX[0]->Cols(), 4);
    EXPECT_EQ(w.msgFLX[0]->FixedCols(), 1);
    for (int c = 0; c < 4; ++c) {
        const Column& col = columns[c];
        EXPECT_EQ(g.cell(0, c), QString::fromUtf8(col.caption)) << c;
        // The tooltip belongs to the column under the pointer, so the pointer has to move there
        // before the text is read.
        QTest::mouseMove(g.viewport(), g.centre(1, c));
        EXPECT_EQ(w.msgFLX[0]->ToolTipText(), QString::fromUtf8(col.tooltip)) << c;
        // Widths are kept in twips, not rounded to pixels: 850 twips would come back from 57
        // pixels as 855, outside this tolerance.
        EXPECT_NEAR(w.msgFLX[0]->ColWidth(c), col.width, 1.0) << c;
        EXPECT_EQ(w.msgFLX[0]->ColAlignment(c), col.alignment) << c;
        // Column 0 is the fixed one and takes no input. Of the others, CKENN keeps "1" as typed,
        // while the mass and the volume are formatted to "1,000".
        if (c > 0) {
            g.click(1, c);
            GridUser::typeAndEnter(QStringLiteral("1"));
        }
        EXPECT_EQ(g.cell(1, c), QString::fromUtf8(col.typed)) << c;
    }
}

TEST(PresetsEditor, InsertingAndRemovingRows)
{
    // The three blocks share this database, and each starts from what the one before saved: two
    // rows, then three, then none. They cannot be reordered or run singly.
    test::SessionFixture f(withPresets({"0, 'B1', 20, 100", "1, 'B2', 21, 101"}));
    {
        // A row inserted above the second: the rows below it move one ID on.
        frmVVORGABEN w(f.session());
        test::showActive(w);
        GridUser g{w.msgFLX[0]};
        g.click(2, 1);
        QTest::mouseClick(w.cmdH[0], Qt::LeftButton);
        g.enter(2, 1, QStringLiteral("N1"));
        // Enter moves on to the next column, so after N1 in column 1 these two values land in MC
        // and VC without a click.
        g.typeAndEnter(QStringLiteral("19,5"));
        g.typeAndEnter(QStringLiteral("99"));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        EXPECT_EQ(rowsOf(*f.session().cnnX_V, kPresets),
                  (QStringList{"0|B1|20|100", "1|N1|19,5|99", "2|B2|21|101"}));
    }
    {
        // Every row removed: the table is left empty.
        frmVVORGABEN w(f.session());
        test::showActive(w);
        GridUser g{w.msgFLX[0]};
        // Three passes for the three rows the first block saved. Clicking row 1 each time is
        // enough because the rows below move up.
        for (int i = 0; i < 3; ++i) {
            g.click(1, 1);
            QTest::mouseClick(w.cmdW[0], Qt::LeftButton);
        }
        EXPECT_FALSE(w.msgFLX[0]->Enabled());
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_TRUE(rowsOf(*f.session().cnnX_V, kPresets).isEmpty());
    }
    {
        // An empty table opens greyed with one empty row; "Zeile einfügen" takes it into use.
        frmVVORGABEN w(f.session());
        test::showActive(w);
        GridUser g{w.msgFLX[0]};
        EXPECT_FALSE(w.msgFLX[0]->Enabled());
        ASSERT_EQ(g.dataRows(), 1);
        // The running number is skipped; only the three input columns have to be empty.
        EXPECT_EQ(g.row(1).mid(1), (QStringList{"", "", ""}));
        QTest::mouseClick(w.cmdH[0], Qt::LeftButton);
        EXPECT_TRUE(w.msgFLX[0]->Enabled());
        g.enter(1, 1, QStringLiteral("C7"));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        EXPECT_EQ(rowsOf(*f.session().cnnX_V, kPresets), (QStringList{"0|C7||"}));
    }
}

TEST(PresetsEditor, EscapeAndCancelSaveNothing)
{
    test::SessionFixture f(withPresets({"0, 'B1', 20, 100"}));
    std::vector<int> panels;
    f.session().stbMAIN_PanelClick = [&](int panel) { panels.push_back(panel); };
    frmVVORGABEN w(f.session());
    test::showActive(w);
    GridUser g{w.msgFLX[0]};
    // The edit is made before both keys are tried, so a save by either would show up as X1 in the
    // table.
    g.enter(1, 1, QStringLiteral("X1"));

    QTest::keyClick(w.msgFLX[0]->table(), Qt::Key_Escape);
    // A QDialog by default rejects itself on Esc. Here the key arrives once as a click on panel 9
    // and the window stays.
    EXPECT_EQ(panels, std::vector<int>{9});
    EXPECT_TRUE(w.isVisible()) << "Esc leaves the editor open";

    QTest::mouseClick(w.cmdABBRECHEN, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rowsOf(*f.session().cnnX_V, kPresets), (QStringList{"0|B1|20|100"}));
}

// A value the table cannot take: the data-access box, and the presets stay as they were,
// rows deleted before the failing column included; the window stays open.
TEST(PresetsEditor, AFailedSaveLeavesThePresetsAsTheyWere)
{
    test::SessionFixture f(withPresets({"0, 'B1', 20, 100", "1, 'B2', 21, 101", "2, 'B3', 22, 102"}));
    frmVVORGABEN w(f.session());
    test::showActive(w);
    GridUser g{w.msgFLX[0]};
    // With B1 removed, B2 moves to row 1 and B3 to row 2, so the text entered below goes into the
    // mass of B3.
    g.click(1, 1);
    QTest::mouseClick(w.cmdW[0], Qt::LeftButton);
    g.enter(2, 2, QStringLiteral("zwanzig"));
    // The answer is scripted before the click because the box opens while the click is still being
    // handled.
    boxes().answer(MsgResult::Ok, QStringLiteral("Werte der Spalte MC der Tabelle VELM_V1"), QStringLiteral("Datenfehler"));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    // B1 is back and the IDs are still 0, 1 and 2, so neither the removal nor the renumbering
    // outlived the failed save.
    EXPECT_EQ(rowsOf(*f.session().cnnX_V, kPresets),
              (QStringList{"0|B1|20|100", "1|B2|21|101", "2|B3|22|102"}));
    EXPECT_EQ(g.cell(2, 2), QStringLiteral("zwanzig")) << "the input stays for correction";

    // Corrected, the save goes through.
    g.enter(2, 2, QStringLiteral("23"));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The removal of B1 is still pending in the grid and is saved now: B2 and B3 become 0 and 1,
    // and 23 replaces 22.
    EXPECT_EQ(rowsOf(*f.session().cnnX_V, kPresets), (QStringList{"0|B2|21|101", "1|B3|23|102"}));
}

// Presets that could not be read completely cannot be saved over the stored ones.
TEST(PresetsEditor, APartlyLoadedListCannotBeSaved)
{
    test::SessionOptions o = withPresets({"0, 'B1', 20, 100"});
    // Runs after the insert, so the table holds a row but lacks the column VC when the editor
    // reads it.
    o.presetsSql << QStringLiteral("ALTER TABLE VELM_V1 DROP COLUMN VC");
    test::SessionFixture f(o);
    // Scripted before the window exists, because the box comes from loading the presets and not
    // from a later action.
    boxes().answer(MsgResult::Ok, QStringLiteral("Werte der Spalte VC der Tabelle VELM_V1"), QStringLiteral("Datenfehler"));
    frmVVORGABEN w(f.session());
    test::showActive(w);
    EXPECT_FALSE(w.cmdOK->isEnabled());
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    // kPresets would fail here, as it names the dropped column.
    EXPECT_EQ(rowsOf(*f.session().cnnX_V, QStringLiteral("SELECT ID, CKENN, MC FROM VELM_V1")), (QStringList{"0|B1|20"}));
}

TEST(PresetsEditor, Keys)
{
    test::SessionFixture f(withPresets({"0, 'B1', 20, 100"}));
    int quit = 0, help = 0;
    f.session().mnuBEENDEN_Click = [&] { ++quit; };
    f.session().mnuHILFE_Click = [&] { ++help; };
    frmVVORGABEN w(f.session());
    test::showActive(w);
    GridUser g{w.msgFLX[0]};

    // The keypad's decimal key types the session's separator, a comma in a German session.
    g.click(1, 2);
    GridUser::type(QStringLiteral("12"));
    // Sent to whichever widget has the focus, because typing into the cell has moved it from the
    // table to the text box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Comma, Qt::KeypadModifier);
    GridUser::type(QStringLiteral("5"));
    // Read before Return, while the text box still holds the raw input.
    EXPECT_EQ(w.txtFLX[0]->text(), QStringLiteral("12,5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QTest::keyClick(w.msgFLX[0]->table(), Qt::Key_F1);
    EXPECT_EQ(help, 1);
    QTest::keyClick(w.msgFLX[0]->table(), Qt::Key_Q, Qt::AltModifier);
    // Lets queued events run first, so the check also holds if the handler is not called directly
    // from the key press.
    QApplication::processEvents();
    EXPECT_EQ(quit, 1);

    // Enter on a button that has the focus presses nothing: no button is a default one.
    for (QPushButton* b : {w.cmdOK, w.cmdABBRECHEN, w.cmdH[0], w.cmdW[0]}) {
        // Qt makes push buttons in a dialog auto-default unless told otherwise, and such a button
        // reacts to Enter when focused, so both flags have to be off.
        EXPECT_FALSE(b->isDefault());
        EXPECT_FALSE(b->autoDefault());
    }
    w.cmdOK->setFocus();
    QTest::keyClick(w.cmdOK, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    // The grid holds 12,5 for MC by now; the stored 20 shows that Return on the focused OK button
    // did not save.
    EXPECT_EQ(rowsOf(*f.session().cnnX_V, kPresets), (QStringList{"0|B1|20|100"}));
}

}  // namespace
}  // namespace velm
