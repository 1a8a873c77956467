// The File and Tools commands and the entry state as a person uses them: the menus with the
// mouse, typing into the entry window, the status-bar panels, the record list; each step
// checked in the working copy's tables.
#include "shell/CommandsFixture.h"

#include "entry/frmVVORGABEN.h"
#include "exchange/frmEXPIMP.h"
#include "exchange/frmEXPINF.h"
#include "platform/core/MousePointer.h"
#include "platform/core/Pauser.h"

#include <QMdiArea>

using namespace velm;
using namespace velm::test;

namespace {

class FileCommands : public CommandsTest {};

// Record P-0 (evaluated, with results and a chart frame) and the multiple evaluation.
const QStringList kEvaluatedRecord = {
    "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (0, 'M', 'Mehrfachauswertung', 0), (1, 'P-0', 'Ton', 1)",
    "INSERT INTO E2 (ID, VNR, CKENN, MC, VC, M2, M1, T2) VALUES (1, 0, 'B3', 25, 98.5, 40, 130, 20)",
    "INSERT INTO A1 (ID, BONEU) VALUES (0, 0), (1, 0)",
    "INSERT INTO A2 (ID, VNR, RHS) VALUES (1, 0, 2.65)",
    "INSERT INTO G0 (ID, IDOBJEKT) VALUES (1, 12)",
    "INSERT INTO M1 (IDM, KOM) VALUES (1, 'alt')",
};

TEST_F(FileCommands, NewSaveOpenChangeSaveSelectDelete)
{
    frmMAIN& main = started(project(kEvaluatedRecord));
    ASSERT_EQ(main.stbMAIN->text(6), "P-0");

    // File/New: an empty entry window, the menus locked, panels 8 and 9, panel 6 "-".
    mdiEINGABE& entry = newRecord("P-1", "Sand");
    EXPECT_TRUE(entry.isVisible());
    EXPECT_TRUE(entryState());
    EXPECT_EQ(main.stbMAIN->text(6), "-");
    EXPECT_EQ(main.stbMAIN->toolTipText(6), "");
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    EXPECT_EQ(rows("SELECT AKT FROM E1 WHERE ID = 1"), QStringList{"True"}) << "New changes no record";

    // Test 0 in a container calibrated in place; panel 8 saves it as the largest ID plus 1.
    GridUser g{entry.msgFLX[0]};
    typeRow(g, 1, 2, {"30", "130", "20"});
    typeRow(g, 1, 7, {"45,5", "135,25", "20,3"});
    Pauser::clearPauses();
    clickPanel(main, 8);
    EXPECT_EQ(Pauser::pauses(), std::vector<int>{250}) << "the pressed look";
    EXPECT_EQ(main.stbMAIN->bevel(8), StatusBar::Bevel::Raised);
    EXPECT_TRUE(boxes().boxes().empty());
    EXPECT_EQ(rows(kE1), (QStringList{"0|M|Mehrfachauswertung|False", "1|P-0|Ton|False", "2|P-1|Sand|True"}));
    EXPECT_EQ(rowsOfRecord("E2", 2), (QStringList{"2|0||30|130|20|100|100,18|45,5|135,25|20,3"}));
    EXPECT_FALSE(entryState());
    EXPECT_EQ(main.stbMAIN->text(6), "P-1");
    EXPECT_EQ(main.stbMAIN->toolTipText(6), "Sand");
    EXPECT_EQ(main.unsavedChanges(), -1);
    choose(main, main.mnuDATEI, main.mnuSPEICHERN);
    ASSERT_EQ(main.unsavedChanges(), 0);

    // File/Open: the record list with the active record chosen, then the record in the entry window.
    QString caption;
    whenRecordListShows([](frmAUSWAHL& list) { EXPECT_EQ(selectedEntries(list), QStringList{"P-1"}); }, &caption);
    choose(main, main.mnuDATEI, main.mnuOEFFNEN);
    EXPECT_EQ(caption, "Datei/Öffnen");
    mdiEINGABE* opened = main.entryWindow();
    ASSERT_NE(opened, nullptr);
    showActive(main);  // the desktop gives the window back its focus when the dialog closes
    EXPECT_TRUE(entryState());
    EXPECT_EQ(opened->txtKEN->text(), "P-1");
    EXPECT_EQ(opened->txtKOM->text(), "Sand");
    GridUser h{opened->msgFLX[0]};
    EXPECT_EQ(h.row(1), (QStringList{"0", "", "30,000", "130,000", "20,0", "100,000", "100,180", "45,500", "135,250", "20,3"}));
    EXPECT_EQ(main.unsavedChanges(), 0) << "Open does not mark the project changed";

    // Changed and saved with Ctrl+S over the stored record, which keeps its ID; results of
    // the earlier input are no longer current.
    db().execute("INSERT INTO A1 (ID, BONEU) VALUES (2, 0)");
    typeInto(opened->txtKOM, "Sand, schluffig");
    h.enter(1, 9, "21");
    boxes().answer(MsgResult::Yes, "Soll der vorhandene Datensatz P-1 überschrieben werden?", "OK");
    QTest::keyClick(opened->txtKOM, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.entryWindow() == nullptr; }, 2000));
    EXPECT_EQ(boxes().last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes().last().icon, MsgIcon::Question);
    EXPECT_EQ(rows(kE1), (QStringList{"0|M|Mehrfachauswertung|False", "1|P-0|Ton|False", "2|P-1|Sand, schluffig|True"}));
    EXPECT_EQ(rowsOfRecord("E2", 2), (QStringList{"2|0||30|130|20|100|100,18|45,5|135,25|21"}));
    EXPECT_EQ(rowsOfRecord("A1", 2), QStringList{"2|True"});
    EXPECT_EQ(main.unsavedChanges(), -1);
    choose(main, main.mnuDATEI, main.mnuSPEICHERN);

    // File/Select of both records: the multiple evaluation's record and comment go, its flag stays.
    whenRecordListShows([](frmAUSWAHL& list) {
        clickEntry(list, "P-0", Qt::ControlModifier);
        EXPECT_EQ(selectedEntries(list), (QStringList{"P-0", "P-1"}));
    }, &caption);
    choose(main, main.mnuDATEI, main.mnuAUSWAHL);
    EXPECT_EQ(caption, "Datei/Auswahl");
    EXPECT_EQ(rows(kE1), (QStringList{"1|P-0|Ton|True", "2|P-1|Sand, schluffig|True"}));
    EXPECT_TRUE(rows("SELECT * FROM M1").isEmpty());
    EXPECT_EQ(rowsOfRecord("A1", 0), QStringList{"0|False"});
    EXPECT_EQ(main.stbMAIN->text(6), "P-0,...");
    EXPECT_EQ(main.stbMAIN->toolTipText(6), "P-0, P-1");
    EXPECT_EQ(main.unsavedChanges(), -1);

    // File/Delete of both: OK on P-0 deletes it with every row of it, Cancel keeps P-1.
    boxes()
        .answer(MsgResult::Ok, "Datensatz P-0 wird gelöscht!", "&Löschen")
        .answer(MsgResult::Cancel, "Datensatz P-1 wird gelöscht!", "&Löschen");
    whenRecordListShows({}, &caption);
    choose(main, main.mnuDATEI, main.mnuLOESCHEN);
    EXPECT_EQ(caption, "Datei/Löschen");
    EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(rows(kE1), (QStringList{"2|P-1|Sand, schluffig|True"}));
    for (const char* table : {"E2", "A1", "A2", "G0"})
        EXPECT_TRUE(rowsOfRecord(table, 1).isEmpty()) << table;
    EXPECT_EQ(rowsOfRecord("E2", 2).size(), 1);
    EXPECT_EQ(main.stbMAIN->text(6), "P-1");

    // File/Save makes it last.
    choose(main, main.mnuDATEI, main.mnuSPEICHERN);
    EXPECT_EQ(main.unsavedChanges(), 0);
    EXPECT_EQ(kens(fx->projectDatabase), QStringList{"P-1"});
}

// Open until exactly one record is active: OK in its message opens the record list again,
// Cancel ends; the multiple evaluation never counts.
TEST_F(FileCommands, OpenAsksAgainUntilOneRecordIsActive)
{
    frmMAIN& main = started(project({"INSERT INTO E1 (ID, KEN, AKT) VALUES (0, 'M', 1), (1, 'P-1', 0), (2, 'P-2', 0)"}));
    boxes().answer(MsgResult::Ok, "Es gibt keinen aktuellen Datensatz!", "&Öffnen");
    int shown = 0;
    whenRecordListShows([&](frmAUSWAHL&) {
        ++shown;
        whenRecordListShows([&](frmAUSWAHL& list) {
            ++shown;
            clickEntry(list, "P-2");
        });
    });
    choose(main, main.mnuDATEI, main.mnuOEFFNEN);
    EXPECT_EQ(shown, 2);
    ASSERT_NE(main.entryWindow(), nullptr);
    EXPECT_EQ(main.entryWindow()->txtKEN->text(), "P-2");
    EXPECT_TRUE(entryState());

    // Cancel in the message ends without an entry window.
    clickPanel(main, 9);
    db().execute("UPDATE E1 SET AKT = 0");
    boxes().answer(MsgResult::Cancel, "Es gibt keinen aktuellen Datensatz!", "&Öffnen");
    whenRecordListShows();
    choose(main, main.mnuDATEI, main.mnuOEFFNEN);
    EXPECT_EQ(main.entryWindow(), nullptr);
    EXPECT_FALSE(entryState());
    EXPECT_EQ(main.unsavedChanges(), 0);
}

// A record that cannot be loaded completely is not left in the entry window to be saved over
// the stored one.
TEST_F(FileCommands, OpenOfARecordThatCannotBeReadEndsTheEntry)
{
    frmMAIN& main = started(project({"INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'P-1', 1)"}));
    db().execute("ALTER TABLE E2 RENAME COLUMN T2 TO T2_ALT");
    boxes().answer(MsgResult::Ok, "Werte der Spalte T2 der Tabelle E2", "Datenfehler");
    whenRecordListShows();
    choose(main, main.mnuDATEI, main.mnuOEFFNEN);
    EXPECT_EQ(boxes().pendingAnswers(), 0);
    EXPECT_EQ(main.entryWindow(), nullptr);
    EXPECT_FALSE(entryState());
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1) << "only the start window is left";
}

TEST_F(FileCommands, ACancelledRecordListChangesNothing)
{
    const QStringList records = {"INSERT INTO E1 (ID, KEN, AKT) VALUES (0, 'M', 0), (1, 'P-1', 1), (2, 'P-2', 1)",
                                 "INSERT INTO M1 (IDM, KOM) VALUES (1, 'alt')"};
    frmMAIN& main = started(project(records));
    const QStringList before = rows(kE1);
    for (QAction* item : {main.mnuOEFFNEN, main.mnuAUSWAHL, main.mnuLOESCHEN}) {
        SCOPED_TRACE(item->objectName().toStdString());
        whenModalShows([](QWidget* list) {
            QTest::mouseClick(qobject_cast<frmAUSWAHL*>(list)->cmdABBRECHEN, Qt::LeftButton);
        });
        choose(main, main.mnuDATEI, item);
        EXPECT_EQ(rows(kE1), before);
        EXPECT_EQ(rows("SELECT * FROM M1"), QStringList{"1|alt"});
        EXPECT_EQ(main.unsavedChanges(), 0);
        EXPECT_EQ(main.entryWindow(), nullptr);
    }
}

// Select and Delete mark the project changed once the record list is confirmed, also when
// nothing else changes.
TEST_F(FileCommands, ConfirmedSelectAndDeleteMarkTheProjectChanged)
{
    struct Case {
        const char* name;
        QAction* frmMAIN::*item;
        QStringList after;
    };
    const Case cases[] = {
        {"Select of one record keeps the multiple evaluation", &frmMAIN::mnuAUSWAHL,
         {"0|M|Mehrfachauswertung|False", "1|P-1||True"}},
        {"Delete with no record chosen", &frmMAIN::mnuLOESCHEN, {"0|M|Mehrfachauswertung|False", "1|P-1||False"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmMAIN& main = started(project({"INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (0, 'M', 'Mehrfachauswertung', 0), "
                                         "(1, 'P-1', NULL, 1)",
                                         "INSERT INTO M1 (IDM, KOM) VALUES (1, 'alt')"}));
        const bool select = c.item == &frmMAIN::mnuAUSWAHL;
        whenRecordListShows([select](frmAUSWAHL& list) {
            if (!select)
                clickEntry(list, "P-1", Qt::ControlModifier);  // deselects it
        });
        choose(main, main.mnuDATEI, main.*c.item);
        EXPECT_TRUE(boxes().boxes().empty());
        EXPECT_EQ(rows(kE1), c.after);
        EXPECT_EQ(rows("SELECT * FROM M1"), QStringList{"1|alt"});
        EXPECT_EQ(main.stbMAIN->text(6), select ? "P-1" : "-");
        EXPECT_EQ(main.unsavedChanges(), -1);
    }
}

TEST_F(FileCommands, EnglishTitlesAndMessages)
{
    frmMAIN& main = started(project({"INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'P-1', 0), (2, 'P-2', 1)"}, "en"));
    QString caption;
    boxes().answer(MsgResult::Cancel, "There is no selected file!", "&Open");
    whenRecordListShows([](frmAUSWAHL& list) { clickEntry(list, "P-2", Qt::ControlModifier); }, &caption);
    choose(main, main.mnuDATEI, main.mnuOEFFNEN);
    EXPECT_EQ(caption, "File/Open");

    boxes().answer(MsgResult::Ok, "File P-1 will be deleted!", "&Delete");
    whenRecordListShows([](frmAUSWAHL& list) { clickEntry(list, "P-1"); }, &caption);
    choose(main, main.mnuDATEI, main.mnuLOESCHEN);
    EXPECT_EQ(caption, "File/Delete");
    EXPECT_EQ(boxes().last().text, "File P-1 will be deleted!");
    EXPECT_EQ(rows(kE1), QStringList{"2|P-2||False"});
}

// Records whose identifiers differ only in case are two records: each opens by its own ID.
TEST_F(FileCommands, IdentifiersThatDifferOnlyInCaseOpenTheirOwnRecord)
{
    frmMAIN& main = started(project({"INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (1, 'abc', 'klein', 0), (2, 'ABC', 'groß', 0)"}));
    whenRecordListShows([](frmAUSWAHL& list) { clickEntry(list, "ABC"); });
    choose(main, main.mnuDATEI, main.mnuOEFFNEN);
    ASSERT_NE(main.entryWindow(), nullptr);
    EXPECT_EQ(main.entryWindow()->txtKOM->text(), "groß");
    EXPECT_EQ(rows("SELECT ID, AKT FROM E1 ORDER BY ID"), (QStringList{"1|False", "2|True"}));
}

TEST_F(FileCommands, OpenOneOfTenThousandRecords)
{
    frmMAIN& main = started(project(
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
         "INSERT INTO E1 (ID, KEN, KOM, AKT) SELECT i, printf('B%05d', i), 'Probe ' || i, i = 17 FROM n",
         "INSERT INTO E2 (ID, VNR, M2) VALUES (9876, 0, 41.5)"}));
    whenRecordListShows([](frmAUSWAHL& list) {
        EXPECT_EQ(list.lstKEN->ListCount(), 10000);
        clickEntry(list, "B09876");
    });
    choose(main, main.mnuDATEI, main.mnuOEFFNEN);
    mdiEINGABE* entry = main.entryWindow();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->txtKEN->text(), "B09876");
    EXPECT_EQ(entry->msgFLX[0]->TextMatrix(1, 7), "41,500");
    EXPECT_EQ(rows("SELECT ID FROM E1 WHERE AKT = 1"), QStringList{"9876"});
}

// The presets are edited in the presets database: the keypad's decimal key types the
// session's separator, the save reaches the presets, and the project is never marked changed.
TEST_F(FileCommands, PresetsSaveTheirValuesWithoutMarkingTheProject)
{
    SessionOptions o;
    o.presetsSql = {"INSERT INTO VELM_V1 (ID, CKENN, MC, VC) VALUES (0, 'B1', 20, 100)"};
    frmMAIN& main = started(o);
    main.session().Tag = "OK";  // left by an earlier dialog
    QWidget* owner = nullptr;
    whenModalShows([&](QWidget* dialog) {
        auto* presets = qobject_cast<frmVVORGABEN*>(dialog);
        ASSERT_NE(presets, nullptr);
        owner = presets->parentWidget();
        activate(*presets);
        GridUser g{presets->msgFLX[0]};
        g.click(1, 2);
        GridUser::type("12");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Comma, Qt::KeypadModifier);
        GridUser::typeAndEnter("5");
        QTest::mouseClick(presets->cmdOK, Qt::LeftButton);
    });
    choose(main, main.mnuEXTRAS, main.mnuVVORGABEN);
    EXPECT_EQ(owner, &main);
    EXPECT_TRUE(boxes().boxes().empty());
    EXPECT_EQ(rowsOf(*main.session().cnnX_V, "SELECT ID, CKENN, MC, VC FROM VELM_V1"), QStringList{"0|B1|12,5|100"});
    EXPECT_EQ(main.unsavedChanges(), 0);
    EXPECT_TRUE(main.session().Tag.isEmpty());
}

// A presets database that is missing or refuses the save: the user is told, the presets and
// the project stay as they were.
TEST_F(FileCommands, PresetsThatCannotBeReadOrSaved)
{
    {
        SCOPED_TRACE("missing");
        install();
        QFile::remove(fx->databaseFolder + "/PELSAN.mdb");
        boxes().answer(MsgResult::Ok, "PELSAN.mdb\": Datei nicht gefunden", "VELM");
        ASSERT_TRUE(window().MDIForm_Load());
        boxes().answer(MsgResult::Ok, "Werte der Spalte ID der Tabelle VELM_V1", "Datenfehler");
        bool canSave = true;
        whenModalShows([&](QWidget* dialog) {
            auto* presets = qobject_cast<frmVVORGABEN*>(dialog);
            ASSERT_NE(presets, nullptr);
            canSave = presets->cmdOK->isEnabled();
            QTest::mouseClick(presets->cmdABBRECHEN, Qt::LeftButton);
        });
        choose(*w, w->mnuEXTRAS, w->mnuVVORGABEN);
        EXPECT_EQ(boxes().pendingAnswers(), 0);
        EXPECT_FALSE(canSave);
        EXPECT_EQ(w->unsavedChanges(), 0);
    }
    {
        SCOPED_TRACE("refusing the save");
        SessionOptions o;
        o.presetsSql = {"INSERT INTO VELM_V1 (ID, CKENN, MC, VC) VALUES (0, 'B1', 20, 100)",
                        "CREATE TRIGGER refuse BEFORE UPDATE ON VELM_V1 BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"};
        started(o);
        boxes().answer(MsgResult::Ok, "Werte der Spalte CKENN der Tabelle VELM_V1", "Datenfehler");
        whenModalShows([&](QWidget* dialog) {
            auto* presets = qobject_cast<frmVVORGABEN*>(dialog);
            ASSERT_NE(presets, nullptr);
            activate(*presets);
            GridUser g{presets->msgFLX[0]};
            g.enter(1, 2, "12");
            QTest::mouseClick(presets->cmdOK, Qt::LeftButton);
            EXPECT_TRUE(presets->isVisible());
            QTest::mouseClick(presets->cmdABBRECHEN, Qt::LeftButton);
        });
        choose(*w, w->mnuEXTRAS, w->mnuVVORGABEN);
        EXPECT_EQ(boxes().pendingAnswers(), 0);
        EXPECT_EQ(rowsOf(*w->session().cnnX_V, "SELECT ID, CKENN, MC, VC FROM VELM_V1"), QStringList{"0|B1|20|100"});
        EXPECT_EQ(w->unsavedChanges(), 0);
    }
}

}  // namespace

namespace {

// File/Export-Import locks File, Evaluate and Tools while its dialog is open and marks the
// project changed only for the dialog's own "OK"; File/Export-Inf.system never marks it.
TEST_F(FileCommands, ExchangeDialogsFromTheFileMenu)
{
    frmMAIN& main = started(project({}));
    main.session().Tag = "OK";  // left by an earlier dialog
    bool locked = false;
    whenModalShows([&](QWidget* dialog) {
        ASSERT_NE(qobject_cast<frmEXPIMP*>(dialog), nullptr);
        locked = !main.mnuDATEI->menuAction()->isEnabled() && !main.mnuAUSWERTEN->menuAction()->isEnabled()
            && !main.mnuEXTRAS->menuAction()->isEnabled();
        dialog->close();
    });
    choose(main, main.mnuDATEI, main.mnuEXPIMP);
    EXPECT_TRUE(locked);
    EXPECT_TRUE(main.mnuDATEI->menuAction()->isEnabled());
    EXPECT_TRUE(main.mnuAUSWERTEN->menuAction()->isEnabled());
    EXPECT_TRUE(main.mnuEXTRAS->menuAction()->isEnabled());
    EXPECT_EQ(main.unsavedChanges(), 0);

    bool shown = false;
    whenModalShows([&](QWidget* dialog) {
        shown = qobject_cast<frmEXPINF*>(dialog) != nullptr;
        dialog->close();
    });
    choose(main, main.mnuDATEI, main.mnuEXPINF);
    EXPECT_TRUE(shown);
    EXPECT_EQ(main.unsavedChanges(), 0);
    EXPECT_EQ(boxes().pendingAnswers(), 0);
}

}  // namespace
