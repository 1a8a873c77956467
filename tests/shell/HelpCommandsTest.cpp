// The "?" menu as a person uses it: its items offered by the files beside the program, the
// help window at the topic of the focused control, the help from other windows and from the
// size question's Help button, the two documents handed to the desktop.
#include "shell/CommandsFixture.h"

#include "entry/frmVVORGABEN.h"
#include "platform/core/HelpViewer.h"
#include "platform/core/ProcessStarter.h"
#include "shell/mdiAUTOSTART.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QAbstractTextDocumentLayout>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>

using namespace velm;
using namespace velm::test;

namespace {

const QString kBuiltHelp = QStringLiteral(VELM_BUILD_DIR "/VELM.html");
const char* const kDocuments[] = {"VELM.html", "VELM.odt", "VELM_H.odt"};

class HelpCommands : public CommandsTest {
protected:
    void TearDown() override
    {
        closeHelp();
        CommandsTest::TearDown();
    }
    // The help file and the two documents the build makes, put beside the program.
    void installDocuments(const QStringList& names = {"VELM.html", "VELM.odt", "VELM_H.odt"})
    {
        for (const QString& name : names)
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELM_BUILD_DIR "/") + name, fx->programFolder + "/" + name)) << name.toStdString();
    }
    // Opens the menu with the mouse and closes it again.
    void dropDown(QMenu* menu)
    {
        QMenuBar* bar = w->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
        menu->hide();
    }
    std::vector<bool> offered() const { return {w->mnuHILFE->isEnabled(), w->mnuREADME->isEnabled(), w->mnuHINWEISE->isEnabled()}; }
    // The first line the help window shows.
    static QString topLine()
    {
        QTextBrowser* b = HelpViewer::window();
        return b && b->isVisible() ? b->cursorForPosition(QPoint(4, 4)).block().text() : QString();
    }
    // The help window shows a line with this text (a section near the end cannot come to the top).
    static bool showsLine(const QString& text)
    {
        QTextBrowser* b = HelpViewer::window();
        if (!b || !b->isVisible())
            return false;
        for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
            const double y =
                b->document()->documentLayout()->blockBoundingRect(block).top() - b->verticalScrollBar()->value();
            if (block.text() == text && y >= 0 && y < b->viewport()->height())
                return true;
        }
        return false;
    }
    static void closeHelp()
    {
        if (QTextBrowser* b = HelpViewer::window())
            b->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(HelpCommands, TheFilesBesideTheProgramDecideWhatTheMenuOffers)
{
    struct Case {
        const char* name;
        QStringList files;
        std::vector<bool> offered;  // Help, ReadMe, Notes
    };
    const Case cases[] = {
        {"none", {}, {false, false, false}},
        {"the help file only", {"VELM.html"}, {true, false, false}},
        {"all three", {"VELM.html", "VELM.odt", "VELM_H.odt"}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        started();
        installDocuments(c.files);
        dropDown(w->mnuFRAGEZEICHEN);
        EXPECT_EQ(offered(), c.offered);
        EXPECT_TRUE(w->mnuINFO->isEnabled());
    }
    // A document put there while the program runs is offered at the next drop-down.
    QFile::copy(QStringLiteral(VELM_BUILD_DIR "/VELM_H.odt"), fx->programFolder + "/VELM_H.odt");
    QFile::remove(fx->programFolder + "/VELM.html");
    dropDown(w->mnuFRAGEZEICHEN);
    EXPECT_EQ(offered(), (std::vector<bool>{false, true, true}));
}

// The topic: the focused control's id (0 included), else the active child window's, else the
// main window's; an id without a section shows the contents.
TEST_F(HelpCommands, HelpOpensAtTheTopicOfTheFocusedControl)
{
    frmMAIN& main = started();
    installDocuments();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* top;
    };
    QWidget* start = main.startWindow();
    const Case cases[] = {
        {"the start window without a focused control and without an id", [] {}, "VELM – Hilfe"},
        {"the start window's own id", [&] { start->setProperty("HelpContextID", 16); }, "Datei/Löschen"},
        {"no active child window: the main window's id",
         [&] {
             main.setProperty("HelpContextID", 18);
             main.mdiArea()->setActiveSubWindow(nullptr);
         },
         "Datei/Speichern"},
        {"the entry window's focused control has no id, its window has one",
         [&] {
             choose(main, main.mnuDATEI, main.mnuNEU);
             main.entryWindow()->setProperty("HelpContextID", 11);
             main.entryWindow()->txtKEN->setFocus();
         },
         "VELM – Hilfe"},
        {"the focused control's id", [&] { main.entryWindow()->txtKEN->setProperty("HelpContextID", 12); },
         "Datei/Öffnen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        choose(main, main.mnuFRAGEZEICHEN, main.mnuHILFE);
        ASSERT_NE(HelpViewer::window(), nullptr);
        EXPECT_TRUE(HelpViewer::window()->isVisible());
        EXPECT_FALSE(HelpViewer::window()->isModal());
        EXPECT_EQ(topLine(), QString::fromUtf8(c.top));
        EXPECT_TRUE(boxes().boxes().empty());
        closeHelp();
    }
}

// F1 in the presets editor reaches the same help window, which can be read while the editor
// is up; without a help file the user is told so.
TEST_F(HelpCommands, FOneInThePresetsEditor)
{
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "help file present" : "help file missing");
        frmMAIN& main = started();
        if (present)
            installDocuments({"VELM.html"});
        else
            boxes().answer(MsgResult::Ok, "Die Hilfedatei " + fx->programFolder + "/VELM.html kann nicht geöffnet werden.",
                           "?/Hilfe");
        QWidget* helpOwner = nullptr;
        whenModalShows([&](QWidget* dialog) {
            auto* presets = qobject_cast<frmVVORGABEN*>(dialog);
            ASSERT_NE(presets, nullptr);
            QTest::keyClick(presets->msgFLX[0]->table(), Qt::Key_F1);
            if (QTextBrowser* help = HelpViewer::window(); help && help->isVisible())
                helpOwner = help->parentWidget();
            QTest::mouseClick(presets->cmdABBRECHEN, Qt::LeftButton);
        });
        choose(main, main.mnuEXTRAS, main.mnuVVORGABEN);
        EXPECT_EQ(boxes().pendingAnswers(), 0);
        if (present) {
            EXPECT_NE(helpOwner, nullptr) << "the help is lent to the editor while it is up";
            ASSERT_NE(HelpViewer::window(), nullptr);
            EXPECT_TRUE(HelpViewer::window()->isVisible());
            EXPECT_TRUE(HelpViewer::window()->isWindow());
            EXPECT_EQ(HelpViewer::window()->parentWidget(), nullptr);
            EXPECT_EQ(topLine(), QStringLiteral("VELM – Hilfe"));
        } else {
            EXPECT_EQ(helpOwner, nullptr);
        }
        closeHelp();
    }
}

// The size question on the screen: its Help button opens the help window at the compaction's
// topic while the question stays up.
TEST_F(HelpCommands, TheSizeQuestionsHelpButtonOpensTheHelpWindow)
{
    SessionOptions o;
    o.projectSql = {"CREATE TABLE GROSS (B BLOB)", "INSERT INTO GROSS VALUES (zeroblob(10500000))"};
    install(o);
    installDocuments({"VELM.html"});
    w = std::make_unique<frmMAIN>();  // with the window's own boxes
    w->session().programFolder = fx->programFolder;
    ASSERT_TRUE(w->MDIForm_Load());
    bool atTopic = false;
    bool questionUp = false;
    whenModalShows([&](QWidget* box) {
        auto* question = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(question, nullptr);
        for (QAbstractButton* b : question->buttons())
            if (b->text() == "Hilfe")
                QTest::mouseClick(b, Qt::LeftButton);
        atTopic = showsLine("Extras/Komprimieren") && topLine() != "VELM – Hilfe";
        questionUp = question->isVisible();
        for (QAbstractButton* b : question->buttons())
            if (b->text() == "Nein")
                QTest::mouseClick(b, Qt::LeftButton);
    });
    choose(*w, w->mnuDATEI, w->mnuSPEICHERN);
    EXPECT_TRUE(questionUp);
    EXPECT_TRUE(atTopic);
    EXPECT_EQ(w->unsavedChanges(), 0) << "No saves without compacting";
}

// ReadMe and Notes go to the desktop's program; a document that is gone or that the desktop
// does not take is reported in the command's box.
TEST_F(HelpCommands, ReadMeAndNotesAreHandedToTheDesktop)
{
    struct Case {
        const char* name;
        QAction* frmMAIN::*item;
        const char* file;
        const char* title;
    };
    const Case cases[] = {
        {"ReadMe", &frmMAIN::mnuREADME, "VELM.odt", "?/ReadMe"},
        {"Notes", &frmMAIN::mnuHINWEISE, "VELM_H.odt", "?/Hinweise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmMAIN& main = started();
        installDocuments();
        ProcessStarter::clearRequests();
        const QString path = fx->programFolder + "/" + c.file;
        choose(main, main.mnuFRAGEZEICHEN, main.*c.item);
        ASSERT_EQ(ProcessStarter::requests().size(), 1u);
        EXPECT_EQ(ProcessStarter::requests()[0].program, path);
        EXPECT_TRUE(ProcessStarter::requests()[0].document);

        ProcessStarter::clearRequests();
        ProcessStarter::setRecording(true, false);
        boxes().answer(MsgResult::Ok, "VB-Error: 75\nFehler beim Zugriff auf Pfad/Datei: " + path, c.title);
        choose(main, main.mnuFRAGEZEICHEN, main.*c.item);
        ProcessStarter::setRecording(true, true);

        // Gone between the drop-down and the click.
        QMenuBar* bar = main.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(main.mnuFRAGEZEICHEN->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.mnuFRAGEZEICHEN->isVisible(); }, 2000));
        QFile::remove(path);
        boxes().answer(MsgResult::Ok, "VB-Error: 53\nDatei nicht gefunden: " + path, c.title);
        QTest::mouseClick(main.mnuFRAGEZEICHEN, Qt::LeftButton, {}, main.mnuFRAGEZEICHEN->actionGeometry(main.*c.item).center());
        EXPECT_EQ(boxes().pendingAnswers(), 0);
        EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);
        EXPECT_EQ(ProcessStarter::requests().size(), 1u) << "only the refused request";
    }
}

}  // namespace
