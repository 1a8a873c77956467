// Panels 8 and 9 of the entry state as a person uses them: the pressed look under the mouse,
// saving with its identifier rules and its overwrite question, a save that fails, discarding,
// and the entry window that ends only through them.
#include "shell/CommandsFixture.h"

#include "entry/frmVVORGABEN.h"
#include "platform/core/MousePointer.h"
#include "platform/core/Pauser.h"

#include <QMdiSubWindow>

#include <set>

using namespace velm;
using namespace velm::test;

namespace {

// Adds look-ups on the status bar to the commands fixture: where to press for a panel, and which
// command panels look pressed.
class EntryPanels : public CommandsTest {
protected:
    // The label's geometry is in the bar's coordinates, and the mouse events of these tests are
    // sent to the bar.
    QPoint centreOf(int panel) const { return w->stbMAIN->panelLabel(panel)->geometry().center(); }
    // Looks at panels 8 to 15 only, so an inset panel below 8 would not appear in the result.
    std::set<int> insetPanels() const
    {
        std::set<int> out;
        for (int i = 8; i <= 15; ++i)
            if (w->stbMAIN->bevel(i) == StatusBar::Bevel::Inset)
                out.insert(i);
        return out;
    }
};

TEST_F(EntryPanels, APressInsetsTheCommandPanelUnderTheMouseAndPauses)
{
    struct Case {
        const char* name;
        int panel;
        Qt::MouseButton button;
        std::set<int> inset;
        bool discards;  // the press and release is a click on panel 9
    };
    const Case cases[] = {
        {"left button on panel 9", 9, Qt::LeftButton, {9}, true},
        {"right button on panel 8", 8, Qt::RightButton, {8}, false},
        {"left button on panel 3", 3, Qt::LeftButton, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmMAIN& main = started();
        choose(main, main.mnuDATEI, main.mnuNEU);
        // Drops pauses from opening the entry window, so that the list below holds just the one
        // made by the press.
        Pauser::clearPauses();
        QTest::mousePress(main.stbMAIN, c.button, {}, centreOf(c.panel));
        EXPECT_EQ(insetPanels(), c.inset);
        // The pause of 250 comes with every press, even on panel 3, which gets no pressed look.
        EXPECT_EQ(Pauser::pauses(), std::vector<int>{250});
        QTest::mouseRelease(main.stbMAIN, c.button, {}, centreOf(c.panel));
        // Pressing and releasing the left button on panel 9 is a click and discards. The right
        // button insets panel 8 but does not click it, so nothing is saved and the entry window
        // stays.
        EXPECT_EQ(main.entryWindow() == nullptr, c.discards);
        if (c.discards)
            EXPECT_TRUE(insetPanels().empty()) << "the common end raises the clicked panel";
        EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    }
}

TEST_F(EntryPanels, DiscardClosesTheEntryWithoutQuestionOrWrite)
{
    frmMAIN& main = started(project({"INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'P-1', 1)"}));
    const QStringList before = rows(kE1);
    mdiEINGABE& entry = newRecord("P-2", "verworfen");
    GridUser g{entry.msgFLX[0]};
    // Together with the two text fields this leaves input in the grid as well, and none of it may
    // reach E1 or E2.
    typeRow(g, 1, 7, {"45"});
    clickPanel(main, 9);
    EXPECT_TRUE(boxes().boxes().empty());
    EXPECT_EQ(main.entryWindow(), nullptr);
    EXPECT_FALSE(entryState());
    EXPECT_EQ(rows(kE1), before);
    EXPECT_TRUE(rows(kE2).isEmpty());
    EXPECT_EQ(main.unsavedChanges(), 0);
}

// Esc in the presets editor gives panel 9, which has nothing to end while no entry window is open.
TEST_F(EntryPanels, WithoutAnEntryWindowPanelsEightAndNineDoNothing)
{
    frmMAIN& main = started();
    bool stillOpen = false;
    // Set up before the menu choice, because the editor is modal and choose() returns only after
    // it has closed. stillOpen carries the finding out, and the click on cmdABBRECHEN ends the
    // dialog.
    whenModalShows([&](QWidget* dialog) {
        auto* presets = qobject_cast<frmVVORGABEN*>(dialog);
        ASSERT_NE(presets, nullptr);
        QTest::keyClick(presets->msgFLX[0]->table(), Qt::Key_Escape);
        stillOpen = presets->isVisible();
        QTest::mouseClick(presets->cmdABBRECHEN, Qt::LeftButton);
    });
    choose(main, main.mnuEXTRAS, main.mnuVVORGABEN);
    EXPECT_TRUE(stillOpen);
    // Called directly, since the panels are shown only along with an entry window and cannot be
    // clicked here.
    main.stbMAIN_PanelClick(8);
    EXPECT_TRUE(boxes().boxes().empty());
    EXPECT_FALSE(entryState());
    EXPECT_TRUE(menuEnabled(main.mnuDATEI));
    EXPECT_EQ(main.unsavedChanges(), 0);
}

TEST_F(EntryPanels, TheEntryWindowEndsOnlyThroughThePanels)
{
    frmMAIN& main = started();
    choose(main, main.mnuDATEI, main.mnuNEU);
    mdiEINGABE* entry = main.entryWindow();
    ASSERT_NE(entry, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(entry->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    // Ctrl+F4 is the usual key for closing an MDI sub-window. The loop after it tries the same
    // through the system menu, and triggers nothing if the close action is disabled.
    QTest::keyClick(entry->txtKEN, Qt::Key_F4, Qt::ControlModifier);
    for (QAction* a : sub->systemMenu()->actions())
        if (a->isEnabled() && a->shortcut() == QKeySequence(QKeySequence::Close))
            a->trigger();
    // Serves events the two attempts may have posted, so that a delayed close would be noticed by
    // the checks.
    QApplication::processEvents();
    EXPECT_EQ(main.entryWindow(), entry);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_TRUE(entryState());

    // Quitting closes it with the session, without a question and without a write.
    typeInto(entry->txtKEN, "P-9");
    // Sent to a field inside the entry window, yet it has to reach the main window's Quit. The end
    // may follow later, hence the wait.
    QTest::keyClick(entry->txtKEN, Qt::Key_Q, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.ended(); }, 2000));
    EXPECT_TRUE(boxes().boxes().empty());
    EXPECT_TRUE(kens(fx->projectDatabase).isEmpty());
}

TEST_F(EntryPanels, TheIdentifierDecidesBetweenANewRecordAndTheOverwriteQuestion)
{
    struct Case {
        const char* name;
        QStringList records;  // "ID, 'KEN', AKT"
        QString typed;
        const char* box;      // the box panel 8 shows first, or nullptr
        MsgResult answer;
        QStringList after;    // "ID|KEN|AKT" of E1
        bool entryStays;
    };
    // Has to come back uncut from the table and from panel 6.
    const QString longKen = QString(255, QLatin1Char('x'));
    // A save makes its record the only active one, so AKT turns False in the others. The lookup
    // ignores case and takes the first match: Abc finds abc with ID 1, not ABC with ID 2. A new
    // record gets the largest ID plus 1, so 0, 1 and 7 give 8 and an empty table gives 1. With
    // 2147483647 present that sum overflows, and the save is refused with error 6. The M with ID 0
    // does not count as a match.
    const Case cases[] = {
        {"blanks only are refused before the lookup", {"1, '   ', 1"}, "   ", "Datensatzkennzeichnung fehlt!",
         MsgResult::Ok, {"1|   |True"}, true},
        {"quotes and percent signs are kept as typed", {"1, 'A', 1"}, "O'Brien \"7\" 50%_x", nullptr, MsgResult::Ok,
         {"1|A|False", "2|O'Brien \"7\" 50%_x|True"}, false},
        {"255 characters", {}, longKen, nullptr, MsgResult::Ok, {"1|" + longKen + "|True"}, false},
        {"an identifier that differs only in case is asked about; Yes replaces the first",
         {"1, 'abc', 0", "2, 'ABC', 1"}, "Abc", "Soll der vorhandene Datensatz Abc überschrieben werden?",
         MsgResult::Yes, {"1|Abc|True", "2|ABC|False"}, false},
        {"No keeps table and entry", {"1, 'P-1', 0"}, "P-1", "Soll der vorhandene Datensatz P-1 überschrieben werden?",
         MsgResult::No, {"1|P-1|False"}, true},
        {"M is a new record, not the multiple evaluation; the largest ID plus 1",
         {"0, 'M', 0", "1, 'A', 0", "7, 'B', 1"}, "M", nullptr, MsgResult::Ok,
         {"0|M|False", "1|A|False", "7|B|False", "8|M|True"}, false},
        {"no ID is left above the largest", {"2147483647, 'Z', 1"}, "N", "VB-Error: 6\nÜberlauf", MsgResult::Ok,
         {"2147483647|Z|True"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList sql;
        // The record text goes into the statement as it stands, so each entry must already be a
        // valid VALUES list.
        for (const QString& r : c.records)
            sql << "INSERT INTO E1 (ID, KEN, AKT) VALUES (" + r + ")";
        frmMAIN& main = started(project(sql));
        mdiEINGABE& entry = newRecord(c.typed);
        // Two boxes are answered with Ok and differ in title: the one for the missing identifier,
        // known by its text starting with "Daten", has "Datenfehler"; the overflow has "OK".
        if (c.box)
            boxes().answer(c.answer, c.box, QString::fromUtf8(c.answer == MsgResult::Ok && QString(c.box).startsWith("Daten")
                                                                   ? "Datenfehler"
                                                                   : "OK"));
        clickPanel(main, 8);
        // No answer left over means the expected box came; the count below rules out a further
        // one.
        EXPECT_EQ(boxes().pendingAnswers(), 0);
        EXPECT_EQ(boxes().boxes().size(), c.box ? 1u : 0u);
        EXPECT_EQ(rows("SELECT ID, KEN, AKT FROM E1 ORDER BY ID"), c.after);
        EXPECT_EQ(entryState(), c.entryStays);
        // entry is read only in this branch, because after a successful save the entry window is
        // gone and the reference must not be used.
        if (c.entryStays) {
            EXPECT_EQ(entry.txtKEN->text(), c.typed);
            EXPECT_EQ(main.unsavedChanges(), 0);
        } else {
            EXPECT_EQ(main.stbMAIN->text(6), c.typed);
            // The save reached the working copy only, so the project now counts as changed.
            EXPECT_EQ(main.unsavedChanges(), -1);
        }
    }
}

TEST_F(EntryPanels, TheOverwriteQuestionInEnglish)
{
    frmMAIN& main = started(project({"INSERT INTO E1 (ID, KEN, AKT) VALUES (4, 'P-1', 0)"}, "en"));
    newRecord("P-1", "new");
    boxes().answer(MsgResult::Yes, "Do you want to overwrite the file P-1?", "OK");
    clickPanel(main, 8);
    EXPECT_EQ(boxes().last().text, "Do you want to overwrite the file P-1?");
    // The replaced record keeps ID 4, takes the typed comment and becomes active.
    EXPECT_EQ(rows(kE1), QStringList{"4|P-1|new|True"});
}

// Until the save is complete, every failure leaves nothing of it: the record being replaced
// keeps its rows, the other records stay active, the entry window keeps the input.
TEST_F(EntryPanels, ASaveThatFailsLeavesNothingAndKeepsTheEntryOpen)
{
    struct Case {
        const char* name;
        // The part after the trigger's name. RAISE(ABORT) undoes just the statement that failed,
        // so rows written earlier in the same save are gone only if the save itself rolls them
        // back.
        const char* trigger;
        const char* box;
        const char* title;
        MsgResult answer;
    };
    // The save is stopped at two points: while test values are written, and when the other records
    // lose their active mark. At the second, OK and Cancel must end alike, since OK may not keep
    // half a save.
    const Case cases[] = {
        {"the database refuses a test column after the first ones were written",
         "BEFORE UPDATE OF M2 ON E2 BEGIN SELECT RAISE(ABORT, 'E2 ist gesperrt'); END",
         "Werte der Spalte M2 der Tabelle E2", "Datenfehler", MsgResult::Ok},
        {"the other records cannot be cleared, OK",
         "BEFORE UPDATE OF AKT ON E1 WHEN NEW.AKT = 0 BEGIN SELECT RAISE(ABORT, 'E1 ist gesperrt'); END",
         "E1 ist gesperrt", "OK", MsgResult::Ok},
        {"the other records cannot be cleared, Cancel",
         "BEFORE UPDATE OF AKT ON E1 WHEN NEW.AKT = 0 BEGIN SELECT RAISE(ABORT, 'E1 ist gesperrt'); END",
         "E1 ist gesperrt", "OK", MsgResult::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // P-1 has rows in E1, E2 and A1 and P-0 is the active record, so a partly done replacement
        // would show in one of the tables.
        frmMAIN& main = started(project({"INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (1, 'P-0', NULL, 1), (2, 'P-1', 'alt', 0)",
                                         "INSERT INTO E2 (ID, VNR, M2) VALUES (2, 0, 40), (2, 1, 41)",
                                         "INSERT INTO A1 (ID, BONEU) VALUES (2, 0)"}));
        db().execute(QStringLiteral("CREATE TRIGGER refuse ") + c.trigger);
        // Taken before any input as the state that must be found again after the failure.
        const QStringList e1 = rows(kE1), e2 = rows(kE2), a1 = rows("SELECT * FROM A1");
        mdiEINGABE& entry = newRecord("P-1", "neu");
        GridUser g{entry.msgFLX[0]};
        typeRow(g, 1, 7, {"45"});
        boxes().answer(MsgResult::Yes, "überschrieben werden?", "OK").answer(c.answer, c.box, c.title);
        clickPanel(main, 8);
        EXPECT_EQ(boxes().pendingAnswers(), 0);
        EXPECT_EQ(rows(kE1), e1);
        EXPECT_EQ(rows(kE2), e2);
        EXPECT_EQ(rows("SELECT * FROM A1"), a1);
        EXPECT_TRUE(entryState());
        EXPECT_EQ(entry.txtKOM->text(), "neu");
        EXPECT_EQ(g.cell(1, 7), "45,000");
        EXPECT_EQ(main.unsavedChanges(), 0);

        // Once the database takes it, the same input saves.
        db().execute("DROP TRIGGER refuse");
        // The question comes again because the failed save left P-1 in place.
        boxes().answer(MsgResult::Yes, "überschrieben werden?", "OK");
        clickPanel(main, 8);
        EXPECT_FALSE(entryState());
        EXPECT_EQ(rows(kE1), (QStringList{"1|P-0||False", "2|P-1|neu|True"}));
        // The single typed row replaces both old tests: grid row 1 is stored as VNR 0, its column
        // 7 as M2, and the old VNR 1 with 41 is gone.
        EXPECT_EQ(rows("SELECT ID, VNR, M2 FROM E2"), QStringList{"2|0|45"});
    }
}

// A project database made before tests were keyed by record and test number opens and saves
// as before.
TEST_F(EntryPanels, AProjectMadeBeforeTheUniqueKeyWorksAsBefore)
{
    // Swaps the indexes for plain ones under the same names, so the database no longer prevents
    // two rows with the same ID and VNR.
    frmMAIN& main = started(project({"DROP INDEX E2_ID_VNR", "CREATE INDEX E2_ID_VNR ON E2 (ID, VNR)",
                                     "DROP INDEX A2_ID_VNR", "CREATE INDEX A2_ID_VNR ON A2 (ID, VNR)",
                                     "INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'P-1', 1)",
                                     "INSERT INTO E2 (ID, VNR, M2) VALUES (1, 0, 40), (1, 1, 41)"}));
    // Prepared first, because the record list comes up while choose() is still running.
    whenRecordListShows();
    choose(main, main.mnuDATEI, main.mnuOEFFNEN);
    mdiEINGABE* entry = main.entryWindow();
    ASSERT_NE(entry, nullptr);
    showActive(main);
    GridUser g{entry->msgFLX[0]};
    // Grid row 2 holds VNR 1, so 41 becomes 42 and the row with 40 is untouched.
    g.enter(2, 7, "42");
    boxes().answer(MsgResult::Yes, "überschrieben werden?", "OK");
    clickPanel(main, 8);
    EXPECT_FALSE(entryState());
    // Without a unique key, a save that added rows beside the old ones would go through and show
    // here as extra rows.
    EXPECT_EQ(rows("SELECT ID, VNR, M2 FROM E2 ORDER BY VNR"), (QStringList{"1|0|40", "1|1|42"}));
}

}  // namespace
