// The record list dialog used as a person uses it: clicks with and without Ctrl and Shift,
// keys, the buttons and the close box; its boxes answered from the script.
#include "exchange/frmAUSWAHL.h"

#include "testing/EntryFixture.h"
#include "platform/core/MousePointer.h"
#include "platform/grid/ListBoxControl.h"
#include "testing/WhenModal.h"

#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>

#include <ostream>

// Readable test output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace velm {
namespace {

using test::boxes;
using test::rowsOf;

const QString kE1 = QStringLiteral("SELECT ID, KEN, AKT FROM E1 ORDER BY ID");

// A project whose E1 rows are given as "ID, 'KEN', KOM, AKT" and A1 rows as "ID, BONEU".
test::SessionOptions project(const QStringList& e1, const QStringList& a1 = {}, const QString& language = "de")
{
    test::SessionOptions o;
    o.language = language;
    for (const QString& r : e1)
        o.projectSql << QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (%1)").arg(r);
    for (const QString& r : a1)
        o.projectSql << QStringLiteral("INSERT INTO A1 (ID, BONEU) VALUES (%1)").arg(r);
    return o;
}

// The dialog as the main window opens it: the mode letter in Tag first.
struct Dialog {
    explicit Dialog(Session& s, const QString& mode) : session(s)
    {
        s.Tag = mode;
        w = std::make_unique<frmAUSWAHL>(s);
        test::showActive(*w);
    }
    Session& session;
    std::unique_ptr<frmAUSWAHL> w;

    ListBoxControl* list() const { return w->lstKEN; }
    int row(const QString& ken) const
    {
        for (int i = 0; i < list()->ListCount(); ++i)
            if (list()->List(i) == ken)
                return i;
        ADD_FAILURE() << "no entry " << ken.toStdString();
        return -1;
    }
    // Clicks an entry, then lets the dialog take the click in.
    void click(const QString& ken, Qt::KeyboardModifiers mods = {}) const
    {
        QListWidgetItem* item = list()->item(row(ken));
        list()->scrollToItem(item);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, mods, list()->visualItemRect(item).center());
        QApplication::processEvents();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) const
    {
        QTest::keyClick(list(), k, mods);
        QApplication::processEvents();
    }
    // The tool tip that shows where the pointer rests over an entry.
    QString hoverText(const QString& ken) const
    {
        const QPoint at = list()->visualItemRect(list()->item(row(ken))).center();
        QHelpEvent e(QEvent::ToolTip, at, list()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list()->viewport(), &e);
        return QToolTip::text();
    }
    QStringList selected() const
    {
        QStringList out;
        for (const int i : list()->selectedPositions())
            out << list()->List(i);
        return out;
    }
    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < list()->ListCount(); ++i)
            out << list()->List(i);
        return out;
    }
};

TEST(RecordList, CaptionsAndButtonsByModeAndLanguage)
{
    struct Case {
        const char* mode;
        const char* language;
        const char* caption;
        const char* cancel;
    };
    const Case cases[] = {
        {"O", "de", "Datei/Öffnen", "Abbrechen"}, {"A", "de", "Datei/Auswahl", "Abbrechen"},
        {"L", "de", "Datei/Löschen", "Abbrechen"}, {"O", "en", "File/Open", "Cancel"},
        {"A", "en", "File/Select", "Cancel"},      {"L", "en", "File/Delete", "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.language);
        test::SessionFixture f(project({"1, 'B1', NULL, 0"}, {}, QString::fromLatin1(c.language)));
        Dialog d(f.session(), QString::fromLatin1(c.mode));
        EXPECT_EQ(d.w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(d.w->cmdOK->text(), QStringLiteral("OK"));
        EXPECT_EQ(d.w->cmdABBRECHEN->text(), QString::fromUtf8(c.cancel));
        EXPECT_TRUE(d.w->isModal());
        EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    }
}

// The layout in twips (whole pixels of 15 twips), the font and the default button.
TEST(RecordList, Layout)
{
    test::SessionFixture f(project({"1, 'B1', NULL, 0"}));
    Dialog d(f.session(), "A");
    const auto twips = [](QWidget* c) {
        const QRect r = c->geometry();
        return QList<int>{r.x() * 15, r.y() * 15, r.width() * 15, r.height() * 15};
    };
    EXPECT_EQ(d.w->width() * 15, 2565);
    EXPECT_EQ(d.w->height() * 15, 4560);
    EXPECT_EQ(twips(d.list()), (QList<int>{240, 330, 2070, 2865}));
    EXPECT_EQ(twips(d.w->cmdOK), (QList<int>{570, 3390, 1440, 405}));
    EXPECT_EQ(twips(d.w->cmdABBRECHEN), (QList<int>{570, 3870, 1440, 405}));
    EXPECT_EQ(d.w->font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_DOUBLE_EQ(d.w->font().pointSizeF(), 11.25);
    EXPECT_EQ(d.list()->MultiSelect(), ListBoxControl::MultiSelectMode::Extended);
    EXPECT_TRUE(d.w->cmdOK->isDefault());
}

// Left edge at a fifth of the main window's inner width, top at a third of its inner height
// less the dialog's, from the main window's corner.
TEST(RecordList, PlacedBesideTheMainWindow)
{
    test::SessionFixture f(project({"1, 'B1', NULL, 0"}));
    QWidget main;
    main.setGeometry(100, 50, 1000, 700);
    main.show();
    f.session().mainWindow = &main;
    f.session().Tag = "O";
    frmAUSWAHL w(f.session(), &main);
    const QPoint at = w.pos();
    EXPECT_EQ(at.x(), main.geometry().x() + 200);
    EXPECT_EQ(at.y(), main.geometry().y() + (700 - w.height()) / 3);
}

// Every record but record 0 and negative ids, ordered by identifier as the database compares
// (case and accents as Jet); the active ones preselected; the comment as the list's tool tip.
TEST(RecordList, ListsTheRecordsByIdentifierWithTheActiveOnesSelected)
{
    test::SessionFixture f(project({"0, 'M', 'Mehrfachauswertung', 1", "1, 'birne', 'zweite Probe', 1",
                                    "2, 'Äpfel', NULL, 0", "3, 'Apfel', 'erste Probe', 0", "4, 'Zwetschge', '', 1",
                                    "-1, 'Alt', NULL, 1"}));
    Dialog d(f.session(), "L");
    EXPECT_EQ(d.entries(), (QStringList{"Apfel", "Äpfel", "birne", "Zwetschge"}));
    EXPECT_EQ(d.selected(), (QStringList{"birne", "Zwetschge"}));
    for (const QString ken : {"Apfel", "Äpfel", "birne"})
        EXPECT_EQ(d.list()->ItemData(d.row(ken)), (QMap<QString, int>{{"Apfel", 3}, {"Äpfel", 2}, {"birne", 1}})[ken]);

    d.click("Apfel", Qt::ControlModifier);
    EXPECT_EQ(d.list()->toolTip(), QStringLiteral("erste Probe"));
    EXPECT_EQ(d.hoverText("Zwetschge"), QStringLiteral("erste Probe")) << "the list's tip, wherever the pointer rests";
    d.click("Äpfel", Qt::ControlModifier);
    EXPECT_EQ(d.list()->toolTip(), QString()) << "a record without a comment";
    d.click("birne", Qt::ControlModifier);
    EXPECT_EQ(d.list()->toolTip(), QStringLiteral("zweite Probe"));
    EXPECT_EQ(d.selected(), (QStringList{"Apfel", "Äpfel", "Zwetschge"})) << "Delete: no rule, no message";
}

TEST(RecordList, OpenKeepsOneEntrySelected)
{
    test::SessionFixture f(project({"1, 'C', NULL, 1", "2, 'A', NULL, 0", "3, 'B', NULL, 1", "4, 'D', NULL, 1"}));
    Dialog d(f.session(), "O");
    EXPECT_EQ(d.selected(), QStringList{"B"}) << "of the active records only the first in list order";

    d.click("D", Qt::ControlModifier);
    EXPECT_EQ(d.selected(), QStringList{"B"}) << "Ctrl+click adds nothing";
    d.click("C");
    EXPECT_EQ(d.selected(), QStringList{"C"}) << "a click moves the selection";
    d.click("A", Qt::ShiftModifier);
    EXPECT_EQ(d.selected(), QStringList{"C"}) << "a Shift range adds nothing";
    d.click("B");
    d.key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(d.selected(), QStringList{"B"});
    d.click("B");
    d.key(Qt::Key_Down);
    EXPECT_EQ(d.selected(), QStringList{"C"}) << "the arrow key moves the selection";

    QTest::mouseClick(d.w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(f.session().Tag, "OK");
    EXPECT_EQ(rowsOf(*f.session().cnnX, kE1), (QStringList{"1|C|True", "2|A|False", "3|B|False", "4|D|False"}));
}

// Select: with two or more entries selected, every entry the user newly selects is checked:
// without an A1 row it is refused, with BONEU True it stays; each gets the message.
TEST(RecordList, SelectChecksEveryNewlySelectedEntry)
{
    test::SessionFixture f(project({"1, 'A', NULL, 1", "2, 'B', NULL, 0", "3, 'C', NULL, 1", "4, 'D', NULL, 0",
                                    "5, 'E', NULL, 0", "6, 'O''Brien 5%', NULL, 0"},
                                   {"1, 0", "2, 1", "4, 0", "6, 1"}));
    Dialog d(f.session(), "A");
    const QString title = QStringLiteral("Datei/Auswahl");
    EXPECT_EQ(d.selected(), (QStringList{"A", "C"})) << "the active records, unchecked while loading";

    d.click("C");
    EXPECT_EQ(d.selected(), QStringList{"C"}) << "one entry: no check, although C has no A1 row";
    d.click("A", Qt::ControlModifier);
    EXPECT_EQ(d.selected(), (QStringList{"A", "C"})) << "A is evaluated; C was selected before: no check";
    d.click("C", Qt::ControlModifier);
    EXPECT_EQ(d.selected(), QStringList{"A"}) << "deselecting checks nothing";
    EXPECT_TRUE(boxes().boxes().empty());

    boxes().answer(MsgResult::Ok, "Datensatz C muß zuerst einzeln ausgewertet werden!", title);
    d.click("C", Qt::ControlModifier);
    EXPECT_EQ(d.selected(), QStringList{"A"}) << "no A1 row: the message, and C is refused";
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().last().buttons, MsgButtons::Ok);
    EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);

    boxes().answer(MsgResult::Ok, "Datensatz B muß zuerst einzeln ausgewertet werden!", title);
    d.click("B", Qt::ControlModifier);
    EXPECT_EQ(d.selected(), (QStringList{"A", "B"})) << "BONEU True: the message, and B stays selected";

    // A Shift range from B to E: C and E have no A1 row, D is evaluated.
    boxes().answer(MsgResult::Ok, "Datensatz C ", title).answer(MsgResult::Ok, "Datensatz E ", title);
    d.click("E", Qt::ShiftModifier);
    EXPECT_EQ(d.selected(), (QStringList{"A", "B", "D"}));

    // An identifier with an apostrophe and a percent sign is checked like any other.
    boxes().answer(MsgResult::Ok, "Datensatz O'Brien 5% muß zuerst einzeln ausgewertet werden!", title);
    d.click("O'Brien 5%", Qt::ControlModifier);
    EXPECT_EQ(d.selected(), (QStringList{"A", "B", "D", "O'Brien 5%"}));
    EXPECT_TRUE(boxes().finish());
}

// The keyboard selects as the mouse does; the message in English.
TEST(RecordList, SelectByKeyboardAndInEnglish)
{
    test::SessionFixture f(project({"1, 'A', NULL, 1", "2, 'B', NULL, 0", "3, 'C', NULL, 0"}, {"1, 0", "3, 0"}, "en"));
    Dialog d(f.session(), "A");
    d.list()->setFocus();
    boxes().answer(MsgResult::Ok, "File B has to be calculated first!", "File/Select");
    d.key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(d.selected(), QStringList{"A"});
    // The range from A now reaches C: B is newly selected again, and refused again.
    boxes().answer(MsgResult::Ok, "File B has to be calculated first!", "File/Select");
    d.key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(d.selected(), (QStringList{"A", "C"}));
}

// Two records whose identifiers differ only in case are two entries, each checked and
// written by its own record.
TEST(RecordList, IdentifiersThatDifferOnlyInCase)
{
    test::SessionFixture f(project({"1, 'x-1', NULL, 0", "2, 'X-1', NULL, 0", "3, 'Y', NULL, 1"}, {"2, 0", "3, 0"}));
    Dialog d(f.session(), "A");
    EXPECT_EQ(d.entries(), (QStringList{"x-1", "X-1", "Y"}));
    d.click("X-1", Qt::ControlModifier);
    EXPECT_EQ(d.selected(), (QStringList{"X-1", "Y"})) << "X-1 has its A1 row: no message";
    boxes().answer(MsgResult::Ok, "Datensatz x-1 muß");
    d.click("x-1", Qt::ControlModifier);
    EXPECT_EQ(d.selected(), (QStringList{"X-1", "Y"}));
    QTest::mouseClick(d.w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(rowsOf(*f.session().cnnX, kE1), (QStringList{"1|x-1|False", "2|X-1|True", "3|Y|True"}));
}

TEST(RecordList, OkWritesTheSelectionAndLeavesRecordZero)
{
    test::SessionFixture f(project({"0, 'M', NULL, 1", "1, 'A', NULL, 1", "2, 'B', NULL, 1", "3, 'C', NULL, 0"}));
    {
        Dialog d(f.session(), "L");
        d.click("A", Qt::ControlModifier);
        d.click("B", Qt::ControlModifier);
        EXPECT_TRUE(d.selected().isEmpty());
        QTest::mouseClick(d.w->cmdOK, Qt::LeftButton);
        EXPECT_EQ(d.w->result(), QDialog::Accepted);
        EXPECT_FALSE(d.w->isVisible());
        EXPECT_EQ(f.session().Tag, "OK");
        EXPECT_EQ(rowsOf(*f.session().cnnX, kE1), (QStringList{"0|M|True", "1|A|False", "2|B|False", "3|C|False"}));
        EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    }
    {
        // Enter presses OK.
        Dialog d(f.session(), "L");
        d.click("C");
        d.key(Qt::Key_Return);
        EXPECT_EQ(f.session().Tag, "OK");
        EXPECT_EQ(rowsOf(*f.session().cnnX, kE1), (QStringList{"0|M|True", "1|A|False", "2|B|False", "3|C|True"}));
    }
}

TEST(RecordList, AProjectWithoutRecords)
{
    test::SessionFixture f(project({"0, 'M', NULL, 1"}));
    Dialog d(f.session(), "O");
    EXPECT_EQ(d.list()->ListCount(), 0);
    QTest::mouseClick(d.w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(f.session().Tag, "OK");
    EXPECT_EQ(rowsOf(*f.session().cnnX, kE1), QStringList{"0|M|True"});
}

// Cancel and Esc write "Abbrechen", the close box leaves the mode letter; none writes.
TEST(RecordList, CancelEscapeAndTheCloseBoxWriteNothing)
{
    struct Case {
        const char* how;
        const char* tag;
    };
    for (const Case& c : {Case{"button", "Abbrechen"}, Case{"Esc", "Abbrechen"}, Case{"close box", "A"}}) {
        SCOPED_TRACE(c.how);
        test::SessionFixture f(project({"1, 'A', NULL, 1", "2, 'B', NULL, 0"}, {"1, 0", "2, 0"}));
        Dialog d(f.session(), "A");
        d.click("B", Qt::ControlModifier);
        const QString how = QString::fromLatin1(c.how);
        if (how == "button")
            QTest::mouseClick(d.w->cmdABBRECHEN, Qt::LeftButton);
        else if (how == "Esc")
            d.key(Qt::Key_Escape);
        else
            d.w->close();
        EXPECT_FALSE(d.w->isVisible());
        EXPECT_EQ(f.session().Tag, QString::fromLatin1(c.tag));
        EXPECT_EQ(rowsOf(*f.session().cnnX, kE1), (QStringList{"1|A|True", "2|B|False"}));
    }
}

// A write that fails: the error box; whatever the answer, nothing of OK remains, the dialog
// stays open and Tag keeps the mode letter.
TEST(RecordList, AFailedOkWritesNothingAndStaysOpen)
{
    for (const MsgResult answer : {MsgResult::Ok, MsgResult::Cancel}) {
        test::SessionOptions o = project({"1, 'A', NULL, 0", "2, 'B', NULL, 0", "3, 'C', NULL, 0"});
        o.projectSql << "CREATE TRIGGER locked BEFORE UPDATE ON E1 WHEN NEW.ID = 2 BEGIN SELECT RAISE(ABORT, 'gesperrt'); END";
        test::SessionFixture f(o);
        Dialog d(f.session(), "L");
        d.click("A");
        d.click("C", Qt::ShiftModifier);
        boxes().answer(answer, "VB-Error: ", "Datei/Löschen");
        QTest::mouseClick(d.w->cmdOK, Qt::LeftButton);
        EXPECT_TRUE(d.w->isVisible());
        EXPECT_EQ(f.session().Tag, "L");
        EXPECT_EQ(rowsOf(*f.session().cnnX, kE1), (QStringList{"1|A|False", "2|B|False", "3|C|False"}));
        EXPECT_EQ(MousePointer::current(), MousePointer::Default);
        ASSERT_TRUE(boxes().finish());
    }
}

// No connection: the load's error box, titled with the caption; the list stays empty.
TEST(RecordList, ALoadThatFailsShowsTheErrorBox)
{
    test::SessionFixture f;
    f.session().cnnX.reset();
    boxes().answer(MsgResult::Ok, "VB-Error: 91", "Datei/Auswahl");
    Dialog d(f.session(), "A");
    EXPECT_EQ(d.list()->ListCount(), 0);
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
}

// Shown modally as the main window does: the user picks and presses Enter.
TEST(RecordList, ShownModally)
{
    test::SessionFixture f(project({"1, 'A', NULL, 0", "2, 'B', NULL, 1"}));
    f.session().Tag = "O";
    frmAUSWAHL w(f.session());
    test::whenModalShows([&](QWidget* modal) {
        ASSERT_EQ(modal, &w);
        QListWidgetItem* a = w.lstKEN->item(0);
        QTest::mouseClick(w.lstKEN->viewport(), Qt::LeftButton, {}, w.lstKEN->visualItemRect(a).center());
        QTest::keyClick(w.lstKEN, Qt::Key_Return);
    });
    EXPECT_EQ(w.exec(), QDialog::Accepted);
    EXPECT_EQ(f.session().Tag, "OK");
    EXPECT_EQ(rowsOf(*f.session().cnnX, kE1), (QStringList{"1|A|True", "2|B|False"}));
}

// Awkward identifiers: 255 characters, quotes and percent signs, among 10,000 records.
TEST(RecordList, LongIdentifiersQuotesAndTenThousandRecords)
{
    const QString longKen = QString(254, QLatin1Char('z')) + QLatin1Char('"');
    const QString percent = QStringLiteral("100% 'sicher'");
    test::SessionOptions o;
    o.projectSql << QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9997) "
                                   "INSERT INTO E1 (ID, KEN, KOM, AKT) SELECT i, printf('P-%05d', i), 'Kommentar ' || i, "
                                   "i % 2 FROM n");
    o.projectSql << QStringLiteral("INSERT INTO A1 (ID, BONEU) SELECT ID, 0 FROM E1");
    o.projectSql << QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (9998, '%1', NULL, 0)").arg(longKen);
    o.projectSql << QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (9999, '100% ''sicher''', NULL, 0)");
    o.projectSql << QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (10000, '_%', NULL, 1)");
    o.projectSql << QStringLiteral("INSERT INTO A1 (ID, BONEU) VALUES (10000, 0)");
    test::SessionFixture f(o);
    Dialog d(f.session(), "A");
    ASSERT_EQ(d.list()->ListCount(), 10000);
    EXPECT_EQ(d.list()->List(0), QStringLiteral("_%"));
    EXPECT_EQ(d.list()->List(1), percent);
    EXPECT_EQ(d.list()->List(9999), longKen);
    EXPECT_EQ(d.list()->SelCount(), 4999 + 1);

    // The whole list as one Shift range: the two records without an A1 row are refused.
    d.click("_%");
    boxes().answer(MsgResult::Ok, QStringLiteral("Datensatz ") + percent + QStringLiteral(" muß"));
    boxes().answer(MsgResult::Ok, QStringLiteral("Datensatz ") + longKen + QStringLiteral(" muß"));
    d.click(longKen, Qt::ShiftModifier);
    EXPECT_EQ(d.list()->SelCount(), 9998);
    EXPECT_FALSE(d.list()->Selected(1));
    EXPECT_FALSE(d.list()->Selected(9999));
    QTest::mouseClick(d.w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(f.session().Tag, "OK");
    EXPECT_EQ(rowsOf(*f.session().cnnX, "SELECT AKT, COUNT(*) FROM E1 GROUP BY AKT ORDER BY AKT"),
              (QStringList{"False|2", "True|9998"}));
    EXPECT_EQ(rowsOf(*f.session().cnnX, "SELECT ID FROM E1 WHERE AKT = 0 ORDER BY ID"), (QStringList{"9998", "9999"}));
}

}  // namespace
}  // namespace velm
