#pragma once
// The transfer of records between projects (File/Export-Import): on the right the records of
// the current project (the working copy, cnnX), on the left a folder tree and the records of
// another project whose folder the user chooses there. Export copies the selected records of
// the current project into the other one, import the other way; every copied record arrives
// with its rows of E1, E2, A1, A2 and G0 under a new ID, one transaction per record.
//
// Shown modally by the main window. When it closes after another project was opened in it, it
// closes that project and writes "OK" into the main window's Tag (the project counts as
// changed); otherwise Tag stays as it was.

#include "platform/core/Prompter.h"

#include <QDialog>
#include <QString>

#include <memory>

class QGroupBox;
class QPushButton;

namespace velm {

class Connection;
class FolderTree;
class ListBoxControl;
class Session;

class frmEXPIMP : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog: texts by language, the tree at the parent of the project folder (a
    // project database there is opened at once), the list of the current project.
    explicit frmEXPIMP(Session& session, QWidget* parent = nullptr);
    ~frmEXPIMP() override;

    QGroupBox* fraEXP = nullptr;
    FolderTree* dirEXP = nullptr;
    ListBoxControl* lstEXP = nullptr;
    QGroupBox* fraIMP = nullptr;
    ListBoxControl* lstIMP = nullptr;
    QPushButton* cmdEXP = nullptr;
    QPushButton* cmdIMP = nullptr;
    QPushButton* cmdSCHLIESSEN = nullptr;

    // An other project is open (its connection, cnnEXT, is then set).
    bool BOEXT() const { return BOEXT_; }
    Connection* cnnEXT() const { return cnnEXT_.get(); }

    // The folder change: opens the project database in `folder` when there is one that may be
    // opened. `chosen`: the user chose the folder, so a folder that gives no project is told.
    void dirEXP_Change(const QString& folder, bool chosen = true);
    void cmdEXP_Click();
    void cmdIMP_Click();
    void cmdSCHLIESSEN_Click();

    // Closing, however it happens, unloads the dialog first (Form_Unload).
    void done(int result) override;

private:
    void Form_Load();
    void Form_Unload();
    // Fills a list with the records of a database; throws VbError.
    void LISTEFUELLEN(Connection& connection, ListBoxControl& list);
    // Copies the selected records of the source list; the caller refills the lists.
    void UEBERTRAGEN(Connection& source, ListBoxControl& sourceList, Connection& target);
    MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title);
    void refuse(const QString& text);
    void setArrowsEnabled();

    Session& session_;
    std::unique_ptr<Connection> cnnEXT_;
    bool BOEXT_ = false;
    bool writable_ = false;  // the other project's file may be written
    QString folderName_;     // last component of the other project's folder
    bool unloaded_ = false;
};

}  // namespace velm
