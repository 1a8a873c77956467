// The status bar control: panel sizing, hidden panels, the panel under a position, and the
// click and mouse-down events from real mouse presses.
#include "testing/TestSupport.h"
#include "platform/grid/StatusBar.h"
#include "platform/core/Twips.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace velm;

namespace {

using AS = StatusBar::AutoSize;
using BV = StatusBar::Bevel;

// A bar 600 px (9000 twips) wide: fixed 1500, text-sized (min 300), spring (min 600), fixed 1500.
struct Bar {
    StatusBar bar{4};
    Bar()
    {
        bar.resize(600, 29);
        bar.setAutoSize(1, AS::None);
        bar.setPanelWidth(1, 1500);
        bar.setAutoSize(2, AS::Contents);
        bar.setMinWidth(2, 300);
        bar.setText(2, "x");
        bar.setAutoSize(3, AS::Spring);
        bar.setMinWidth(3, 600);
        bar.setAutoSize(4, AS::None);
        bar.setPanelWidth(4, 1500);
        bar.show();
    }
    QPoint pointIn(int panel) const
    {
        return QPoint(Twips::toPixels(bar.panelLeft(panel) + bar.panelWidth(panel) / 2), 10);
    }
};

}  // namespace

TEST(StatusBar, PanelsShareTheWidthByTheirRules)
{
    Bar b;
    StatusBar& s = b.bar;
    EXPECT_EQ(s.height(), 29);  // 435 twips
    EXPECT_EQ(s.panelWidth(1), 1500);
    EXPECT_EQ(s.panelWidth(2), 300);  // a short text: the minimum
    EXPECT_EQ(s.panelWidth(3), 9000 - 1500 - 300 - 1500);
    EXPECT_EQ(s.panelLeft(4), 9000 - 1500);

    // A long text grows its panel and takes the room from the spring.
    s.setText(2, "Ein langer Text, der nicht in 300 Twips passt");
    EXPECT_GT(s.panelWidth(2), 300);
    EXPECT_EQ(s.panelWidth(2) + s.panelWidth(3), 9000 - 3000);
    EXPECT_EQ(s.panelLabel(2)->text(), "Ein langer Text, der nicht in 300 Twips passt");

    // A hidden panel takes no room; its left is where it would start.
    s.setPanelVisible(1, false);
    EXPECT_EQ(s.panelLeft(1), 0);
    EXPECT_EQ(s.panelLeft(2), 0);
    EXPECT_FALSE(s.panelLabel(1)->isVisible());
    EXPECT_EQ(s.panelLeft(4) + s.panelWidth(4), 9000);

    // The spring never gets narrower than its minimum, even when the bar is too narrow.
    s.resize(100, 29);
    EXPECT_EQ(s.panelWidth(3), 600);
}

// A bar is laid out when it is shown or asked for a panel, with every change made before that;
// a text-sized panel measures its text again when the text, the bar's font or the bevel changes.
TEST(StatusBar, PlacesAndTextWidthsFollowEveryChange)
{
    StatusBar s(3);
    s.resize(600, 29);
    s.setAutoSize(1, AS::Contents);
    s.setText(1, "Projekt");
    s.setAutoSize(2, AS::Spring);
    s.setPanelWidth(3, 1200);
    s.setPanelVisible(3, false);
    // Not shown yet: the places are worked out when asked.
    const double projekt = s.panelWidth(1);
    EXPECT_GT(projekt, 0);
    EXPECT_EQ(s.panelLeft(2), projekt);
    EXPECT_EQ(s.panelWidth(2), 9000 - projekt);
    s.setPanelVisible(3, true);
    // Showing the bar places the labels (looked at here without asking the bar).
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    const QLabel* third = s.findChild<QLabel*>(QStringLiteral("panel3"));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->geometry(), QRect(Twips::toPixels(9000 - 1200), 0, 80, 29));
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(s.panelWidth(2), 9000 - projekt - 1200);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool wider;
    };
    const Case cases[] = {
        {"longer text", [&] { s.setText(1, "Projekt TE0001.00"); }, true},
        {"larger font",
         [&] {
             QFont f = s.font();
             f.setPointSizeF(f.pointSizeF() * 2);
             s.setFont(f);
         },
         true},
        {"no bevel", [&] { s.setBevel(1, BV::None); }, false},
        {"shorter text", [&] { s.setText(1, "P"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double before = s.panelWidth(1);
        c.change();
        const double after = s.panelWidth(1);
        EXPECT_EQ(after > before, c.wider) << before << " -> " << after;
        EXPECT_NE(after, before);
        // The others move with it, and so do the labels of a shown bar.
        EXPECT_EQ(s.panelLeft(2), after);
        EXPECT_EQ(s.panelLabel(2)->x(), Twips::toPixels(after));
    }
}

TEST(StatusBar, PanelUnderAPositionAndOutOfRangePanels)
{
    Bar b;
    StatusBar& s = b.bar;
    struct Case {
        double x;
        int panel;
    };
    for (const Case c : {Case{0, 1}, Case{1499, 1}, Case{1500, 2}, Case{1800, 3}, Case{8999, 4}, Case{9000, 0},
                         Case{-1, 0}})
        EXPECT_EQ(s.panelAt(c.x), c.panel) << c.x;
    s.setPanelVisible(2, false);
    EXPECT_EQ(s.panelAt(1500), 3);
    EXPECT_EQ(test::errorOf([&] { s.setText(0, "x"); }), 9);
    EXPECT_EQ(test::errorOf([&] { (void)s.text(5); }), 9);
}

TEST(StatusBar, BevelsAreFrameStyles)
{
    StatusBar s(3);
    s.setBevel(1, BV::None);
    s.setBevel(2, BV::Inset);
    s.setBevel(3, BV::Raised);
    EXPECT_EQ(s.panelLabel(1)->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(s.panelLabel(2)->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(s.panelLabel(3)->frameShadow(), QFrame::Raised);
    EXPECT_EQ(s.bevel(3), BV::Raised);
}

TEST(StatusBar, MouseEvents)
{
    Bar b;
    StatusBar& s = b.bar;
    QSignalSpy clicks(&s, &StatusBar::PanelClick);
    QSignalSpy downs(&s, &StatusBar::MouseDown);

    QTest::mouseClick(&s, Qt::LeftButton, Qt::ShiftModifier, b.pointIn(3));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 3);
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs.at(0).at(0).toInt(), 1);  // left button
    EXPECT_EQ(downs.at(0).at(1).toInt(), 1);  // Shift
    EXPECT_FLOAT_EQ(downs.at(0).at(2).toFloat(), static_cast<float>(Twips::fromPixels(b.pointIn(3).x())));
    EXPECT_FLOAT_EQ(downs.at(0).at(3).toFloat(), 150.0f);

    // The right button only presses; a press released over another panel is no click.
    QTest::mouseClick(&s, Qt::RightButton, Qt::ControlModifier, b.pointIn(1));
    EXPECT_EQ(downs.size(), 2);
    EXPECT_EQ(downs.at(1).at(0).toInt(), 2);
    EXPECT_EQ(downs.at(1).at(1).toInt(), 2);
    QTest::mousePress(&s, Qt::LeftButton, {}, b.pointIn(1));
    QTest::mouseRelease(&s, Qt::LeftButton, {}, b.pointIn(4));
    EXPECT_EQ(clicks.size(), 1);

    // A press on a label reaches the bar (the labels do not take the mouse).
    QTest::mouseClick(s.panelLabel(4), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 4);
}
