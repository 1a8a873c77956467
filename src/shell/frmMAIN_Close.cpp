// Closing the main window: the question about unsaved changes, the hand-back to the launcher,
// the shut-down of the session.
#include "shell/frmMAIN.h"

#include "shell/frmMAIN_p.h"
#include "platform/core/BusyWork.h"
#include "platform/core/FileOps.h"
#include "platform/core/ProcessStarter.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/Session.h"
#include "shell/SessionLocks.h"
#include "platform/core/LocaleInfo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>

namespace velm {

using mainwindow::required;

namespace {

// How soon an end from outside that had to wait is tried again.
constexpr int kCloseRetryMs = 50;

void closeAndDrop(std::shared_ptr<Connection>& c)
{
    if (c)
        c->close();
    c.reset();
}

}  // namespace

void frmMAIN::closeFor(int reason)
{
    closeReason_ = reason;
    close();
    closeReason_ = 0;
}

void frmMAIN::mnuSCHLIESSEN_Click()
{
    BORAHMEN = -1;
    closeFor(1);
}

void frmMAIN::mnuBEENDEN_Click()
{
    BORAHMEN = 0;
    closeFor(1);
}

void frmMAIN::closeFromOutside(int reason)
{
    if (shutDown_)
        return;
    // Served inside a box's event loop, the shut-down would run in the middle of its command: it waits.
    if (workRunning() || QApplication::activeModalWidget()) {
        if (pendingCloseReason_ < 0) {
            pendingCloseReason_ = reason;
            QTimer::singleShot(kCloseRetryMs, this, [this] {
                const int pending = pendingCloseReason_;
                pendingCloseReason_ = -1;
                closeFromOutside(pending);
            });
        } else if (reason >= 2 && pendingCloseReason_ < 2) {
            // An end from outside is not lost behind a close by the user that waits too: it asks nothing.
            pendingCloseReason_ = reason;
        }
        return;
    }
    closeFor(reason);
}

bool frmMAIN::workRunning() const { return BusyWork::running(); }

void frmMAIN::closeEvent(QCloseEvent* e)
{
    if (shutDown_) {
        e->accept();
        return;
    }
    const int reason = closeReason_;
    // A close box or Quit that arrives while work lets events run waits until it has finished.
    if (workRunning()) {
        e->ignore();
        closeFromOutside(reason);
        return;
    }
    if (!MDIForm_QueryUnload(reason)) {
        e->ignore();
        return;
    }
    e->accept();
    MDIForm_Unload(reason);
}

bool frmMAIN::MDIForm_QueryUnload(int reason)
{
    const BusyWork busy;
    Session& s = *session_;
    ErrorScope scope = errorScope(Session::programTitle());
    bool mayClose = true;
    scope.step([&] {
        if ((reason == 0 || reason == 1) && BOAENDERUNG == -1) {
            const QString text = s.SPRACHE == kLanguageEnglish
                ? QStringLiteral("Do you want to save changes to project ") + s.PROJEKT + QStringLiteral("?")
                : QStringLiteral("Sollen die Änderungen in Projekt ") + s.PROJEKT + QStringLiteral(" gespeichert werden?");
            switch (s.prompter().message(text, MsgButtons::YesNoCancel, MsgIcon::Question, mnuBEENDEN->text())) {
            case MsgResult::Yes:
                // A failed save keeps the window open: the changes are still only in the working copy.
                mayClose = save();
                break;
            case MsgResult::Cancel: mayClose = false; break;
            default: break;
            }
        }
    });
    if (!mayClose)
        return false;
    scope.step([&] {
        if (reason == 0 || BORAHMEN == -1) {
            const QString launcher = launcherPath();
            if (FileOps::fileExists(launcher))
                ProcessStarter::start(launcher);
        }
    });
    return true;
}

void frmMAIN::unloadWindows()
{
    mdiArea_->closeAllSubWindows();
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        delete sub;
    start_ = nullptr;
    startSub_ = nullptr;
    session_->pgbBERECHNEN = nullptr;
    for (QDialog* d : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        if (d->isVisible())
            d->close();
}

void frmMAIN::MDIForm_Unload(int reason)
{
    if (shutDown_)
        return;
    shutDown_ = true;
    Session& s = *session_;
    ErrorScope scope = errorScope(Session::programTitle());
    // Ended by the desktop or from outside with unsaved changes: the copy stays, and the next start offers it.
    const bool keepWorkingCopy = (reason == 2 || reason == 3) && BOAENDERUNG == -1;

    if (!scope.step([&] { unloadWindows(); }))
        return;
    if (!s.developmentMode) {
        if (!scope.step([&] {
                Recordset rs = required(cnnX_A).openRecordset(
                    QStringLiteral("SELECT [PROG] FROM [ADMIN] WHERE [BENUTZER]=?"), {Variant::string(s.BENUTZER())});
                rs.moveFirst();
                rs.setField(QStringLiteral("PROG"), Variant::string(QStringLiteral("TERRAV")));
                rs.update();
                rs.close();
            }))
            return;
        if (!scope.step([&] {
                closeAndDrop(cnnX_A);
                closeAndDrop(s.cnnX_V);
            }))
            return;
    }
    if (!scope.step([&] { closeAndDrop(s.cnnX); }))
        return;
    if (!scope.step([&] {
            if (!keepWorkingCopy && workingCopy_)
                workingCopy_->remove();
        }))
        return;
    // The working copy is settled: another session may start now.
    if (locks_)
        locks_->release();
    ended_ = true;
    // End the program: the event loop stops (when one runs; tests have none).
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
}

}  // namespace velm
