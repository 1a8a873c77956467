// What both result pages share as windows: the keys that run the main window's panels, the
// click that asks for the page options, KONTEXT, activation, unload, and how pages are found by
// their window names.
#include "ResultPageFixture.h"

#include "pages/clsKOPFFUSS.h"
#include "pages/clsTABELLE.h"
#include "pages/frmKONTEXT.h"
#include "pages/mdiMSEITE1.h"
#include "pages/mdiSEITE1.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include "platform/grid/CheckBoxControl.h"

#include <QPushButton>

using namespace velm;
using namespace velm::test;

namespace {

class PageWindow : public ResultPageTest {
protected:
    // A record with enough tests for the scroll bar, freshly calculated.
    mdiSEITE1& single()
    {
        std::vector<TestRow> tests;
        for (int v = 0; v < 60; ++v)
            tests.push_back(testRow(v, 2.65));
        open(recordSql(4, "K1", "Kommentar", true, tests) << "INSERT INTO A1 (ID, BONEU) VALUES (4, 1)");
        return show<mdiSEITE1>();
    }
};

// Colour of the page's own picture (the window) and of its picture box at a point.
QRgb pagePixel(ResultPage& p, QPoint at) { return static_cast<PictureBox&>(p).picture().pixel(at); }

int darkPixels(const QImage& img, QRect r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 160)
                ++n;
    return n;
}

}  // namespace

// Esc closes the pages whatever the modifiers; the letters act only with their modifier; the
// keys reach the page from its controls too.
TEST_F(PageWindow, KeysRunTheMainWindowsPanels)
{
    mdiSEITE1& p = single();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> panels;
        int quits;
    };
    const std::vector<Case> cases = {
        {Qt::Key_Escape, Qt::NoModifier, {15}, 0},
        {Qt::Key_Escape, Qt::ShiftModifier, {15}, 0},
        {Qt::Key_Escape, Qt::ControlModifier, {15}, 0},
        {Qt::Key_Escape, Qt::AltModifier, {15}, 0},
        {Qt::Key_P, Qt::ControlModifier, {11}, 0},
        {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, {11}, 0},
        {Qt::Key_P, Qt::NoModifier, {}, 0},
        {Qt::Key_P, Qt::AltModifier, {}, 0},
        {Qt::Key_A, Qt::ControlModifier, {14}, 0},
        {Qt::Key_C, Qt::ControlModifier, {12}, 0},
        {Qt::Key_S, Qt::ControlModifier, {10}, 0},
        {Qt::Key_W, Qt::ControlModifier, {13}, 0},
        {Qt::Key_W, Qt::NoModifier, {}, 0},
        {Qt::Key_Q, Qt::AltModifier, {}, 1},
        {Qt::Key_Q, Qt::NoModifier, {}, 0},
        {Qt::Key_Q, Qt::ControlModifier, {}, 0},
        {Qt::Key_Shift, Qt::ShiftModifier, {}, 0},
    };
    ASSERT_TRUE(p.bar()->isVisible());
    for (QWidget* target : std::vector<QWidget*>{&p, p.bar(), p.picture()})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << target->objectName().toStdString() << " key " << c.key << " modifiers "
                                            << int(c.modifiers));
            panels.clear();
            quits = 0;
            QTest::keyClick(target, c.key, c.modifiers);
            EXPECT_EQ(panels, c.panels);
            EXPECT_EQ(quits, c.quits);
        }
    // P alone prints nothing, and the keys leave the page as it is.
    EXPECT_EQ(boxes().boxes().size(), 0u);
}

// A panel command that closes the page under its key (panel 15 unloads the pages).
TEST_F(PageWindow, KeyWhoseCommandClosesThePage)
{
    mdiSEITE1& p = single();
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(p.parentWidget());
    session().stbMAIN_PanelClick = [&](int panel) {
        panels.push_back(panel);
        delete sub.data();
    };
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::ControlModifier);
    QApplication::sendEvent(&p, &esc);
    EXPECT_EQ(panels, std::vector<int>{15});
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

// The page-options dialog that a click on the page opened, as the user finds it.
frmKONTEXT* optionsDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<frmKONTEXT*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// A click on the page window opens the page options primed with the page's flags as "1"/"0"
// and its colours; a click into the picture box does not. OK hands them to KONTEXT, which
// stores them and draws the page again.
TEST_F(PageWindow, ClickOpensThePageOptionsAndKontextAppliesThem)
{
    mdiSEITE1& p = single();
    QTest::mouseClick(p.picture(), Qt::LeftButton, {}, QPoint(600, 200));
    QTest::mouseClick(&p, Qt::RightButton, {}, QPoint(p.width() - 20, 20));
    EXPECT_EQ(optionsDialog(), nullptr);
    QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(p.width() - 20, p.picture()->y() + 40));
    QPointer<frmKONTEXT> d = optionsDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Kontextmenü ");
    EXPECT_EQ(d->chkBOKF_Tag, "1");
    EXPECT_EQ(d->chkBOKFS_Tag, "1");
    EXPECT_EQ(d->chkBOKF->Value(), 1);
    EXPECT_EQ(d->chkBOKFS->Value(), 1);
    EXPECT_EQ(d->cdlFARBEN[0], kWhite);
    EXPECT_EQ(d->cdlFARBEN[1], kWhite);

    const QRect headerArea(0, 0, p.width(), p.picture()->y() - 1);
    const QRect footerArea(0, p.height() - 60, p.width(), 59);
    ASSERT_GT(darkPixels(static_cast<PictureBox&>(p).picture(), headerArea), 100);
    ASSERT_GT(darkPixels(static_cast<PictureBox&>(p).picture(), footerArea), 100);

    // Header and footer off (which clears the page number), the page pale yellow, the picture
    // box pale blue, then OK.
    const VbColor yellow = rgb(255, 255, 210), blue = rgb(220, 235, 255);
    QTest::mouseClick(d->chkBOKF, Qt::LeftButton, {}, QPoint(8, d->chkBOKF->height() / 2));
    EXPECT_EQ(d->chkBOKFS->Value(), 0);
    d->cdlFARBEN[0] = yellow;
    d->cdlFARBEN[1] = blue;
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
    EXPECT_FALSE(p.BOKF());
    EXPECT_FALSE(p.BOKFS());
    EXPECT_EQ(darkPixels(static_cast<PictureBox&>(p).picture(), headerArea), 0);
    EXPECT_EQ(darkPixels(static_cast<PictureBox&>(p).picture(), footerArea), 0);
    EXPECT_EQ(pagePixel(p, QPoint(5, 5)), toQColor(yellow).rgb());
    const QImage pic = p.picture()->picture();
    EXPECT_EQ(pic.pixel(pic.width() - 2, pic.height() - 2), toQColor(blue).rgb());
    EXPECT_GT(darkPixels(pic, pic.rect()), 1000);  // table and box drawn again

    // Opened again, the dialog shows the page's new options.
    QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(5, 5));
    d = optionsDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->chkBOKF_Tag, "0");
    EXPECT_EQ(d->chkBOKFS_Tag, "0");
    EXPECT_EQ(d->chkBOKF->Value(), 0);
    EXPECT_FALSE(d->chkBOKFS->isEnabled());
    EXPECT_EQ(d->cdlFARBEN[0], yellow);
    EXPECT_EQ(d->cdlFARBEN[1], blue);
    QTest::keyClick(d, Qt::Key_Escape);

    // Header on again without the page number.
    p.KONTEXT(true, false, kWhite, kWhite);
    EXPECT_GT(darkPixels(static_cast<PictureBox&>(p).picture(), headerArea), 100);
    EXPECT_FALSE(p.header()->EBOKFS());
    // A scroll redraws the table and keeps the options.
    p.bar()->setValue(4000);
    EXPECT_TRUE(p.BOKF());
    EXPECT_FALSE(p.BOKFS());
    EXPECT_GT(darkPixels(static_cast<PictureBox&>(p).picture(), headerArea), 100);
}

// The options go to the page that is active when they are confirmed.
TEST_F(PageWindow, OptionsGoToThePageActiveAtConfirming)
{
    open(recordSql(1, "R1", "", true, {testRow(0, 2.64)}) << "INSERT INTO A1 (ID, BONEU) VALUES (0, 1)"
                                                          << "INSERT INTO A1 (ID, BONEU) VALUES (1, 1)");
    mdiSEITE1& one = show<mdiSEITE1>();
    mdiMSEITE1& multi = show<mdiMSEITE1>();
    QTest::mouseClick(&multi, Qt::LeftButton, {}, QPoint(5, 5));
    frmKONTEXT* d = optionsDialog();
    ASSERT_NE(d, nullptr);
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(one.parentWidget()));
    d->chkBOKF->setValue(0);
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_FALSE(one.BOKF());
    EXPECT_TRUE(multi.BOKF());
}

// Whenever a page becomes the active window it hides panel 14; closing a page by its close box
// touches neither the panels nor the other pages.
TEST_F(PageWindow, ActivationHidesPanel14AndUnloadLeavesThePanels)
{
    open(recordSql(1, "R1", "", true, {testRow(0, 2.64)}) + recordSql(2, "R2", "", true, {testRow(0, 2.66)})
         << "INSERT INTO A1 (ID, BONEU) VALUES (0, 1)" << "INSERT INTO A1 (ID, BONEU) VALUES (1, 1)");
    for (int panel = 10; panel <= 15; ++panel)
        stbMAIN->setPanelVisible(panel, true);
    mdiMSEITE1& multi = show<mdiMSEITE1>();
    EXPECT_FALSE(stbMAIN->panelVisible(14));
    mdiSEITE1& one = show<mdiSEITE1>();
    stbMAIN->setPanelVisible(14, true);
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(multi.parentWidget()));
    EXPECT_FALSE(stbMAIN->panelVisible(14));
    stbMAIN->setPanelVisible(14, true);
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(one.parentWidget()));
    EXPECT_FALSE(stbMAIN->panelVisible(14));

    stbMAIN->setPanelVisible(14, true);
    QPointer<mdiSEITE1> closed(&one);
    qobject_cast<QMdiSubWindow*>(one.parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->subWindowList().first()->widget(), &multi);
    for (int panel = 10; panel <= 15; ++panel)
        EXPECT_EQ(stbMAIN->panelVisible(panel), panel != 14) << panel;  // the remaining page was activated
}

TEST(PageGroups, WindowNamesGiveTheGroups)
{
    const std::vector<std::pair<const char*, int>> cases = {
        {"mdiESEITE1", 0}, {"mdiSEITE1", 1}, {"MDISEITE1", 1}, {"mdiPSEITE3", 2}, {"mdiMSEITE1", 3},
        {"mdimseite2", 3}, {"mdiEINGABE", -1}, {"mdiAUTOSTART", -1}, {"frmMAIN", -1}, {"", -1},
    };
    for (const auto& [name, group] : cases)
        EXPECT_EQ(ResultPage::groupOf(name), group) << name;
    EXPECT_EQ(ResultPage::SEITENGRUPPEN(), (QStringList{"mdiESEITE", "mdiSEITE", "mdiPSEITE", "mdiMSEITE"}));
}

// Pages come by group, then in the window list's order; other windows, also one that carries a
// page's name without being a page, are left out.
TEST_F(PageWindow, PagesAreFoundByTheirNamesInGroupOrder)
{
    open(recordSql(1, "R1", "", true, {testRow(0, 2.64)}) << "INSERT INTO A1 (ID, BONEU) VALUES (0, 1)");
    mdiMSEITE1& multi = show<mdiMSEITE1>();
    auto* entry = new QWidget;
    entry->setObjectName("mdiEINGABE");
    area->addSubWindow(entry)->show();
    auto* impostor = new QWidget;
    impostor->setObjectName("mdiSEITE9");
    area->addSubWindow(impostor)->show();
    mdiSEITE1& one = show<mdiSEITE1>();

    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    EXPECT_EQ(ResultPage::pagesIn(windows), (QList<ResultPage*>{&one, &multi}));
    EXPECT_EQ(ResultPage::pageNamed(windows, "MDISEITE1"), &one);
    EXPECT_EQ(ResultPage::pageNamed(windows, "mdiMSEITE1"), &multi);
    EXPECT_EQ(ResultPage::pageNamed(windows, "mdiSEITE9"), nullptr);
}
