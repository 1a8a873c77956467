// Inserting and removing rows with renumbering, the disabled grid standing for no rows, and
// the companion grid that follows the row operations.
#include "GridFixture.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace velm;
using namespace velm::test;

namespace {

class Rows : public GridFixture {
protected:
    void fill(const QStringList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            grid->setTextMatrix(1 + i, 1, values[i]);
    }
};

TEST_F(Rows, InsertAndRemoveInTheMiddleRenumber)
{
    layout(integerArray({1, 0, 0}), 5);
    fill({"a", "b", "c", "d", "e"});
    flx->AKTUALISIEREN();
    click(3, 1);
    flx->ZEILEEINFUEGEN();
    EXPECT_EQ(column(1), QStringList({"a", "b", "", "c", "d", "e"}));
    EXPECT_EQ(column(0), QStringList({"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(grid->Row(), 3);

    flx->ZEILEENTFERNEN();
    click(4, 1);
    flx->ZEILEENTFERNEN();
    EXPECT_EQ(column(1), QStringList({"a", "b", "c", "e"}));
    EXPECT_EQ(column(0), QStringList({"0", "1", "2", "3"}));
}

TEST_F(Rows, RemovingTheLastRowGreysTheGridAndInsertingEnablesIt)
{
    layout(integerArray({1, 0, 0}), 1);
    flx->AKTUALISIEREN();
    fill({"x"});
    flx->ZEILEENTFERNEN();
    EXPECT_EQ(grid->Rows(), 2);  // the row stays, emptied
    EXPECT_EQ(cell(1, 0), "");
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_FALSE(grid->Enabled());
    EXPECT_EQ(grid->BackColor(), grid->BackColorFixed());
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centre(1, 1));
    EXPECT_FALSE(txt->isVisible());  // a disabled grid takes no input

    flx->ZEILEENTFERNEN();  // once more: nothing visible changes
    EXPECT_FALSE(grid->Enabled());
    EXPECT_EQ(grid->Rows(), 2);
    QGuiApplication::clipboard()->setText("7\t8");
    flx->EINFUEGEN(-1);  // the paste button: nothing goes into a grid without rows
    EXPECT_EQ(cell(1, 1), "");

    flx->ZEILEEINFUEGEN();
    EXPECT_TRUE(grid->Enabled());
    EXPECT_EQ(grid->BackColor(), FlexGrid::SystemWindow);
    EXPECT_EQ(grid->Rows(), 2);  // the emptied row comes back into use
    EXPECT_EQ(cell(1, 0), "0");
    click(1, 1);
    type("4");
    enter();
    EXPECT_EQ(cell(1, 1), "4");
}

TEST_F(Rows, TheCompanionFollowsAndAChainBackStops)
{
    layout(integerArray({1, 0}), 3);
    FlexGrid second(window.get());
    second.setGeometry(10, 320, 300, 70);
    second.show();
    clsFLX other(boxes());
    other.setEFLX(&second);
    other.setELSTYP(integerArray({1, 0}));
    second.setRows(4);
    flx->setEFLXK(&other);
    other.setEFLXK(flx.get());  // coupled both ways: each operation runs once on each grid

    grid->setRow(2);
    second.setRow(1);
    flx->ZEILEEINFUEGEN();
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(second.Rows(), 5);
    EXPECT_EQ(second.TextMatrix(4, 0), "3");
    flx->ZEILEENTFERNEN();
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(second.Rows(), 4);

    // Enter in the lower-right cell appends to both.
    click(3, 1);
    enter();
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(second.Rows(), 5);
    EXPECT_EQ(second.Row(), 4);
    EXPECT_EQ(second.TextMatrix(4, 0), "3");

    // Its own companion: one row, not an endless repetition.
    flx->setEFLXK(flx.get());
    flx->ZEILEEINFUEGEN();
    EXPECT_EQ(grid->Rows(), 6);

    // A companion that is gone is no longer followed.
    auto gone = std::make_unique<clsFLX>(boxes());
    gone->setEFLX(&second);
    flx->setEFLXK(gone.get());
    gone.reset();
    flx->ZEILEEINFUEGEN();
    flx->ZEILEENTFERNEN();
    click(5, 1);
    enter();
    EXPECT_EQ(grid->Rows(), 7);
    EXPECT_EQ(second.Rows(), 2);  // as binding the grid left it
}

}  // namespace
