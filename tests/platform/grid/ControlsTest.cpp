/*
 * Each test sets up a control, drives it through its setters, a mouse click or key strokes, and
 * reads the outcome back through its getters or a signal spy. A call that must be refused runs
 * inside errorOf, whose result is compared with the expected error number. Controls made with new
 * get the local QWidget as parent, which deletes them when the test ends, so they must not be
 * deleted by hand.
 */
#include "testing/TestSupport.h"
// The form controls through the properties a form reads and writes.
#include "platform/grid/CheckBoxControl.h"
#include "platform/grid/ComboBoxControl.h"
#include "platform/grid/LabelControl.h"
#include "platform/grid/ListBoxControl.h"
#include "platform/grid/OptionButtonControl.h"
#include "platform/grid/TextBoxControl.h"

#include "platform/core/VbError.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace velm;

using velm::test::errorOf;

namespace {

TEST(Controls, CheckBoxValueAndCaption)
{
    QWidget w;
    auto* chk = new CheckBoxControl("&Aktiv", &w);
    w.show();
    EXPECT_EQ(chk->Value(), 0);
    chk->setValue(2);
    EXPECT_EQ(chk->Value(), 2);
    EXPECT_EQ(errorOf([&] { chk->setValue(5); }), 380);
    // The refused 5 leaves the 2 in place, and the clicks below start from that state.
    EXPECT_EQ(chk->Value(), 2);
    QTest::mouseClick(chk, Qt::LeftButton);  // a click ticks a greyed box, the next one clears it
    EXPECT_EQ(chk->Value(), 1);
    QTest::mouseClick(chk, Qt::LeftButton);
    EXPECT_EQ(chk->Value(), 0);
    EXPECT_EQ(chk->Caption(), "&Aktiv");
}

TEST(Controls, OptionButtonsClearEachOther)
{
    QWidget w;
    auto* a = new OptionButtonControl("A", &w);
    auto* b = new OptionButtonControl("B", &w);
    w.show();
    a->setValue(true);
    // Nothing but the common parent w links the two buttons here, yet selecting b has to clear a.
    b->setValue(true);
    EXPECT_FALSE(a->Value());
    EXPECT_TRUE(b->Value());
    b->setValue(false);  // code can clear the selected one
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(a->Caption(), "A");
}

TEST(Controls, LabelIndexOnlyInAControlArray)
{
    LabelControl lbl("<b>x</b>");
    EXPECT_EQ(lbl.Caption(), "<b>x</b>");
    // Index has no default to read: it raises 343 until setIndex has given the label a number.
    EXPECT_EQ(errorOf([&] { lbl.Index(); }), 343);
    lbl.setIndex(3);
    EXPECT_EQ(lbl.Index(), 3);
}

TEST(Controls, TextBoxReportsKeysAndKeepsEnter)
{
    QWidget w;
    auto* txt = new TextBoxControl(&w);
    w.show();
    txt->setFocus();
    // A spy records only what is emitted after it is made, so both must exist before the first
    // key.
    QSignalSpy keys(txt, &TextBoxControl::keyPress);
    QSignalSpy returns(txt, &QLineEdit::returnPressed);
    QTest::keyClicks(txt, "2,5");
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(txt->Text(), "2,5");
    // Three characters and Return make four reports: the comma is at 1, the carriage return (13)
    // at 3.
    ASSERT_EQ(keys.count(), 4);
    EXPECT_EQ(keys.at(1).at(0).toInt(), ',');
    EXPECT_EQ(keys.at(3).at(0).toInt(), 13);
    EXPECT_EQ(returns.count(), 0);
}

TEST(Controls, ListBoxSelection)
{
    ListBoxControl lst;
    lst.AddItem("A");
    lst.AddItem("C");
    // Inserting at 1 pushes C down to 2, so the order is A, B, C.
    lst.AddItem("B", 1);
    EXPECT_EQ(lst.ListCount(), 3);
    EXPECT_EQ(lst.ListIndex(), -1);  // adding selects nothing
    EXPECT_EQ(lst.Text(), "");
    // Both -1 and an index past the end read as empty text; only -2 raises an error.
    EXPECT_EQ(lst.List(-1), "");
    EXPECT_EQ(lst.List(1), "B");
    EXPECT_EQ(lst.List(7), "");
    EXPECT_EQ(errorOf([&] { lst.List(-2); }), 381);
    lst.setListIndex(2);
    EXPECT_EQ(lst.Text(), "C");
    EXPECT_EQ(errorOf([&] { lst.setListIndex(3); }), 380);
    lst.setListIndex(-1);
    EXPECT_EQ(lst.ListIndex(), -1);
    lst.Clear();
    EXPECT_EQ(lst.ListCount(), 0);
}

TEST(Controls, ComboBoxStyles)
{
    QWidget w;
    auto* cbo = new ComboBoxControl(&w, 0);
    w.show();
    for (const char* s : {"A", "B", "C"})
        cbo->AddItem(s);
    EXPECT_EQ(cbo->ListIndex(), -1);
    EXPECT_EQ(cbo->Text(), "");
    cbo->setText("B");
    EXPECT_EQ(cbo->ListIndex(), 1);
    cbo->setText("X");  // a drop-down combo takes any text
    EXPECT_EQ(cbo->Text(), "X");
    EXPECT_EQ(cbo->ListIndex(), -1);
    cbo->setListIndex(2);
    EXPECT_EQ(cbo->Text(), "C");
    cbo->setFocus();
    QSignalSpy keys(cbo, &ComboBoxControl::keyPress);
    // The keys go to the inner line edit but are reported by the combo; D lands behind the
    // selected C, giving CD.
    QTest::keyClicks(cbo->lineEdit(), "D");
    QTest::keyClick(cbo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(cbo->Text(), "CD");
    EXPECT_EQ(cbo->ListCount(), 3);  // typed text never becomes an entry
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys.at(1).at(0).toInt(), 13);

    auto* list = new ComboBoxControl(&w, 2);
    EXPECT_EQ(list->Style(), 2);
    list->AddItem("A");
    list->AddItem("B");
    EXPECT_EQ(list->ListIndex(), -1);
    list->setText("B");
    EXPECT_EQ(list->ListIndex(), 1);
    // The match is case-sensitive, and the refused text leaves B selected.
    EXPECT_EQ(errorOf([&] { list->setText("b"); }), 383);
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(errorOf([&] { list->setListIndex(2); }), 380);
    EXPECT_EQ(errorOf([&] { list->setComboStyle(3); }), 380);
    list->Clear();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->ListIndex(), -1);
}

}  // namespace
