#include "testing/ScriptedBoxes.h"
#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace velm;

TEST(ErrorScope, OkGoesOnWithTheNextStepCancelLeaves)
{
    test::boxes().answer(MsgResult::Ok, "VB-Error: 13\nType mismatch", "VELM");
    QStringList done;
    ErrorScope scope(test::boxes(), "VELM", "VB-Error: ");
    const bool finished = scope.run({
        [&] { done << "1"; },
        [&] { throw VbError(13, "Type mismatch"); },
        [&] { done << "3"; },
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(done, QStringList({"1", "3"}));
    EXPECT_TRUE(scope.failed());
    EXPECT_FALSE(scope.cancelled());
    EXPECT_EQ(test::boxes().last().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(test::boxes().last().icon, MsgIcon::Exclamation);

    test::boxes().answer(MsgResult::Cancel, "VB-Fehler: 6\nÜberlauf", "Datenfehler");
    done.clear();
    ErrorScope second(test::boxes(), "Datenfehler");
    EXPECT_FALSE(second.run({
        [&] { throw VbError(vberr::Overflow); },
        [&] { done << "never"; },
    }));
    EXPECT_TRUE(done.isEmpty());
    EXPECT_TRUE(second.cancelled());
    EXPECT_FALSE(second.step([&] { done << "after cancel"; }));
    EXPECT_TRUE(done.isEmpty());
    ASSERT_NE(second.lastError(), nullptr);
    EXPECT_EQ(second.lastError()->number(), vberr::Overflow);
}

TEST(ErrorScope, OtherExceptionsAndOwnTexts)
{
    // A foreign exception counts as a provider failure with its message.
    test::boxes().answer(MsgResult::Ok, "-2147467259\ndisk I/O error");
    ErrorScope scope(test::boxes(), "VELM", "VB-Error: ", MsgButtons::OkCancel, MsgIcon::None);
    EXPECT_TRUE(scope.step([] { throw std::runtime_error("disk I/O error"); }));
    EXPECT_EQ(test::boxes().last().icon, MsgIcon::None);

    // A box with OK alone goes on; the formatter shapes the text.
    test::boxes().answer(MsgResult::Ok);
    ErrorScope own(test::boxes(), "Info", "VB-Error: ", MsgButtons::Ok);
    own.withText([](const VbError& e) { return QStringLiteral("FehlerNr. %1\n%2").arg(e.number()).arg(e.description()); });
    EXPECT_TRUE(own.step([] { throw VbError(9); }));
    EXPECT_EQ(test::boxes().last().text, "FehlerNr. 9\nIndex außerhalb des gültigen Bereichs");
    EXPECT_EQ(own.failures(), 1);
}
