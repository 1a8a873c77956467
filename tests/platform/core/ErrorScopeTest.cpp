/*
 * Lets steps throw inside an ErrorScope and checks the box that results and what happens after its
 * answer. An exception does not leave the scope: it becomes a box, and the answer decides whether
 * the following steps run. The boxes are scripted, so each answer has to be queued before the step
 * that fails. The later tests cover the text of the box, built from prefix, number and description
 * or by a formatter.
 */
#include "testing/ScriptedBoxes.h"
#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <functional>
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
    // True means that no step was cancelled, not that all succeeded; the failure of the second
    // step shows only in failed().
    EXPECT_TRUE(finished);
    EXPECT_EQ(done, QStringList({"1", "3"}));
    EXPECT_TRUE(scope.failed());
    EXPECT_FALSE(scope.cancelled());
    EXPECT_EQ(test::boxes().last().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(test::boxes().last().icon, MsgIcon::Exclamation);

    test::boxes().answer(MsgResult::Cancel, "VB-Fehler: 6\nÜberlauf", "Datenfehler");
    done.clear();
    // Without a third argument the prefix is "VB-Fehler: ", and an error thrown with a number
    // alone brings its own description.
    ErrorScope second(test::boxes(), "Datenfehler");
    EXPECT_FALSE(second.run({
        [&] { throw VbError(vberr::Overflow); },
        [&] { done << "never"; },
    }));
    EXPECT_TRUE(done.isEmpty());
    EXPECT_TRUE(second.cancelled());
    // Cancel is final for the scope: a later step returns false and its body does not run.
    EXPECT_FALSE(second.step([&] { done << "after cancel"; }));
    EXPECT_TRUE(done.isEmpty());
    ASSERT_NE(second.lastError(), nullptr);
    // The refused step leaves the recorded error as it was.
    EXPECT_EQ(second.lastError()->number(), vberr::Overflow);
}

TEST(ErrorScope, OtherExceptionsAndOwnTexts)
{
    // A foreign exception counts as a provider failure with its message.
    test::boxes().answer(MsgResult::Ok, "-2147467259\ndisk I/O error");
    ErrorScope scope(test::boxes(), "VELM", "VB-Error: ", MsgButtons::OkCancel, MsgIcon::None);
    // The step counts as gone on with, since the box was answered with OK.
    EXPECT_TRUE(scope.step([] { throw std::runtime_error("disk I/O error"); }));
    EXPECT_EQ(test::boxes().last().icon, MsgIcon::None);

    // A box with OK alone goes on; the formatter shapes the text.
    test::boxes().answer(MsgResult::Ok);
    ErrorScope own(test::boxes(), "Info", "VB-Error: ", MsgButtons::Ok);
    own.withText([](const VbError& e) { return QStringLiteral("FehlerNr. %1\n%2").arg(e.number()).arg(e.description()); });
    // The description is looked up from the number 9, so the formatter has a text to insert.
    EXPECT_TRUE(own.step([] { throw VbError(9); }));
    EXPECT_EQ(test::boxes().last().text, "FehlerNr. 9\nIndex außerhalb des gültigen Bereichs");
    // step() returned true, yet the failure is still counted.
    EXPECT_EQ(own.failures(), 1);
}

TEST(ErrorScope, TitleAndPrefixReachTheBoxAsGiven)
{
    // Literals (kept until a step fails) and texts the caller built give the same box; a prefix
    // may end without a blank, and a formatter replaces prefix and number either way.
    auto numbered = [tag = QStringLiteral("FehlerNr. ")](const VbError& e) { return tag + QString::number(e.number()); };
    struct Case {
        const char* what;
        // The scope is built inside a function and returned, so a title made there from temporary
        // strings is gone by the time a step fails unless the scope holds it itself.
        std::function<ErrorScope(Prompter&)> make;
        ErrorScope::Formatter text;
        const char* boxText;
        const char* boxTitle;
    };
    // The prefix is used exactly as written: "VB-Fehler:" and 6 give "VB-Fehler:6", with no blank
    // put between them.
    const Case cases[] = {
        {"literals, prefix without a blank", [](Prompter& p) { return ErrorScope(p, "Skalen", "VB-Fehler:"); }, {},
         "VB-Fehler:6\nÜberlauf", "Skalen"},
        {"literal title beyond ASCII, default prefix", [](Prompter& p) { return ErrorScope(p, "Zeile einfügen"); }, {},
         "VB-Fehler: 6\nÜberlauf", "Zeile einfügen"},
        {"title built by the caller",
         [](Prompter& p) { return ErrorScope(p, QStringLiteral("Datenzugriff - Datenbank ") + QString::number(2), "VB-Error: "); },
         {}, "VB-Error: 6\nÜberlauf", "Datenzugriff - Datenbank 2"},
        {"literals with a formatter", [](Prompter& p) { return ErrorScope(p, "LINIE"); }, numbered, "FehlerNr. 6",
         "LINIE"},
        {"texts with a formatter", [](Prompter& p) { return ErrorScope(p, QStringLiteral("Datenfehler"), QStringLiteral("VB-Error: ")); },
         numbered, "FehlerNr. 6", "Datenfehler"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::boxes().answer(MsgResult::Ok);
        ErrorScope scope = c.make(test::boxes());
        // An empty formatter means the case expects the usual prefix, number and description.
        if (c.text)
            scope.withText(c.text);
        EXPECT_TRUE(scope.step([] { throw VbError(vberr::Overflow); }));
        EXPECT_EQ(test::boxes().last().text, QString::fromUtf8(c.boxText));
        EXPECT_EQ(test::boxes().last().title, QString::fromUtf8(c.boxTitle));
    }
}
