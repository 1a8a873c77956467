#pragma once
// The page-options dialog: header and footer and the page number of a result page on or off,
// the page's background colour and its picture box's. A page primes it with its settings and
// opens it; OK (or Ctrl+S) hands the settings to the KONTEXT of the main window's active child
// window, which stores them and redraws. Not modal and without owner, so the user can switch
// pages while it is open; it goes when it closes.

#include "platform/draw/Surface.h"

#include <QDialog>
#include <QString>

#include <functional>

class QGroupBox;
class QKeyEvent;
class QPushButton;

namespace velm {

class CheckBoxControl;
class KeyPreview;
class Session;

class frmKONTEXT : public QDialog {
    Q_OBJECT
public:
    // What the dialog reaches of the main window's active child window.
    struct ActivePage {
        // Its Tag (the caption's tail).
        std::function<QString()> Tag;
        // Calls its KONTEXT; false when it is no result page, which then takes nothing.
        std::function<bool(bool HBOKF, bool HBOKFS, VbColor FARBEMDI, VbColor FARBEPIC)> KONTEXT;
    };
    // What a page writes before it opens the dialog: the Tag texts of the check boxes ("1"
    // checked, "0" not) and the preset colours of cdlFARBEN(0) (the page) and (1) (its picture box).
    struct Priming {
        QString chkBOKF;
        QString chkBOKFS;
        VbColor page = 0;
        VbColor picture = 0;
    };

    frmKONTEXT(Session& session, ActivePage active);
    ~frmKONTEXT() override;

    // Takes a page's settings, primes the boxes with them and shows the dialog; an open dialog
    // is primed again, so it always shows the page that opened it last.
    void open(const Priming& priming);
    // Applies the settings to the active page (OK, Ctrl+S); the dialog stays.
    void apply();

    // The colours the colour dialogs hold: preset by the page, then the user's choice.
    VbColor cdlFARBEN[2] = {0, 0};
    QString chkBOKF_Tag, chkBOKFS_Tag;

    QGroupBox* fraSKALEN = nullptr;
    QPushButton* cmdFARBEN[2] = {};
    CheckBoxControl* chkBOKF = nullptr;
    CheckBoxControl* chkBOKFS = nullptr;
    QGroupBox* fraSCHALTFLAECHEN = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdABBRECHEN = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void prime();
    void chkBOKF_Click();
    void cmdFARBEN_Click(int index);
    bool onKey(QWidget* target, QKeyEvent* e);

    Session& session_;
    ActivePage active_;
    KeyPreview* keys_ = nullptr;
};

}  // namespace velm
