#pragma once
// The session state that the main window owns and passes to every window and class it
// creates: who works, on which project, in which language, through which connections.
// Subsystems reach the main window only through this object.

#include "platform/core/Prompter.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QProgressBar;
class QWidget;

namespace velm {

// The Tag a dialog leaves for the main window when it closes with OK.
inline const QString kTagOk = QStringLiteral("OK");

class Connection;
class Printer;
class StatusBar;

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Program title: names the working copy, the template and the ADMIN.PROG entry.
    static QString programTitle() { return QStringLiteral("VELM"); }

    // The login name in upper case ("UNBEK." when it cannot be read).
    QString BENUTZER() const;
    // Family database folder from the settings store (empty when not set).
    QString DATENBANKPFAD() const;
    void setDATENBANKPFAD(const QString& folder);
    // Path of the per-user working copy (its folders: makeUserFolder()).
    QString XMDBPFAD() const;
    // Creates the folders of the working copy when missing: the folder of all users' folders
    // (shared) and this user's own (private). Start-up does it once, before it needs the copy.
    void makeUserFolder();
    // Always False; nothing reads it.
    bool EBOINF() const { return false; }

    QString PROJEKT;
    QString PROJEKTSPFAD;
    QString BEARBEITER;
    std::int16_t SPRACHE = 0;  // 1 English, 3 German
    QString DEZIMALPUNKT;

    std::shared_ptr<Connection> cnnX;    // working copy of the project database
    std::shared_ptr<Connection> cnnX_V;  // presets database PELSAN.mdb (unset in development mode)

    bool developmentMode = false;
    QString programFolder;  // folder of the executable, template and documents

    // The main window's Tag (dialog protocol), progress bar and window, when there is one.
    QString Tag;
    QProgressBar* pgbBERECHNEN = nullptr;
    QWidget* mainWindow = nullptr;
    // The main window's status bar (result pages hide panel 14 on it), when there is one.
    StatusBar* stbMAIN = nullptr;
    // The session's printer: every page prints on it; made when the first page prints.
    std::shared_ptr<Printer> printer;
    // Sets the start window's progress bar (0 to 100) when there is one.
    void setProgress(int value) const;

    // Members of the main window that child windows call back; empty until it sets them.
    std::function<void(int panel)> stbMAIN_PanelClick;
    std::function<void()> mnuBEENDEN_Click;
    std::function<void()> mnuHILFE_Click;

    // Every box of the session goes through this prompter (Qt boxes until another is set).
    Prompter& prompter() const { return *prompter_; }
    void setPrompter(std::shared_ptr<Prompter> p) { prompter_ = std::move(p); }

private:
    std::shared_ptr<Prompter> prompter_;
};

}  // namespace velm
