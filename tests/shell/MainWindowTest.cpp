// The main window as it opens: menus and items (names, captions in both languages, help ids,
// states), the status bar's fifteen panels, the frame, and Help/Info.
#include "testing/WhenModal.h"
#include "shell/MainFixture.h"

#include "platform/draw/Surface.h"
#include "platform/core/Twips.h"
#include "shell/frmINFO.h"
#include "shell/mdiAUTOSTART.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>

using namespace velm;
using namespace velm::test;

namespace {

// Adds nothing to MainTest and only names the suite. The window under test is the fixture's `w`,
// built by window() or started().
class MainWindow : public MainTest {};

// What checkItem expects of one action. It serves both for an entry inside a menu and for the
// action that stands for the menu itself.
struct Item {
    const char* name;
    const char* german;
    const char* english;  // nullptr: stays German
    // Compared with the action's HelpContextID property. An action without that property also
    // reads as 0, so 0 covers both cases.
    int helpId;
    bool enabled;
};

// The menus and their items in their order; "-" marks a separator.
const std::vector<std::pair<Item, std::vector<Item>>>& menuTable()
{
    // mnuWERKZEUGE occurs twice, as an entry of mnuEXTRAS and as a menu with entries of its own.
    // Both rows are checked, so a change to its caption, help id or state has to be made in both.
    static const std::vector<std::pair<Item, std::vector<Item>>> t = {
        {{"mnuDATEI", "&Datei", "&File", 0, true},
         {{"mnuNEU", "&Neu", "&New", 11, true},
          {"mnuOEFFNEN", "&Öffnen", "&Open", 12, true},
          {"mnuAUSWAHL", "&Auswahl", "&Select", 13, true},
          {"mnuTRENN0", "-", nullptr, 0, true},
          {"mnuEXPIMP", "&Export-Import", nullptr, 14, true},
          {"mnuEXPINF", "Export-&Inf.system", nullptr, 0, true},
          {"mnuLOESCHEN", "&Löschen", "&Delete", 16, true},
          {"mnuSCHLIESSEN", "&Schließen", "&Done", 17, true},
          {"mnuTRENN1", "-", nullptr, 0, true},
          {"mnuSPEICHERN", "&Speichern", "&Save", 18, true},
          {"mnuBEENDEN", "&Beenden", "&Quit", 19, true}}},
        {{"mnuAUSWERTEN", "&Auswerten", "&Evaluate", 20, true},
         {{"mnuEINGABEGRAFIK", "&Eingabegrafik", "&Graphics of Input Data", 21, false},
          {"mnuBERECHNEN", "&Berechnen", "&Calculate", 22, true},
          {"mnuMBERECHNEN", "&MBerechnen", "Calculate &Multiple", 23, false},
          {"mnuFBERECHNEN", "&FBerechnen", "Calculate &Next", 24, false},
          {"mnuNEUBERECHNEN", "&Neuberechnen", "Calculate &First", 25, true}}},
        {{"mnuEXTRAS", "E&xtras", "Tools", 30, true},
         {{"mnuVVORGABEN", "&Vorgaben", "Preset Data", 30, true},
          {"mnuVEVORGABEN", "&Elektronikvorgaben", "Preset Electronic Data", 32, false},
          {"mnuTRENN2", "-", nullptr, 0, true},
          {"mnuWERKZEUGE", "&Werkzeuge", "Grafic Tools", 33, false},
          {"mnuKOMPRIMIEREN", "&Komprimieren", "Compact Database", 34, true}}},
        {{"mnuWERKZEUGE", "&Werkzeuge", "Grafic Tools", 33, false},
         {{"mnuTEXT", "&Text", "Text", 30, true},
          {"mnuPOLYGON", "&Polygon", "Polygon", 30, true},
          {"mnuKREIS", "&Kreisbogen", "Circle", 30, true}}},
        {{"mnuFRAGEZEICHEN", "&?", nullptr, 0, true},
         {{"mnuHILFE", "&Hilfe", "Help", 0, true},
          {"mnuREADME", "&ReadMe", nullptr, 42, true},
          {"mnuHINWEISE", "Hin&weise", nullptr, 43, true},
          {"mnuTRENN4", "-", nullptr, 0, true},
          {"mnuINFO", "&Info", nullptr, 44, true}}},
    };
    return t;
}

// Compares one action with its row. The ASSERT on null leaves only this function, so checkMenus
// goes on with the next entry.
void checkItem(QAction* a, const Item& it, bool english)
{
    ASSERT_NE(a, nullptr) << it.name;
    SCOPED_TRACE(it.name);
    EXPECT_EQ(a->objectName(), it.name);
    // For a separator the "-" is only a marker in the table; the action's text is not compared.
    if (QString(it.german) == "-") {
        EXPECT_TRUE(a->isSeparator());
    } else {
        // An entry without an English caption must keep its German one in an English session:
        // mnuEXPIMP is "&Export-Import" in both. The literals are decoded as UTF-8 because some
        // captions hold umlauts.
        EXPECT_EQ(a->text(), QString::fromUtf8(english && it.english ? it.english : it.german));
    }
    EXPECT_EQ(a->property("HelpContextID").toInt(), it.helpId);
    EXPECT_EQ(a->isEnabled(), it.enabled);
    // For an action this means that it is not hidden; its menu need not be open.
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->shortcut().isEmpty());
}

// Walks the whole table against the window. Only the captions depend on `english`; names, help ids
// and states must be the same in both languages.
void checkMenus(frmMAIN& w, bool english)
{
    QStringList bar;
    for (QAction* a : w.menuBar()->actions())
        bar << a->objectName();
    EXPECT_EQ(bar, QStringList({"mnuDATEI", "mnuAUSWERTEN", "mnuEXTRAS", "mnuFRAGEZEICHEN"}));
    for (const auto& [menuItem, items] : menuTable()) {
        // The search by name goes through all descendants, so it also finds mnuWERKZEUGE, which is
        // not on the menu bar. Asking for a QMenu keeps an action of the same name from matching.
        auto* menu = w.findChild<QMenu*>(menuItem.name);
        ASSERT_NE(menu, nullptr) << menuItem.name;
        checkItem(menu->menuAction(), menuItem, english);
        const QList<QAction*> actions = menu->actions();
        // Has to come before the loop, which uses the table's index on `actions`; a shorter menu
        // would be read past its end. Comparing by position also checks the order of the entries.
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size())) << menuItem.name;
        for (std::size_t i = 0; i < items.size(); ++i)
            checkItem(actions[static_cast<qsizetype>(i)], items[i], english);
    }
}

struct PanelRow {
    QString text;
    QString tip;
    QString englishText;
    QString englishTip;
    StatusBar::AutoSize autoSize;
    // In twips, like the other panel widths. These panels do not size themselves, so the test
    // expects their actual width to equal this value.
    int minWidth;
    bool visible;
    StatusBar::Bevel bevel;
};

using AS = StatusBar::AutoSize;
using BV = StatusBar::Bevel;

// Panels 8 to 15 as they open; 1 to 7 are written by start-up.
const std::vector<PanelRow>& commandPanels()
{
    // Row i describes panel i + 8: row 0 is OK on panel 8, row 3 is Drucken on panel 11, row 7 is
    // Schließen on panel 15.
    static const std::vector<PanelRow> t = {
        {"OK", "Eingabedaten speichern", "OK", "Save input-data", AS::None, 1300, false, BV::Raised},
        {"Abbrechen", "Eingabedaten verwerfen", "Cancel", "Discard input-data", AS::None, 1300, false, BV::Raised},
        {"Anzeigen", "Ausgabeseite anzeigen", "Show", "Show another page", AS::None, 1300, false, BV::Raised},
        {"Drucken", "Ausgabeseite drucken", "Print", "Print loaded pages", AS::None, 1300, false, BV::Raised},
        {"Kopie", "Bildschirmkopie speichern", "Copy", "Save Screenshot", AS::None, 1300, false, BV::Raised},
        {"Word", "Ausgabeseite in ein Word-Dokument übertragen", "Word", "Send current page to word", AS::None, 1300,
         false, BV::Raised},
        {"AutoCAD", "Ausgabeseite in eine AutoCAD-Zeichnung übertragen", "AutoCAD", "Send current page to AutoCAD",
         AS::None, 1300, false, BV::Raised},
        {"Schließen", "Zurück zum Startbildschirm", "Close", "Back to the front window", AS::None, 1300, false,
         BV::Raised},
    };
    return t;
}

}  // namespace

TEST_F(MainWindow, MenusAsTheWindowOpens)
{
    {
        SCOPED_TRACE("design (German)");
        // The window is built but MDIForm_Load has not run, so these are the captions it has
        // before any session language is applied. The started() calls below each replace this
        // installation and window with new ones.
        install();
        checkMenus(window(), false);
    }
    {
        SCOPED_TRACE("German session");
        checkMenus(started(), false);
    }
    {
        SCOPED_TRACE("English session");
        SessionOptions o;
        o.language = "en";
        checkMenus(started(o), true);
    }
}

TEST_F(MainWindow, StatusPanelsAsTheWindowOpens)
{
    for (const char* language : {"de", "en"}) {
        SCOPED_TRACE(language);
        const bool english = QString(language) == "en";
        SessionOptions o;
        o.language = language;
        // Each pass destroys the window of the pass before, so `main` and `bar` must not be kept
        // beyond the loop body.
        frmMAIN& main = started(o);
        StatusBar* bar = main.stbMAIN;
        ASSERT_EQ(bar->panelCount(), 15);
        // Session panels: grown to their text, inset; 7 is the filler.
        const int minimum[7] = {800, 400, 20, 400, 20, 400, 400};
        // Panels count from 1 and the array from 0, hence `minimum[i - 1]`.
        for (int i = 1; i <= 7; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(bar->panelVisible(i));
            EXPECT_EQ(bar->autoSize(i), i == 7 ? AS::Spring : AS::Contents);
            EXPECT_EQ(bar->minWidth(i), minimum[i - 1]);
            // Only a lower bound: the real width depends on the text and the font, or for panel 7
            // on the space left over.
            EXPECT_GE(bar->panelWidth(i), minimum[i - 1]);
        }
        EXPECT_EQ(bar->text(3), "/");
        EXPECT_EQ(bar->text(5), "/");
        EXPECT_EQ(bar->text(7), "");
        for (int i = 8; i <= 15; ++i) {
            SCOPED_TRACE(i);
            const PanelRow& p = commandPanels()[static_cast<std::size_t>(i - 8)];
            EXPECT_EQ(bar->text(i), english ? p.englishText : p.text);
            EXPECT_EQ(bar->toolTipText(i), english ? p.englishTip : p.tip);
            EXPECT_EQ(bar->autoSize(i), p.autoSize);
            EXPECT_EQ(bar->panelWidth(i), p.minWidth);
            EXPECT_EQ(bar->panelVisible(i), p.visible);
            EXPECT_EQ(bar->bevel(i), p.bevel);
            // Asks the label widget itself, so a panel marked hidden whose label still shows would
            // be caught.
            EXPECT_FALSE(bar->panelLabel(i)->isVisible());
        }
        // The visible panels fill the bar from left to right.
        EXPECT_NEAR(bar->panelLeft(7) + bar->panelWidth(7), Twips::fromPixels(bar->width()), 1.0);
    }
}

TEST_F(MainWindow, FrameMdiAreaAndStatusBar)
{
    frmMAIN& main = started();
    EXPECT_EQ(main.objectName(), "frmMAIN");
    EXPECT_EQ(main.windowTitle(), "Terravent");
    EXPECT_FALSE(main.windowIcon().isNull());
    EXPECT_EQ(main.mdiArea()->background().color(), main.mdiArea()->palette().color(QPalette::Dark));
    StatusBar* bar = main.stbMAIN;
    EXPECT_EQ(bar->objectName(), "stbMAIN");
    // At 96 dpi a pixel is 15 twips, and 435 / 15 = 29.
    EXPECT_EQ(bar->height(), 29);  // 435 twips
    // The expected family goes through resolveFontFamily too, so the check does not insist on the
    // literal name "Arial".
    EXPECT_EQ(bar->font().family(), resolveFontFamily("Arial"));
    EXPECT_DOUBLE_EQ(bar->font().pointSizeF(), 11.25);
    // At the bottom, under the whole width of the MDI area.
    const QPoint barTop = bar->mapTo(&main, QPoint(0, 0));
    // Both points are mapped into the main window's coordinates, because positions relative to
    // different parents could not be compared.
    const QPoint areaBottom = main.mdiArea()->mapTo(&main, QPoint(0, main.mdiArea()->height()));
    EXPECT_EQ(barTop.y(), areaBottom.y());
    EXPECT_EQ(bar->width(), main.mdiArea()->width());
    EXPECT_EQ(barTop.y() + bar->height(), main.centralWidget()->mapTo(&main, QPoint(0, main.centralWidget()->height())).y());
    // The session's callbacks reach this window.
    EXPECT_TRUE(main.session().mnuBEENDEN_Click);
    // Checks only that the callbacks are set; none of them is called here.
    EXPECT_TRUE(main.session().mnuHILFE_Click);
    EXPECT_TRUE(main.session().stbMAIN_PanelClick);
    EXPECT_EQ(main.session().mainWindow, &main);
}

TEST_F(MainWindow, LongActiveRecordsTextWidensPanelSixAndNarrowsTheFiller)
{
    double width6[2] = {};
    double width7[2] = {};
    const char* kens[2] = {"A7", "Probe 2002-07 Bohrung B12, Tiefe 3,40 m"};
    // Each pass starts a new window on a new installation, so the widths are copied into the
    // arrays before the next start destroys the bar.
    for (int k = 0; k < 2; ++k) {
        SessionOptions o;
        // AKT = 1 marks the record as active, which brings its KEN into panel 6. The text is put
        // into the SQL as it is, so an entry of `kens` must not contain an apostrophe.
        o.projectSql = {QStringLiteral("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (1,'%1',1)").arg(kens[k])};
        frmMAIN& main = started(o);
        ASSERT_EQ(main.stbMAIN->text(6), kens[k]);
        width6[k] = main.stbMAIN->panelWidth(6);
        width7[k] = main.stbMAIN->panelWidth(7);
    }
    EXPECT_GT(width6[1], width6[0]);
    EXPECT_LT(width7[1], width7[0]);
    // What panel 6 gains the filler has to lose, so that the sum stays the same. One twip of
    // difference is allowed for rounding.
    EXPECT_NEAR(width6[1] + width7[1], width6[0] + width7[0], 1.0);
}

TEST_F(MainWindow, InfoShowsTheInfoWindowModallyOverTheMainWindow)
{
    frmMAIN& main = started();
    QString name;
    QWidget* owner = nullptr;
    bool modal = false;
    // Has to be set up before the menu click, since the click opens a modal window and the test
    // goes on only once that is closed. The handler notes what it needs while the window is open
    // and then closes it with its own button.
    whenModalShows([&](QWidget* dlg) {
        name = dlg->objectName();
        owner = dlg->parentWidget();
        modal = dlg->isModal();
        auto* info = qobject_cast<frmINFO*>(dlg);
        ASSERT_NE(info, nullptr);
        QTest::mouseClick(info->cmdSCHLIESSEN, Qt::LeftButton);
    });
    choose(main, main.mnuFRAGEZEICHEN, main.mnuINFO);
    // If the window never showed, the variables keep their starting values (empty, null, false)
    // and these three checks fail.
    EXPECT_EQ(name, "frmINFO");
    EXPECT_EQ(owner, &main);
    EXPECT_TRUE(modal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(main.isVisible());
}
