// Boxes with a Help button: the scripted prompter records the help, the Qt boxes show the
// button and open the help without closing, and a prompter without Help buttons shows the
// plain box.
#include "testing/ScriptedBoxes.h"
#include "testing/WhenModal.h"
#include "testing/TestSupport.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/ProcessStarter.h"
#include "platform/core/QtPrompter.h"
#include "testing/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velm;

using velm::test::buttonWithText;

TEST(PrompterHelp, ScriptedBoxesRecordTheHelp)
{
    ScriptedPrompter p;
    p.answer(MsgResult::No).answer(MsgResult::Ok);
    // The box is asked through the interface, as code that knows only a Prompter would do it.
    Prompter& asked = p;
    EXPECT_EQ(asked.message("Soll?", MsgButtons::YesNo, MsgIcon::Question, "&Speichern", MsgHelp{"/p/VELM.HLP", 34}),
              MsgResult::No);
    ASSERT_TRUE(p.last().help.has_value());
    EXPECT_EQ(p.last().help->file, "/p/VELM.HLP");
    EXPECT_EQ(p.last().help->topic, 34);
    EXPECT_EQ(p.last().buttons, MsgButtons::YesNo);
    asked.message("Fertig", MsgButtons::Ok, MsgIcon::Information, "T");
    // The help belongs to one box: the second record must not keep that of the first.
    EXPECT_FALSE(p.last().help.has_value());
    // Both queued answers were used, so nothing is left over to fail here.
    EXPECT_TRUE(p.finish());
}

TEST(PrompterHelp, APrompterWithoutHelpButtonsShowsThePlainBox)
{
    struct Plain : Prompter {
        QString seen;
        MsgResult message(const QString& text, MsgButtons, MsgIcon, const QString& title) override
        {
            // Title and text are joined so that one comparison shows both arrived unchanged and in
            // their own places.
            seen = title + "|" + text;
            return MsgResult::Yes;
        }
        QString input(const QString&, const QString&, const QString&) override { return {}; }
    } plain;
    // The four-argument override in Plain hides the base's other message overloads, so the call
    // with a MsgHelp has to go through a Prompter reference.
    Prompter& p = plain;
    EXPECT_EQ(p.message("Frage", MsgButtons::YesNo, MsgIcon::Question, "Titel", MsgHelp{"h", 1}), MsgResult::Yes);
    EXPECT_EQ(plain.seen, "Titel|Frage");
}

TEST(PrompterHelp, QtBoxHelpButtonOpensTheHelpAndKeepsTheBox)
{
    struct Case {
        const char* language;
        QString help;
        QString yes;
    };
    // The language is set before the box is built, since the labels of its buttons come from it.
    for (const Case& c : {Case{"de", "Hilfe", "Ja"}, Case{"en", "Help", "Yes"}}) {
        SCOPED_TRACE(c.language);
        LocaleInfo::setCurrent(LocaleInfo(c.language, QLatin1Char(',')));
        QtPrompter p;
        std::vector<MsgHelp> opened;
        p.setHelpHandler([&](const MsgHelp& h) { opened.push_back(h); });
        bool openAfterHelp = false;
        // The callback has to be registered before message is called, because message returns only
        // once the box is closed.
        velm::test::whenModalShows([&](QWidget* box) {
            QAbstractButton* help = buttonWithText(box, c.help);
            ASSERT_NE(help, nullptr);
            QTest::mouseClick(help, Qt::LeftButton);
            // Visibility is read between the two clicks; after the click on Yes the box would be
            // gone in any case.
            openAfterHelp = box->isVisible();
            QTest::mouseClick(buttonWithText(box, c.yes), Qt::LeftButton);
        });
        EXPECT_EQ(p.message("Datenbank hat 10,2 MB erreicht!", MsgButtons::YesNo, MsgIcon::Question, "&Speichern",
                            MsgHelp{"/p/VELM.HLP", 34}),
                  MsgResult::Yes);
        EXPECT_TRUE(openAfterHelp);
        // Exactly one entry: the click on Yes must not open the help a second time.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].file, "/p/VELM.HLP");
        EXPECT_EQ(opened[0].topic, 34);
    }
}

TEST(PrompterHelp, DefaultHelpHandsAnExistingFileToTheDesktop)
{
    const QString file = test::tempDir() + "/VELM.HLP";
    // The order matters: the first call runs while the file does not exist yet and must leave no
    // request; the second runs after an empty file was created, so existence alone decides, not
    // content.
    QtPrompter::openHelpOnDesktop(MsgHelp{file, 34});  // missing: nothing happens
    EXPECT_TRUE(ProcessStarter::requests().empty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QtPrompter::openHelpOnDesktop(MsgHelp{file, 34});
    ASSERT_EQ(ProcessStarter::requests().size(), 1u);
    // The file is recorded as a document to open, with its path in the program field.
    EXPECT_TRUE(ProcessStarter::requests()[0].document);
    EXPECT_EQ(ProcessStarter::requests()[0].program, file);
}
