#pragma once
// The export to the family's information system (File/Export to the information system): on
// the left the records of the current project, on the right the information-system records of
// this project in TALWIX.mdb. "Übernehmen" writes the selected project record's identifier,
// comment and mean density of the solids into the information system: as a new record when no
// entry on the right is selected, else over the selected one (its density only).
//
// Shown modally by the main window; it writes only into the information system, borrows the
// start window's progress bar and never writes the main window's Tag.

#include "platform/core/Prompter.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;

namespace velm {

class ListBoxControl;
class Session;
class clsDATEN;

class frmEXPINF : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog: texts by language, the fixed export values (today's date among them),
    // the information system and both lists.
    explicit frmEXPINF(Session& session, QWidget* parent = nullptr);
    ~frmEXPINF() override;

    QGroupBox* fraPROJ = nullptr;
    QLabel* lblAKTP1 = nullptr;
    QLabel* lblAKTP2 = nullptr;
    ListBoxControl* lstPROJ = nullptr;
    QGroupBox* fraINF = nullptr;
    QLabel* lblAKTI1 = nullptr;
    QLabel* lblAKTI2 = nullptr;
    QLabel* lblAKTI3 = nullptr;
    ListBoxControl* lstINF = nullptr;
    QPushButton* cmdUEBERNEHMEN = nullptr;
    QPushButton* cmdSCHLIESSEN = nullptr;

    // The information system is open.
    bool BOINF() const { return BOINF_; }

    void cmdUEBERNEHMEN_Click();
    void cmdSCHLIESSEN_Click();

    // Closing, however it happens, unloads the dialog first (Form_Unload).
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void INFLISTENFUELLEN();
    void EXPORTIEREN();
    // A click on the entry at `position` of lstINF.
    void lstINF_Click(int position);
    MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon);
    void setProgress(int value, int count);
    void showProgress(bool visible);

    Session& session_;
    std::unique_ptr<clsDATEN> daPROJE1;
    // The information system's E0, E1 and E2 through one object on one connection, so that an
    // export is one transaction.
    std::unique_ptr<clsDATEN> daINF;
    bool BOINF_ = false;
    // The fixed export values, taken when the dialog opens.
    QString PROJ;
    QString QUELLE;
    QString BEARBEITER;
    QString DATUM;
    std::int16_t INFINDEX = -1;
    bool pressing_ = false;  // a mouse button is down on lstINF
    bool unloaded_ = false;
};

}  // namespace velm
