#pragma once
// The main window: the frame of every other window, the owner of the session, its menus and
// its status bar. Start-up (MDIForm_Load) takes the launcher's hand-off, makes or keeps the
// working copy and opens it; File/Save and Tools/Compact write the working copy back or
// compact it; closing asks about unsaved changes, hands the user back to the launcher and
// removes the working copy.
//
// One class, one file per concern: frmMAIN.cpp (window, menus, status bar), frmMAIN_Startup.cpp,
// frmMAIN_Save.cpp (save and compaction), frmMAIN_Close.cpp, frmMAIN_File.cpp (File and Tools
// commands, the entry window), frmMAIN_Help.cpp (the "?" menu), frmMAIN_Panels.cpp (the
// command panels), frmMAIN_Evaluate.cpp (the Evaluate menu).
//
// Closing reasons: 0 the user closed the window (close box, the window manager), 1 our own
// code (File/Close, Quit), 2 the desktop session ends, 3 the program is ended from outside.

#include "shell/WorkingCopy.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrintDialog;

namespace velm {

class Connection;
class ErrorScope;
class Printer;
class VbError;
class Session;
class SessionLocks;
class StatusBar;
class mdiAUTOSTART;
class mdiEINGABE;

class frmMAIN : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMAIN(QWidget* parent = nullptr);
    ~frmMAIN() override;

    // The session this window owns; set programFolder and the prompter before the load.
    Session& session() { return *session_; }

    // Start-up. False when the program must end at once (a refusal): nothing is shown then.
    // Cancel in a run-time error box leaves start-up with true: the window opens as far as
    // start-up got.
    bool MDIForm_Load();

    // Quit: closes without the launcher (the quit keys of other windows call it).
    void mnuBEENDEN_Click();
    // Help: the help window at the topic of the focused control of the active child window
    // (the F1 key of other windows calls it).
    void mnuHILFE_Click();
    // The command of status-bar panel `panel` (1 to 15), then the common end: the panel's
    // raised look, the default mouse pointer. 8 saves the entry window's input, 9 discards it;
    // both act only while an entry window is open.
    void stbMAIN_PanelClick(int panel);

    // Closes the window for a reason of the outside world: 2 the desktop session ends,
    // 3 the program is ended from outside (no question is asked for either). While a command,
    // a database write or a page build runs or a box is up, the end waits (the first reason is
    // kept) and comes from the event loop once they are done; after the shut-down it does
    // nothing. A close box or Quit that has to wait comes back this way with its own reason.
    void closeFromOutside(int reason);

    // True once the shut-down ran to its end ("end the program").
    bool ended() const { return ended_; }

    // The unsaved-changes flag: -1 when the working copy holds changes not yet saved.
    std::int16_t unsavedChanges() const { return BOAENDERUNG; }
    // The commands that change the project mark it changed.
    void markChanged() { BOAENDERUNG = -1; }

    // Panel 1 text for a projects folder: at most 20 characters of it (leading folders
    // dropped, " ... " in front), followed by a folder separator.
    static QString projectsFolderPanelText(const QString& projectsFolder);

    // The project database: PROJEKTSPFAD/PROJEKT/VELM.mdb.
    QString projectDatabase() const;
    // The family launcher: the file "TERRAV" in the parent folder of the program folder.
    QString launcherPath() const;

    QMdiArea* mdiArea() const { return mdiArea_; }
    // The start window once start-up has shown it (null before).
    mdiAUTOSTART* startWindow() const { return start_; }
    // The entry window while the entry state lasts (null otherwise).
    mdiEINGABE* entryWindow() const;

    // Menus and items, named as the window names them.
    QMenu* mnuDATEI = nullptr;
    QAction* mnuNEU = nullptr;
    QAction* mnuOEFFNEN = nullptr;
    QAction* mnuAUSWAHL = nullptr;
    QAction* mnuTRENN0 = nullptr;
    QAction* mnuEXPIMP = nullptr;
    QAction* mnuEXPINF = nullptr;
    QAction* mnuLOESCHEN = nullptr;
    QAction* mnuSCHLIESSEN = nullptr;
    QAction* mnuTRENN1 = nullptr;
    QAction* mnuSPEICHERN = nullptr;
    QAction* mnuBEENDEN = nullptr;
    QMenu* mnuAUSWERTEN = nullptr;
    QAction* mnuEINGABEGRAFIK = nullptr;
    QAction* mnuBERECHNEN = nullptr;
    QAction* mnuMBERECHNEN = nullptr;
    QAction* mnuFBERECHNEN = nullptr;
    QAction* mnuNEUBERECHNEN = nullptr;
    QMenu* mnuEXTRAS = nullptr;
    QAction* mnuVVORGABEN = nullptr;
    QAction* mnuVEVORGABEN = nullptr;
    QAction* mnuTRENN2 = nullptr;
    QMenu* mnuWERKZEUGE = nullptr;
    QAction* mnuTEXT = nullptr;
    QAction* mnuPOLYGON = nullptr;
    QAction* mnuKREIS = nullptr;
    QAction* mnuKOMPRIMIEREN = nullptr;
    QMenu* mnuFRAGEZEICHEN = nullptr;
    QAction* mnuHILFE = nullptr;
    QAction* mnuREADME = nullptr;
    QAction* mnuHINWEISE = nullptr;
    QAction* mnuTRENN4 = nullptr;
    QAction* mnuINFO = nullptr;

    StatusBar* stbMAIN = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A command, a database write or a page build is running and lets events run meanwhile.
    bool workRunning() const;
    void buildMenus();
    void buildStatusBar();
    void setEnglishTexts();
    // Enables or disables whole menus of the menu bar (the working states lock them).
    void enableMenus(std::initializer_list<QMenu*> menus, bool enabled);
    // The run-time error box of the window's procedures, with `title`.
    ErrorScope errorScope(const QString& title) const;

    // How a step of start-up ends: on to the next, leave (Cancel in an error box: the window
    // opens as far as start-up got), or refuse (the program ends).
    enum class StartStep { Next, Leave, Refuse };
    // The steps of start-up, in the order MDIForm_Load runs them.
    StartStep readLocale(ErrorScope& scope);
    StartStep readAdministration(ErrorScope& scope);
    StartStep checkProjectFolders(ErrorScope& scope);
    StartStep showProjectPanels(ErrorScope& scope);
    // `kept`: the copy of an interrupted run is kept.
    StartStep chooseWorkingCopy(ErrorScope& scope, bool& kept);
    StartStep openWorkingCopy(ErrorScope& scope, bool kept);
    // The question about the copy of an interrupted run: true for Yes.
    bool keepInterruptedCopy();
    // Tells where a copy made from `origin` was put aside (`damaged`: this project's own copy
    // failed the engine's check).
    void tellSetAside(const QString& origin, const QString& aside, bool damaged);
    // With no working copy in place: offers a copy of `source` put aside earlier; Yes takes it
    // back (`kept`), No removes it.
    StartStep offerSetAside(ErrorScope& scope, WorkingCopy& copy, const QString& source, bool& kept);
    // The error of opening a working copy just made from the project database, told about the
    // project database (the copy only carries its fault).
    VbError projectDatabaseFault(const VbError& error) const;
    // One session per user: refused while another holds the lock beside the working copy.
    StartStep takeSessionLock(ErrorScope& scope);
    // The project's lock of this session; tells who else has the project open.
    StartStep announceProjectUsers(ErrorScope& scope);
    // The last step: the window and the start window inside it.
    void showWindows();
    void STATUSDATENSATZ();
    // The refusals of start-up: the box, then the program ends.
    StartStep refuse(const QString& german, const QString& english);

    void mnuSCHLIESSEN_Click();
    void mnuSPEICHERN_Click();
    void mnuKOMPRIMIEREN_Click();
    void mnuINFO_Click();

    // File and Tools commands.
    void mnuNEU_Click();
    void mnuOEFFNEN_Click();
    void mnuAUSWAHL_Click();
    void mnuLOESCHEN_Click();
    void mnuVVORGABEN_Click();
    void mnuEXPIMP_Click();
    void mnuEXPINF_Click();
    // The record list in `mode` ("O", "A", "L"); true when the user confirmed it ("OK" in Tag).
    bool chooseRecords(const QString& mode, ErrorScope& scope);
    // The multiple evaluation's E1 and M1 rows go when several records are chosen.
    void resetMultipleEvaluation();
    // The record with all its rows, in one transaction.
    void deleteRecord(std::int32_t id);
    // A new entry window, shown as a child window (its loading may raise an error).
    void showEntryWindow();
    void unloadEntryWindow();
    // Enters or leaves the entry state: panels 8 and 9, and File, Evaluate and Tools locked.
    void setEntryState(bool entry);

    // The "?" menu.
    void mnuFRAGEZEICHEN_Click();
    void mnuREADME_Click();
    void mnuHINWEISE_Click();
    // The help file and the two documents in the program folder.
    QString helpFile() const;
    QString readMeFile() const;
    QString notesFile() const;
    // The help context id of the focused control of the active child window, or the child's,
    // or this window's.
    int helpContext() const;
    // Hands a document of the program folder to the desktop; `title` names the error box.
    void openDocument(const QString& file, const QString& title);

    // The command panels.
    class PanelSteps;
    void stbMAIN_MouseDown(int button, int shift, float x, float y);
    void saveInput(PanelSteps& step);
    void discardInput(PanelSteps& step);
    void showPageList(PanelSteps& step);
    void printPages(PanelSteps& step);
    void saveScreenCopy(PanelSteps& step);
    void pagesToWordProcessor(PanelSteps& step);
    void closePages(PanelSteps& step);
    // The ID a new record gets: the largest ID plus 1, 1 in an empty table.
    std::int32_t nextRecordId();

    // The Evaluate menu: its drop-down, Calculate, Calculate First, Calculate Multiple.
    void mnuAUSWERTEN_Click();
    void mnuBERECHNEN_Click();
    void mnuNEUBERECHNEN_Click();
    void mnuMBERECHNEN_Click();
    // After a result command: the project marked changed, File (with `tools` also Tools) and
    // Tools/Compact locked while the pages are open.
    void lockForPages(bool tools);

    // File/Save; true when the working copy reached the project folder.
    bool save();
    // Asked before File/Save replaces a project database someone else saved since; true: replace.
    bool askReplaceChanged(const QString& title);
    // The session's own working copy; 91 when there is none.
    WorkingCopy& ownCopy();

    // Closes the window for `reason` (see above).
    void closeFor(int reason);
    // The closing step: true when the window may close.
    bool MDIForm_QueryUnload(int reason);
    // The shut-down step.
    void MDIForm_Unload(int reason);
    void unloadWindows();

    std::unique_ptr<Session> session_;
    QMdiArea* mdiArea_ = nullptr;
    mdiAUTOSTART* start_ = nullptr;
    QMdiSubWindow* startSub_ = nullptr;
    QPointer<mdiEINGABE> entry_;
    QPointer<QMdiSubWindow> entrySub_;
    // The print panel's dialog and the printer it was made for (making one costs more than
    // printing a page, so it is kept while the session's printer stays).
    QPointer<QPrintDialog> printDialog_;
    std::weak_ptr<Printer> printDialogPrinter_;

    std::shared_ptr<Connection> cnnX_A;  // administration database ZADRIK.mdb
    std::int16_t BOAENDERUNG = 0;        // -1: the working copy holds unsaved changes
    std::int16_t BORAHMEN = 0;           // -1: start the launcher when the window closes

    // The working copy this session made or kept, none before: only that one is saved,
    // compacted and removed at the end, never a copy of an interrupted run that start-up did
    // not get to, nor one of another project.
    std::optional<WorkingCopy> workingCopy_;
    std::shared_ptr<SessionLocks> locks_;  // taken at start-up, given up at the end of the session
    int closeReason_ = 0;    // reason of the close our code or the outside world starts
    int pendingCloseReason_ = -1;  // a close waiting for running work (-1: none)
    bool shutDown_ = false;  // the shut-down step has run
    bool ended_ = false;
};

}  // namespace velm
