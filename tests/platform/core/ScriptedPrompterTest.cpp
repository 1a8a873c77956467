#include "testing/ScriptedBoxes.h"
#include "testing/ScriptedPrompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace velm;

TEST(ScriptedPrompter, AnswersInOrderAndRecordsEveryBox)
{
    ScriptedPrompter p;
    p.answer(MsgResult::Yes, "gespeichert", "Beenden").type("bild1").answer(MsgResult::Ok);
    EXPECT_EQ(p.message("Sollen die Änderungen gespeichert werden?", MsgButtons::YesNoCancel, MsgIcon::Question, "&Beenden"),
              MsgResult::Yes);
    EXPECT_EQ(p.input("Dateiname:", "VELM", "x"), "bild1");
    EXPECT_EQ(p.message("Fertig", MsgButtons::Ok, MsgIcon::Information, "VELM"), MsgResult::Ok);
    ASSERT_EQ(p.boxes().size(), 3u);
    EXPECT_EQ(p.boxes()[0].icon, MsgIcon::Question);
    EXPECT_EQ(p.boxes()[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(p.boxes()[1].kind, PromptRecord::Kind::Input);
    EXPECT_EQ(p.boxes()[1].defaultText, "x");
    EXPECT_EQ(p.last().text, "Fertig");
    EXPECT_TRUE(p.finish());
    EXPECT_TRUE(p.failures().isEmpty());
}

TEST(ScriptedPrompter, BoxesOffScriptFailAndTakeTheWayOut)
{
    QStringList reported;
    ScriptedPrompter p;
    p.setFailureHook([&](const QString& f) { reported << f; });

    // No answer queued: Cancel where there is one, then No, Abort, OK; the empty text.
    EXPECT_EQ(p.message("a", MsgButtons::OkCancel, MsgIcon::None, "T"), MsgResult::Cancel);
    EXPECT_EQ(p.message("a", MsgButtons::YesNo, MsgIcon::None, "T"), MsgResult::No);
    EXPECT_EQ(p.message("a", MsgButtons::AbortRetryIgnore, MsgIcon::None, "T"), MsgResult::Abort);
    EXPECT_EQ(p.message("a", MsgButtons::Ok, MsgIcon::None, "T"), MsgResult::Ok);
    EXPECT_EQ(p.input("a", "T", "default"), "");
    EXPECT_EQ(reported.size(), 5);
    EXPECT_FALSE(p.boxes()[0].scripted);

    // An answer that does not fit stays queued for the box it was meant for.
    reported.clear();
    p.answer(MsgResult::Yes, "Projekt");
    EXPECT_EQ(p.message("Datensatz X ist bereits vorhanden!", MsgButtons::OkCancel, MsgIcon::Exclamation, "VELM"),
              MsgResult::Cancel);  // other text (and no Yes button)
    EXPECT_EQ(p.input("Name", "T", ""), "");  // wrong kind
    EXPECT_EQ(p.message("Projekt speichern?", MsgButtons::YesNo, MsgIcon::Question, "VELM"), MsgResult::Yes);
    EXPECT_EQ(reported.size(), 2);
    EXPECT_TRUE(reported[0].contains("Datensatz X ist bereits vorhanden!")) << reported[0].toStdString();

    p.answer(MsgResult::Retry);  // not a button of an OK box
    EXPECT_EQ(p.message("b", MsgButtons::Ok, MsgIcon::None, "T"), MsgResult::Ok);
    EXPECT_EQ(reported.size(), 3);

    // The left-over Retry fails at the end.
    EXPECT_FALSE(p.finish());
    EXPECT_EQ(reported.size(), 4);
    EXPECT_TRUE(reported.back().contains("never shown"));
    EXPECT_EQ(p.pendingAnswers(), 0);
}

TEST(ScriptedPrompter, TheTestSupportFailsTheTestOnBoxesOffScript)
{
    EXPECT_NONFATAL_FAILURE(test::boxes().message("Unerwartet", MsgButtons::OkCancel, MsgIcon::None, "VELM"),
                            "Unexpected message box \"Unerwartet\"");
    test::boxes().answer(MsgResult::Ok);
    EXPECT_NONFATAL_FAILURE(test::boxes().finish(), "Box never shown: answer OK");
    test::boxes().reset();
    // A queued answer is used normally, through the shared pointer a session would hold.
    test::boxes().answer(MsgResult::Ok, "Hallo");
    EXPECT_EQ(test::sharedBoxes()->message("Hallo", MsgButtons::OkCancel, MsgIcon::None, "VELM"), MsgResult::Ok);
}
