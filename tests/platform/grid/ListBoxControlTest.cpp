// The list box's multiple selection and the number each entry carries.
#include "platform/grid/ListBoxControl.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace velm;
using velm::test::errorOf;

// Uses 7 and the largest 32-bit signed value, so that a number mixed up between entries or cut
// short would show.
TEST(ListBoxControl, ItemDataTravelsWithItsEntry)
{
    ListBoxControl lst;
    lst.AddItem("A");
    lst.AddItem("C");
    lst.setItemData(0, 7);
    lst.setItemData(1, 2147483647);
    // Inserting at 1 pushes C from position 1 to 2, so its number has to be read at 2 afterwards.
    lst.AddItem("B", 1);
    EXPECT_EQ(lst.ItemData(0), 7);
    EXPECT_EQ(lst.ItemData(1), 0) << "a new entry carries 0";
    EXPECT_EQ(lst.ItemData(2), 2147483647);
    // Removing A moves C from position 2 back to 1, again together with its number.
    lst.RemoveItem(0);
    EXPECT_EQ(lst.ItemData(1), 2147483647);
}

TEST(ListBoxControl, ExtendedSelection)
{
    ListBoxControl lst;
    EXPECT_EQ(lst.MultiSelect(), ListBoxControl::MultiSelectMode::None);
    lst.setMultiSelect(ListBoxControl::MultiSelectMode::Extended);
    for (const char* s : {"A", "B", "C", "D", "E"})
        lst.AddItem(s);
    lst.selectPositions({0, 2, 3});
    EXPECT_EQ(lst.SelCount(), 3);
    EXPECT_EQ(lst.selectedPositions(), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(lst.ListIndex(), -1) << "selecting does not move the current entry";
    // setSelected changes one entry and leaves the others alone, while selectPositions replaces
    // the whole selection: {0, 2, 3} without 2 and with 4 gives {0, 3, 4}.
    lst.setSelected(2, false);
    lst.setSelected(4, true);
    EXPECT_TRUE(lst.Selected(0));
    EXPECT_FALSE(lst.Selected(2));
    EXPECT_EQ(lst.selectedPositions(), (std::vector<int>{0, 3, 4}));
    lst.selectPositions({});
    EXPECT_EQ(lst.SelCount(), 0);
}

TEST(ListBoxControl, PositionsOutsideTheListAreRefused)
{
    ListBoxControl lst;
    lst.AddItem("A");
    // With one entry, 0 is the sole valid position. The last call mixes it with the invalid 1, so
    // all positions must be checked before one is selected.
    const std::function<void()> calls[] = {
        [&] { lst.Selected(1); },        [&] { lst.setSelected(-1, true); }, [&] { lst.ItemData(1); },
        [&] { lst.setItemData(-1, 3); }, [&] { lst.selectPositions({0, 1}); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(errorOf(call), 381);
    EXPECT_EQ(lst.SelCount(), 0) << "a refused selection selects nothing";
}
