// Closing the main window: File/Close, Quit and the close box with and without unsaved
// changes and each answer; the launcher; ADMIN.PROG; the working copy removed or kept; the
// end of the desktop session and the end from outside.
#include "shell/MainFixture.h"

#include "platform/core/ProcessStarter.h"
#include "platform/core/SignalBridge.h"
#include "shell/frmINFO.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <csignal>

using namespace velm;
using namespace velm::test;

namespace {

// The ways a user can close the window; close() turns each into the menu choice or close-box
// action.
enum class Via { FileClose, Quit, CloseBox };

// Carries the steps the tests share. The order is startWith, then change if there is something to
// save, then close or closeFromOutside, then expectClosed or expectOpen. Boxes that will come up
// need their answers queued before the closing step.
class Closing : public MainTest {
protected:
    // Lays out a new installation and loads a window on it at each call, so a test can loop over
    // cases. With launcher set, a file TERRAV is placed in the installation's root before the
    // window loads; without it, closing has nothing to hand back to.
    frmMAIN& startWith(bool launcher, const char* language = "de")
    {
        SessionOptions o;
        o.language = language;
        o.decimalSeparator = QLatin1Char(',');
        install(o);
        if (launcher) {
            // f is local to this block, so the script is closed and flushed before the window
            // loads.
            QFile f(fx->root + "/TERRAV");
            f.open(QIODevice::WriteOnly);
            f.write("#!/bin/sh\n");
        }
        // EXPECT is used because a fatal ASSERT needs a function that returns void.
        EXPECT_TRUE(window().MDIForm_Load());
        return *w;
    }

    // Needs a loaded window. The row goes through the open connection and is what saved() later
    // looks for; markChanged makes closing ask about it.
    void change()
    {
        w->session().cnnX->execute("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (7,'NEU',1)");
        w->markChanged();
    }

    void close(Via via)
    {
        switch (via) {
        case Via::FileClose: choose(*w, w->mnuDATEI, w->mnuSCHLIESSEN); break;
        case Via::Quit: choose(*w, w->mnuDATEI, w->mnuBEENDEN); break;
        case Via::CloseBox: closeBox(*w); break;
        }
    }

    // Counts a request only if it is not marked as a document and names exactly the launcher's
    // path. The request list is static, so looping tests clear it after startWith and see just
    // what closing adds.
    bool launcherStarted() const
    {
        for (const auto& r : ProcessStarter::requests())
            if (!r.document && r.program == fx->root + "/TERRAV")
                return true;
        return false;
    }

    // Closed means more than hidden: both connections are released, the start window and the
    // progress pointer are gone, and prog() has gone from VELM to TERRAV. The working copy is left
    // to the caller, because whether it remains depends on the case.
    void expectClosed()
    {
        EXPECT_TRUE(w->ended());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(prog(), "TERRAV");
        EXPECT_FALSE(w->session().cnnX);
        EXPECT_FALSE(w->session().cnnX_V);
        EXPECT_EQ(w->startWindow(), nullptr);
        EXPECT_EQ(w->session().pgbBERECHNEN, nullptr);
    }

    void expectOpen()
    {
        EXPECT_FALSE(w->ended());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(prog(), "VELM");
        // Guards the next line against a null connection. A fatal failure here leaves this helper
        // only; the calling test goes on.
        ASSERT_TRUE(w->session().cnnX);
        EXPECT_TRUE(w->session().cnnX->isOpen());
        EXPECT_TRUE(FileOps::fileExists(fx->workingCopy));
        EXPECT_NE(w->startWindow(), nullptr);
    }

    // Reads the project database and not the working copy, so the row from change() counts only
    // after a save has carried it over.
    bool saved() { return kens(fx->projectDatabase).contains("NEU"); }
};

}  // namespace

TEST_F(Closing, QuestionLauncherAndShutDown)
{
    struct Case {
        const char* name;
        Via via;
        bool changes;
        MsgResult answer;  // Ok: no question expected
        bool launcherFile;
        bool closes;
        bool launcher;
    };
    // Ok cannot be an answer to a Yes/No/Cancel question, so it is free to mean that none is
    // expected.
    const MsgResult none = MsgResult::Ok;
    // The launcher starts if the window really closes, its file exists and the way was File/Close
    // or the close box. Quit never starts it: "Quit, Yes" saves and closes with the file present
    // and still expects false. Cancel stops every way before anything is shut down.
    const std::vector<Case> cases = {
        {"Quit, no changes", Via::Quit, false, none, true, true, false},
        {"Quit, Yes", Via::Quit, true, MsgResult::Yes, true, true, false},
        {"Quit, No", Via::Quit, true, MsgResult::No, true, true, false},
        {"Quit, Cancel", Via::Quit, true, MsgResult::Cancel, true, false, false},
        {"File/Close, no changes", Via::FileClose, false, none, true, true, true},
        {"File/Close, no changes, no launcher file", Via::FileClose, false, none, false, true, false},
        {"File/Close, Yes", Via::FileClose, true, MsgResult::Yes, true, true, true},
        {"File/Close, No", Via::FileClose, true, MsgResult::No, false, true, false},
        {"File/Close, Cancel", Via::FileClose, true, MsgResult::Cancel, true, false, false},
        {"close box, no changes", Via::CloseBox, false, none, true, true, true},
        {"close box, Yes", Via::CloseBox, true, MsgResult::Yes, true, true, true},
        {"close box, No", Via::CloseBox, true, MsgResult::No, true, true, true},
        {"close box, Cancel", Via::CloseBox, true, MsgResult::Cancel, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(c.launcherFile);
        ProcessStarter::clearRequests();
        if (c.changes)
            change();
        // The question comes up inside close(), so its answer has to be queued first. It carries
        // the Quit item's title for File/Close and the close box too.
        if (c.answer != none)
            boxes().answer(c.answer, "", "&Beenden");
        close(c.via);
        if (c.answer != none) {
            ASSERT_EQ(boxes().boxes().size(), 1u);
            const PromptRecord& q = boxes().last();
            EXPECT_EQ(q.text, "Sollen die Änderungen in Projekt TEST01 gespeichert werden?");
            EXPECT_EQ(q.buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(q.icon, MsgIcon::Question);
        } else {
            EXPECT_TRUE(boxes().boxes().empty());
        }
        EXPECT_EQ(launcherStarted(), c.launcher);
        // Yes is the one answer that writes to the project; No closes and drops the row together
        // with the working copy.
        EXPECT_EQ(saved(), c.answer == MsgResult::Yes);
        if (c.closes) {
            expectClosed();
            EXPECT_FALSE(FileOps::fileExists(fx->workingCopy));
            EXPECT_FALSE(FileOps::fileExists(WorkingCopy(fx->workingCopy).markerPath()));
        } else {
            expectOpen();
            // Cancel must keep the window marked as changed, which unsavedChanges reports as -1.
            EXPECT_EQ(w->unsavedChanges(), -1);
        }
    }
}

TEST_F(Closing, EnglishQuestionIsTitledByTheQuitItem)
{
    startWith(false, "en");
    change();
    boxes().answer(MsgResult::No, "Do you want to save changes to project TEST01?", "&Quit");
    close(Via::FileClose);
    expectClosed();
}

TEST_F(Closing, AccessKeysAndTheCallbackOfOtherWindowsQuit)
{
    // The launcher file is present in both halves, so a missing start request shows that these
    // ways count as Quit and not as File/Close.
    startWith(true);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_D, Qt::AltModifier);
    // The second key goes to the menu itself, which must have opened first; B then picks Beenden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->mnuDATEI->isVisible(); }, 2000));
    QTest::keyClick(w->mnuDATEI, Qt::Key_B);
    expectClosed();
    EXPECT_FALSE(launcherStarted());

    startWith(true);
    ProcessStarter::clearRequests();
    w->session().mnuBEENDEN_Click();
    expectClosed();
    EXPECT_FALSE(launcherStarted());
}

TEST_F(Closing, FailedSaveInTheQuestionKeepsTheWindowOpen)
{
    startWith(true);
    change();
    // Makes the next copy fail with error 70, on which the save depends. Two boxes follow in this
    // order: the question, answered Yes, and the error report under the title of the save item.
    FileOps::failNext(FileOp::Copy, 1, 70);
    boxes().answer(MsgResult::Yes, "gespeichert werden?", "&Beenden").answer(MsgResult::Ok, "VB-Error: 70", "&Speichern");
    close(Via::FileClose);
    // A Yes that could not be carried out works like Cancel: the window, the changes and the
    // working copy all stay.
    expectOpen();
    EXPECT_FALSE(launcherStarted());
    EXPECT_EQ(w->unsavedChanges(), -1);
    EXPECT_FALSE(saved());

    // The user may still decide to drop the changes.
    boxes().answer(MsgResult::No, "gespeichert werden?", "&Beenden");
    close(Via::Quit);
    expectClosed();
}

TEST_F(Closing, EndOfTheDesktopSessionAndEndFromOutside)
{
    struct Case {
        const char* name;
        // The code handed to closeFromOutside: 2 is the value SignalBridge::reasonFor gives for
        // SIGHUP, 3 the one for SIGTERM and SIGINT.
        int reason;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"desktop session, changes", 2, true},
        {"from outside, changes", 3, true},
        {"desktop session, no changes", 2, false},
        {"from outside, no changes", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(true);
        ProcessStarter::clearRequests();
        if (c.changes)
            change();
        w->closeFromOutside(c.reason);  // no question
        EXPECT_TRUE(boxes().boxes().empty());
        EXPECT_FALSE(launcherStarted());
        expectClosed();
        EXPECT_FALSE(saved());
        // Unsaved changes stay in the working copy, which the next start offers back.
        EXPECT_EQ(FileOps::fileExists(fx->workingCopy), c.changes);
        if (c.changes) {
            // Simulates the next start on the same installation, so the window is made by hand:
            // startWith would lay out a new one. It gets the shared boxes so that the queued Yes
            // reaches it. The row NEU is then found in the reopened working copy, although the
            // project never received it.
            w = std::make_unique<frmMAIN>();
            w->session().programFolder = fx->programFolder;
            w->session().setPrompter(sharedBoxes());
            boxes().answer(MsgResult::Yes, "unterbrochen", "VELM");
            ASSERT_TRUE(w->MDIForm_Load());
            EXPECT_EQ(w->session().cnnX->scalar("SELECT [KEN] FROM [E1]").toString(), "NEU");
        }
    }
}

TEST_F(Closing, CancelledFileCloseStillHandsBackToTheLauncherLater)
{
    startWith(true);
    change();
    boxes().answer(MsgResult::Cancel, "", "&Beenden");
    close(Via::FileClose);
    EXPECT_FALSE(launcherStarted());
    // After the cancelled File/Close this call starts the launcher, which the same call does not
    // do in a window where File/Close was never chosen. The choice outlives its Cancel.
    w->closeFromOutside(2);
    EXPECT_TRUE(launcherStarted());
    expectClosed();
}

TEST_F(Closing, SignalsEndTheSessionFromTheEventLoop)
{
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case c : {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}, Case{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(c.name);
        startWith(true);
        ProcessStarter::clearRequests();
        change();
        // Must exist before the signal is raised; without a handler the default action of these
        // signals would end the test process.
        SignalBridge bridge([this](int reason) { w->closeFromOutside(reason); });
        ASSERT_EQ(::raise(c.signal), 0);
        // The callback is served by the event loop, which this wait keeps running for up to 2000
        // ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->ended(); }, 2000));
        EXPECT_TRUE(boxes().boxes().empty());
        EXPECT_FALSE(launcherStarted());
        EXPECT_TRUE(FileOps::fileExists(fx->workingCopy));  // reasons 2 and 3 keep unsaved work
    }
    EXPECT_EQ(SignalBridge::reasonFor(SIGTERM), 3);
    EXPECT_EQ(SignalBridge::reasonFor(SIGINT), 3);
    EXPECT_EQ(SignalBridge::reasonFor(SIGHUP), 2);
}

TEST_F(Closing, FailuresOfTheShutDown)
{
    // The user's ADMIN row removed during the session: OK goes on with the remaining steps,
    // Cancel skips them (the window still goes).
    for (const MsgResult answer : {MsgResult::Ok, MsgResult::Cancel}) {
        SCOPED_TRACE(answer == MsgResult::Ok ? "OK" : "Cancel");
        startWith(false);
        // With no row left, the shut-down runs into an error and shows the box answered below.
        run(adminDatabase(), "DELETE FROM [ADMIN]");
        boxes().answer(answer, "VB-Error: ", "VELM");
        close(Via::Quit);
        EXPECT_FALSE(w->isVisible());
        // Hidden and ended are separate states: after Cancel the window is gone from view, but
        // ended() stays false and the working copy is not deleted, as that is among the skipped
        // steps.
        EXPECT_EQ(w->ended(), answer == MsgResult::Ok);
        EXPECT_EQ(FileOps::fileExists(fx->workingCopy), answer == MsgResult::Cancel);
    }

    // A working copy that cannot be deleted is reported and stays for the next start.
    startWith(false);
    // Tied to one path and one operation, so the other steps of the shut-down still succeed and
    // prog() reads TERRAV.
    FileOps::failForPath(fx->workingCopy, FileOp::Delete, 70);
    boxes().answer(MsgResult::Ok, "VB-Error: 70", "VELM");
    close(Via::Quit);
    EXPECT_TRUE(w->ended());
    EXPECT_EQ(prog(), "TERRAV");
    EXPECT_TRUE(FileOps::fileExists(fx->workingCopy));
}

TEST_F(Closing, EndFromOutsideWaitsForTheRunningCommand)
{
    // The end arrives while a box of the command is up (served in the box's event loop).
    struct Case {
        const char* name;
        bool changes;
        const char* boxTitle;
        MsgResult answer;
        std::function<void()> command;
        bool workingCopyStays;  // reason 3 keeps unsaved work
    };
    const std::vector<Case> cases = {
        {"gain box of the compaction", false, "&Komprimieren", MsgResult::Ok,
         [this] { choose(*w, w->mnuEXTRAS, w->mnuKOMPRIMIEREN); }, false},
        {"closing question answered Cancel", true, "&Beenden", MsgResult::Cancel, [this] { close(Via::Quit); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(true);
        ProcessStarter::clearRequests();
        if (c.changes)
            change();
        boxes().answer(c.answer, "", c.boxTitle);
        // Runs while the box is up, that is, in the middle of the command. The end must be
        // remembered there and not carried out, or the command would go on with closed
        // connections.
        boxes().setAnswerHook([this](const PromptRecord&) { w->closeFromOutside(3); });
        c.command();
        boxes().setAnswerHook({});
        ASSERT_EQ(boxes().boxes().size(), 1u);
        expectOpen();  // the command ran to its end first

        // The remembered end comes from the event loop. The user's Cancel declined only the Quit,
        // so it does not hold this end back.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->ended(); }, 2000));
        expectClosed();
        EXPECT_EQ(boxes().boxes().size(), 1u);  // no box after the end
        EXPECT_FALSE(launcherStarted());
        EXPECT_EQ(FileOps::fileExists(fx->workingCopy), c.workingCopyStays);
    }
}

TEST_F(Closing, EndFromOutsideWaitsForTheInfoWindow)
{
    startWith(false);
    // Starts as true so that the test fails if the poll never finds the info window.
    bool endedWhileOpen = true;
    QTimer poll;
    poll.setInterval(10);
    // choose() does not return while the modal window is open, so the steps inside it are driven
    // by a timer that its event loop serves.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* info = qobject_cast<frmINFO*>(QApplication::activeModalWidget());
        if (!info)
            return;
        poll.stop();
        w->closeFromOutside(3);
        QTest::qWait(100);  // the end is tried again meanwhile
        endedWhileOpen = w->ended();
        // Closing the info window lets choose() return, after which the waiting end can go
        // through.
        QTest::mouseClick(info->cmdSCHLIESSEN, Qt::LeftButton);
    });
    poll.start();
    choose(*w, w->mnuFRAGEZEICHEN, w->mnuINFO);
    EXPECT_FALSE(endedWhileOpen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->ended(); }, 2000));
    expectClosed();
}
