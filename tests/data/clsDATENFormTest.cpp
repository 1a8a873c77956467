// Transfers between the table and form controls and grid columns, on real widgets.

#include "DatenFixture.h"

#include "platform/grid/CheckBoxControl.h"
#include "platform/grid/ComboBoxControl.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/LabelControl.h"
#include "platform/grid/ListBoxControl.h"
#include "platform/grid/OptionButtonControl.h"
#include "platform/grid/TextBoxControl.h"
#include "platform/core/VbError.h"

#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace velm::test {
namespace {

// Runs the table object against live Qt controls, so values pass through real user input,
// captions, list selections and grid cells. The fixture puts the controls in one shown window. A
// test then sets a control and writes it to the table, or prepares rows and reads them into a
// control, and compares both sides as text. Failures come back in two ways: as a false result with
// a message box whose answer has to be queued before the call, or as a VbError thrown to the
// caller. The last tests check that events keep running during grid transfers.
const QString kDatenfehler = QStringLiteral("Datenfehler");

class FormTest : public DatenTest {
protected:
    // The base fixture is set up first, then the window. Adding a control to the layout makes it a
    // child of the window, which therefore deletes it. Waiting for exposure matters for the long
    // write test below, which counts paint events.
    void SetUp() override
    {
        DatenTest::SetUp();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        for (QWidget* w : std::initializer_list<QWidget*>{txt, chk, opt, lbl, lst, cbo, grid})
            layout->addWidget(w);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The failure messages of the grid transfers quote this index, as in "FlexGrid-Tabelle 0".
        grid->setIndex(0);
        grid->setCols(3);
        grid->setRows(4);  // header row + 3 data rows
    }
    // Fills data rows 1..n of grid column c.
    void fill(int c, const QStringList& texts)
    {
        // Sets the row count exactly, so it shrinks the grid as well as growing it: three texts
        // give four rows, and refilling after 20,000 texts with two gives three.
        grid->setRows(1 + int(texts.size()));
        for (int r = 0; r < texts.size(); ++r)
            grid->setTextMatrix(r + 1, c, texts[r]);
    }
    // Row 0, the header, is included, so a column read from five table rows yields six texts with
    // the header text in front.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < grid->Rows(); ++r)
            out << grid->TextMatrix(r, c);
        return out;
    }

    TextBoxControl* txt = new TextBoxControl;
    CheckBoxControl* chk = new CheckBoxControl(QStringLiteral("Kästchen"));
    OptionButtonControl* opt = new OptionButtonControl(QStringLiteral("Option"));
    LabelControl* lbl = new LabelControl(QStringLiteral("Beschriftung"));
    ListBoxControl* lst = new ListBoxControl;
    // Style 2 is a pure drop-down list that refuses text which is not among its entries; the tests
    // that need typed or free text create their own combo box with style 0.
    ComboBoxControl* cbo = new ComboBoxControl(nullptr, 2);
    FlexGrid* grid = new FlexGrid;
    // Declared after the control pointers and owning the controls through Qt's parent link; the
    // pointers must not be deleted separately.
    std::unique_ptr<QWidget> window;
};

// ---- Form controls to table ----------------------------------------------------------------

TEST_F(FormTest, TypedTextBecomesTheSingleRow)
{
    auto d = e2();
    QTest::keyClicks(txt, QStringLiteral("abc"));
    // Record 2 starts with five rows. The text goes into the row with VNR 0, which keeps its MC
    // value 10, and the other four rows are deleted.
    ASSERT_TRUE(d->DFTT(QStringLiteral("CKENN"), *txt, QStringLiteral("VNR")));
    EXPECT_EQ(tests(), QStringList({"0|abc|10"}));

    // An empty text box over no rows appends a row with the id and a Null value.
    txt->clear();
    d->setESPIDW(8);
    ASSERT_TRUE(d->DFTTT(QStringLiteral("CKENN"), *txt));
    EXPECT_EQ(rows("SELECT ID, CKENN FROM E2 WHERE ID=8"), QStringList({"8|<Null>"}));
}

TEST_F(FormTest, ControlValuesAreStoredWithTheirTypes)
{
    db().execute(QStringLiteral("DROP INDEX [E2_ID_VNR]"));  // VNR as a plain number column below
    auto d = e2();
    // Joining the rows with commas also checks the row count: a second row left behind would turn
    // "2" into something like "2,2".
    const auto stored = [&] { return rows("SELECT VNR FROM E2 WHERE ID=2").join(','); };
    const auto storedText = [&] { return rows("SELECT CKENN FROM E2 WHERE ID=2").join(','); };

    chk->setValue(2);
    ASSERT_TRUE(d->DFTC(QStringLiteral("VNR"), *chk));
    EXPECT_EQ(stored(), "2");
    QTest::mouseClick(chk, Qt::LeftButton);  // greyed -> clear or ticked by the user
    ASSERT_TRUE(d->DFTCV(QStringLiteral("VNR"), *chk));
    EXPECT_EQ(stored(), QString::number(chk->Value()));
    chk->setValue(0);
    ASSERT_TRUE(d->DFTC(QStringLiteral("VNR"), *chk));
    EXPECT_EQ(stored(), "0");  // 0, not Null
    ASSERT_TRUE(d->DFTCC(QStringLiteral("CKENN"), *chk));
    EXPECT_EQ(storedText(), "Kästchen");

    clsDATEN e1(session());  // a Boolean column: E1.AKT of record 2
    opt->setValue(false);
    // The object was bound to record 2 when it was created and stays there although this write
    // makes the record inactive; the second write below still reaches the same row.
    ASSERT_TRUE(e1.DFTOV(QStringLiteral("AKT"), *opt));
    EXPECT_EQ(rows("SELECT AKT FROM E1 WHERE ID=2"), QStringList({"False"}));
    opt->setFocus();
    QTest::keyClick(opt, Qt::Key_Space);
    // Makes sure the key press really ticked the option, so a failure further down can be put down
    // to the write.
    ASSERT_TRUE(opt->Value());
    ASSERT_TRUE(e1.DFTO(QStringLiteral("AKT"), *opt));
    EXPECT_EQ(rows("SELECT AKT FROM E1 WHERE ID=2"), QStringList({"True"}));
    ASSERT_TRUE(d->DFTOC(QStringLiteral("CKENN"), *opt));
    EXPECT_EQ(storedText(), "Option");

    ASSERT_TRUE(d->DFTL(QStringLiteral("CKENN"), *lbl));
    EXPECT_EQ(storedText(), "Beschriftung");
    EXPECT_THROW(d->DFTLI(QStringLiteral("VNR"), *lbl), VbError);  // no control array: to the caller
    lbl->setIndex(3);
    ASSERT_TRUE(d->DFTLI(QStringLiteral("VNR"), *lbl));
    EXPECT_EQ(stored(), "3");

    for (const char* e : {"A", "B", "C"}) {
        lst->AddItem(QString::fromLatin1(e));
        cbo->AddItem(QString::fromLatin1(e));
    }
    // With no selection the index is stored as the number -1, whereas the selected text of the
    // combo box, three statements on, is stored as Null.
    ASSERT_TRUE(d->DFTIL(QStringLiteral("VNR"), *lst));
    EXPECT_EQ(stored(), "-1");
    ASSERT_TRUE(d->DFTML(QStringLiteral("VNR"), *cbo));
    EXPECT_EQ(stored(), "-1");
    ASSERT_TRUE(d->DFTMS(QStringLiteral("CKENN"), *cbo));  // nothing selected: Empty
    EXPECT_EQ(storedText(), "<Null>");
    // The item rectangle is in viewport coordinates, so the click has to go to the viewport and
    // not to the list itself. Item 2 is the third entry, hence "C" as text and 2 as index.
    QTest::mouseClick(lst->viewport(), Qt::LeftButton, {}, lst->visualItemRect(lst->item(2)).center());
    ASSERT_TRUE(d->DFTI(QStringLiteral("CKENN"), *lst));
    EXPECT_EQ(storedText(), "C");
    ASSERT_TRUE(d->DFTIL(QStringLiteral("VNR"), *lst));
    EXPECT_EQ(stored(), "2");
    cbo->setListIndex(1);
    ASSERT_TRUE(d->DFTMS(QStringLiteral("CKENN"), *cbo));
    EXPECT_EQ(storedText(), "B");

    ComboBoxControl editable(nullptr, 0);
    editable.AddItem(QStringLiteral("A"));
    QTest::keyClicks(&editable, QStringLiteral("X"));
    ASSERT_TRUE(d->DFTM(QStringLiteral("CKENN"), editable));  // typed text, no entry of the list
    EXPECT_EQ(storedText(), "X");
}

TEST_F(FormTest, ControlWriteFailureShowsTheDataBox)
{
    auto d = e2();
    txt->setText(QStringLiteral("abc"));
    // The answer is queued before the call, because the box opens and is answered inside it.
    boxes().answer(MsgResult::Ok);
    EXPECT_FALSE(d->DFTT(QStringLiteral("XX"), *txt));
    EXPECT_EQ(boxes().last().text, "Wert abc kann nicht in die Spalte XX der Tabelle E2 gespeichert werden!");
    EXPECT_EQ(boxes().last().title, kDatenfehler);
    EXPECT_EQ(tests().size(), 5);
}

// ---- Table to form controls ------------------------------------------------------------------

TEST_F(FormTest, NoRowOrNullClearsTheControls)
{
    auto d = e2();
    d->setESPIDW(5);
    db().execute(QStringLiteral("INSERT INTO E2 (ID, VNR) VALUES (5, NULL)"));
    // Record 5 has a row whose CKENN and VNR are Null, record 6 has no row. The controls get
    // visible old values in both passes, so a reader that did nothing would be noticed.
    for (int id : {5, 6}) {
        d->setESPIDW(id);
        txt->setText(QStringLiteral("alt"));
        chk->setValue(1);
        opt->setValue(true);
        lbl->setCaption(QStringLiteral("alt"));
        ASSERT_TRUE(d->DTFT(QStringLiteral("CKENN"), *txt));
        ASSERT_TRUE(d->DTFC(QStringLiteral("VNR"), *chk));
        ASSERT_TRUE(d->DTFO(QStringLiteral("VNR"), *opt));
        ASSERT_TRUE(d->DTFL(QStringLiteral("CKENN"), *lbl));
        EXPECT_EQ(txt->Text(), "");
        EXPECT_EQ(chk->Value(), 0);
        EXPECT_FALSE(opt->Value());
        EXPECT_EQ(lbl->Caption(), "");
    }
    // A list with entries gets its first entry selected; an empty list is left alone;
    // the adding readers add an empty entry each time.
    ASSERT_TRUE(d->DTFIL(QStringLiteral("VNR"), *lst));
    EXPECT_EQ(lst->ListIndex(), -1);
    ASSERT_TRUE(d->DTFI(QStringLiteral("CKENN"), *lst));
    ASSERT_TRUE(d->DTFIS(QStringLiteral("CKENN"), *lst));
    EXPECT_EQ(lst->ListCount(), 2);
    EXPECT_EQ(lst->List(0), "");
    // The object still stands on record 6, so the missing value counts as index 0. That was
    // ignored while the list was empty; now there are two entries and the first is selected.
    ASSERT_TRUE(d->DTFIL(QStringLiteral("VNR"), *lst));
    EXPECT_EQ(lst->ListIndex(), 0);
}

TEST_F(FormTest, ValuesAreShownInTheSessionFormAndRefusedValuesGoToTheCaller)
{
    auto d = e2();
    ASSERT_TRUE(d->DVTS(QStringLiteral("MC"), 2.5f));
    ASSERT_TRUE(d->DTFT(QStringLiteral("MC"), *txt));
    // The stored 2.5 appears with a decimal comma, in the text box as well as in the caption of
    // the check box.
    EXPECT_EQ(txt->Text(), "2,5");
    ASSERT_TRUE(d->DTFCC(QStringLiteral("MC"), *chk));
    EXPECT_EQ(chk->Caption(), "2,5");

    ASSERT_TRUE(d->DVTI(QStringLiteral("VNR"), 1));
    ASSERT_TRUE(d->DTFCV(QStringLiteral("VNR"), *chk));
    EXPECT_EQ(chk->Value(), 1);
    ASSERT_TRUE(d->DTFOV(QStringLiteral("VNR"), *opt));
    EXPECT_TRUE(opt->Value());
    ASSERT_TRUE(d->DVTI(QStringLiteral("VNR"), 5));
    EXPECT_THROW(d->DTFC(QStringLiteral("VNR"), *chk), VbError);  // the check box refuses 5
    // The refused value leaves the check box as it was, with the 1 from the earlier read.
    EXPECT_EQ(chk->Value(), 1);
}

TEST_F(FormTest, ComboRulesAndTheWholeList)
{
    auto d = e2();
    for (const char* e : {"A", "B", "C"})
        cbo->AddItem(QString::fromLatin1(e));
    cbo->setListIndex(0);
    ASSERT_TRUE(d->DVTT(QStringLiteral("CKENN"), QStringLiteral("B")));
    // DTFMT looks for an entry equal to the stored text and selects it. If there is none in a
    // drop-down list, it still returns true and keeps the old selection, while DTFM throws in the
    // same situation.
    ASSERT_TRUE(d->DTFMT(QStringLiteral("CKENN"), *cbo));
    EXPECT_EQ(cbo->ListIndex(), 1);
    ASSERT_TRUE(d->DVTT(QStringLiteral("CKENN"), QStringLiteral("c")));
    ASSERT_TRUE(d->DTFMT(QStringLiteral("CKENN"), *cbo));  // exact comparison: no entry c
    EXPECT_EQ(cbo->ListIndex(), 1);
    EXPECT_THROW(d->DTFM(QStringLiteral("CKENN"), *cbo), VbError);  // not an entry of a drop-down list

    ComboBoxControl editable(nullptr, 0);
    // With an editable combo box DTFMT sets the text even though the list has no entries. DTFMS
    // below adds the value as an entry instead, which makes the count 1.
    ASSERT_TRUE(d->DTFMT(QStringLiteral("CKENN"), editable));
    EXPECT_EQ(editable.Text(), "c");
    ASSERT_TRUE(d->DTFMS(QStringLiteral("CKENN"), editable));
    EXPECT_EQ(editable.ListCount(), 1);
    EXPECT_THROW(d->DTFML(QStringLiteral("VNR"), editable), VbError);  // VNR 4: no such entry

    // Every non-Null value, behind the entries already there.
    ASSERT_TRUE(d->DVTTF(QStringLiteral("CKENN"), {"A", "", "C"}, QStringLiteral("VNR")));
    // The empty text in the middle was stored as Null and is skipped, so the old entry plus "A"
    // and "C" make three.
    ComboBoxControl all(nullptr, 0);
    all.AddItem(QStringLiteral("alt"));
    ASSERT_TRUE(d->DTFMM(QStringLiteral("CKENN"), all));
    ASSERT_EQ(all.ListCount(), 3);
    EXPECT_EQ(all.List(1), "A");
    EXPECT_EQ(all.List(2), "C");
    d->setESPIDW(77);
    // A record without rows is no failure: the call succeeds and leaves the existing entries
    // alone.
    ASSERT_TRUE(d->DTFMM(QStringLiteral("CKENN"), all));
    EXPECT_EQ(all.ListCount(), 3);

    boxes().answer(MsgResult::Ok);
    EXPECT_FALSE(d->DTFT(QStringLiteral("XX"), *txt));
    // No value could be read, so its place in the message stays empty and two spaces follow
    // "Wert".
    EXPECT_EQ(boxes().last().text, "Wert  kann nicht aus der Spalte XX der Tabelle E2 eingelesen werden!");
    boxes().answer(MsgResult::Cancel);
    EXPECT_FALSE(d->DTFMM(QStringLiteral("XX"), all));
    EXPECT_EQ(boxes().last().text, "Werte der Spalte XX der Tabelle E2 können nicht eingelesen werden!");
    EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(boxes().last().title, kDatenfehler);
}

// ---- Grid columns ----------------------------------------------------------------------------

TEST_F(FormTest, GridColumnReplacesTheRowSet)
{
    auto d = e2();
    // Blanks around a number are ignored, the comma is the decimal sign, and a cell of blanks is
    // stored as Null. Three cells replace five rows: VNR 0 to 2 take the new values and keep
    // CKENN, and VNR 3 and 4 are deleted.
    fill(1, {" 1,5 ", "   ", "3"});
    ASSERT_TRUE(d->DFTF(QStringLiteral("MC"), *grid, QStringLiteral("1"), QStringLiteral("VNR")));
    EXPECT_EQ(tests(), QStringList({"0|K|1,5", "1|K|<Null>", "2|K|3"}));

    // Over an empty row set: rows with the id, the index values and every named key (an empty
    // key value included).
    d->setESPIDW(6);
    d->setESPK1(QStringLiteral("CKENN"));
    // CKENN is a key whose value is empty, and it is stored as an empty text rather than Null,
    // hence nothing between the bars in "6||1,5|9". M3 is 9 in every new row, and the rowid order
    // matches the order of the grid rows.
    ASSERT_TRUE(d->DFTFM(QStringLiteral("MC"), *grid, QStringLiteral("1"), QStringLiteral("M3"), Variant::integer(9)));
    EXPECT_EQ(rows("SELECT ID, CKENN, MC, M3 FROM E2 WHERE ID=6 ORDER BY rowid"),
              QStringList({"6||1,5|9", "6||<Null>|9", "6||3|9"}));
}

TEST_F(FormTest, DisabledGridDeletesTheRowSetWithoutReadingCells)
{
    auto d = e2();
    // Fixed colour and disabled is the state in which DTFF leaves a grid when the record has no
    // rows, so writing such a grid back must leave the record without rows too.
    grid->setBackColor(grid->BackColorFixed());
    grid->setEnabled(false);
    // A column text that is no number makes the write fail when cells are read, as the next test
    // shows with "x". Success here proves that no cell was looked at.
    ASSERT_TRUE(d->DFTF(QStringLiteral("MC"), *grid, QStringLiteral("kein Spaltenindex"), QStringLiteral("VNR")));
    EXPECT_TRUE(tests().isEmpty());
    EXPECT_EQ(tests(3).size(), 1);
}

TEST_F(FormTest, FailingGridWriteLeavesTheTableUnchanged)
{
    const QStringList before = allE2();
    auto d = e2();
    // The bad text is third of six: two good rows come before it, and the sixth would be an
    // additional row. Partial updates and appended rows would therefore both show in the
    // comparison of the whole table.
    fill(1, {"1", "2", "kein Wert", "4", "5", "6"});
    const QString text = QStringLiteral(
        "Werte der Spalte MC der Tabelle E2 können nicht in die Spalte 1\nder FlexGrid-Tabelle 0 geschrieben "
        "werden!\nVB-Error: %1\n").arg(vberr::DatabaseConstraint);
    boxes().answer(MsgResult::Ok, text, kDatenfehler);  // OK goes on with the next rows ...
    EXPECT_FALSE(d->DFTF(QStringLiteral("MC"), *grid, QStringLiteral("1"), QStringLiteral("VNR")));
    EXPECT_EQ(allE2(), before);  // ... but the member failed: nothing of it stays

    // Cancel ends with the same result as OK: false, and the table as before.
    boxes().answer(MsgResult::Cancel, text);
    EXPECT_FALSE(d->DFTF(QStringLiteral("MC"), *grid, QStringLiteral("1"), QStringLiteral("VNR")));
    EXPECT_EQ(allE2(), before);

    // A column number that is none.
    boxes().answer(MsgResult::Ok, QStringLiteral("in die Spalte x\nder FlexGrid-Tabelle 0 geschrieben werden!\nVB-Error: 13"));
    EXPECT_FALSE(d->DFTF(QStringLiteral("MC"), *grid, QStringLiteral("x"), QStringLiteral("VNR")));
    EXPECT_EQ(allE2(), before);
}

TEST_F(FormTest, GridReadGrowsNeverShrinksAndDisablesOnNoRows)
{
    auto d = e2();
    grid->setRows(2);
    // Five table rows need six grid rows with the header, so the grid grows from two.
    ASSERT_TRUE(d->DTFF(QStringLiteral("MC"), *grid, QStringLiteral("2"), QStringLiteral("VNR")));
    EXPECT_EQ(column(2), QStringList({"", "10", "11", "12", "13", "14"}));
    EXPECT_TRUE(grid->Enabled());
    EXPECT_EQ(grid->BackColor(), FlexGrid::SystemWindow);

    // Two rows into a grid of ten: the rows below keep their texts.
    grid->setRows(10);
    for (int r = 1; r < 10; ++r)
        grid->setTextMatrix(r, 1, QStringLiteral("x"));
    d->setESPIDW(3);
    // Record 3 now has two rows, 30 and Null. Grid row 1 gets "30", row 2 keeps its "x" because
    // Null writes nothing, and row 3 is below the data.
    db().execute(QStringLiteral("INSERT INTO E2 (ID, VNR, MC) VALUES (3, 1, NULL)"));
    ASSERT_TRUE(d->DTFFM(QStringLiteral("MC"), *grid, QStringLiteral("1"), QStringLiteral("VNR")));
    EXPECT_EQ(grid->Rows(), 10);
    EXPECT_EQ(column(1).mid(1, 3), QStringList({"30", "x", "x"}));  // the Null row leaves its cell

    // No rows: disabled in the fixed colour, cells and row count as they were.
    d->setESPIDW(99);
    ASSERT_TRUE(d->DTFF(QStringLiteral("MC"), *grid, QStringLiteral("1")));
    EXPECT_FALSE(grid->Enabled());
    EXPECT_EQ(grid->BackColor(), grid->BackColorFixed());
    EXPECT_EQ(grid->Rows(), 10);
    EXPECT_EQ(grid->TextMatrix(1, 1), "30");
}

TEST_F(FormTest, GridReadStartRow)
{
    auto d = e2();
    d->setESPIDW(3);
    // Pairs of start number and the grid row where the value must land. The number is not simply
    // the row: 0 and 1 both lead to row 1, but 3 leads to row 4.
    const std::vector<std::pair<std::int16_t, int>> cases = {{0, 1}, {1, 1}, {3, 4}};
    for (const auto& [znr, row] : cases) {
        // Column 0 is emptied before each case, otherwise the text of an earlier case could
        // satisfy the check.
        grid->setRows(6);
        for (int r = 0; r < 6; ++r)
            grid->setTextMatrix(r, 0, QString());
        // Empty names and missing values stand for unused index pairs; they are spelled out just
        // to reach the start number at the end.
        ASSERT_TRUE(d->DTFF(QStringLiteral("MC"), *grid, QStringLiteral("0"), {}, Variant::missing(), {},
                            Variant::missing(), {}, Variant::missing(), {}, znr));
        EXPECT_EQ(grid->TextMatrix(row, 0), "30") << znr;
    }
}

TEST_F(FormTest, GridReadFailureBoxAndEventsDuringTheRead)
{
    auto d = e2();
    boxes().answer(MsgResult::Ok, QStringLiteral(
        "Werte der Spalte XX der Tabelle E2 können nicht in die Spalte 1\nder FlexGrid-Tabelle 0 eingelesen werden!\nVB-Error: "));
    EXPECT_FALSE(d->DTFF(QStringLiteral("XX"), *grid, QStringLiteral("1")));
    EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);

    int ticks = 0;
    QTimer timer;
    // A timer with interval 0 fires whenever the event loop runs. Nothing else here runs the loop
    // between start and check, so a tick must come from inside the read.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    ASSERT_TRUE(d->DTFF(QStringLiteral("MC"), *grid, QStringLiteral("1"), QStringLiteral("VNR")));
    EXPECT_GE(ticks, 1);  // a short read pumps at its end
}

// A long grid write (a record of 20,000 tests) lets timers and repaints of the shown window
// run while its transaction is open, a few times a second rather than after every row; a
// write of fewer rows then deletes the rest.
TEST_F(FormTest, LongGridWriteLetsTimersAndRepaintsRunThenFewerRowsDeleteTheRest)
{
    // Numbered from 0, the rows reach VNR 19999, which still fits a 16-bit column.
    constexpr int kRows = 20000;
    QStringList texts;
    for (int i = 0; i < kRows; ++i)
        texts << QString::number(i % 97);
    fill(1, texts);

    // Counts paint events that arrive while a transaction is open. Returning false lets the event
    // go on to the text box, which still paints itself. The connection must be set before the
    // filter is installed.
    struct PaintCounter : QObject {
        Connection* db = nullptr;
        int paintsInWork = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && db->transactionDepth() > 0)
                ++paintsInWork;
            return false;
        }
    } painter;
    painter.db = &db();
    txt->installEventFilter(&painter);
    int ticks = 0;
    int ticksInWork = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (db().transactionDepth() > 0)
            ++ticksInWork;
        // Requests a new repaint on every tick, so there is a paint event waiting when the write
        // next lets events run.
        txt->update();
    });
    timer.start();

    auto d = e2();
    ASSERT_TRUE(d->DFTF(QStringLiteral("MC"), *grid, QStringLiteral("1"), QStringLiteral("VNR")));
    timer.stop();
    EXPECT_GE(ticksInWork, 1);
    EXPECT_GE(painter.paintsInWork, 1);
    // Fewer than 1000 ticks for 20,000 rows: letting events run after every row would bring about
    // one tick per row.
    EXPECT_LT(ticks, kRows / 20);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM E2 WHERE ID=2")).toLong(), kRows);
    // The texts repeat 0 to 96, which add up to 4656. There are 206 full rounds and a rest of 18
    // values, 0 to 17, adding 153: 206 * 4656 + 153 = 959289. The integer division has to come
    // first for this to hold.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(MC) FROM E2 WHERE ID=2")).toLong(), 20000 / 97 * (96 * 97 / 2) + (20000 % 97) * (20000 % 97 - 1) / 2);

    fill(1, {QStringLiteral("7"), QStringLiteral("8")});
    ASSERT_TRUE(d->DFTF(QStringLiteral("MC"), *grid, QStringLiteral("1"), QStringLiteral("VNR")));
    EXPECT_EQ(rows("SELECT MC FROM E2 WHERE ID=2 ORDER BY MC"), QStringList({"7", "8"}));
    // The large write and the large delete were confined to record 2; the row of record 3 is as it
    // was at the start.
    EXPECT_EQ(tests(3), QStringList({"0|K|30"}));
}

}  // namespace
}  // namespace velm::test
