#pragma once
// The record list: every record of the project by its identifier, to choose the active
// records (E1.AKT) for File/Open (mode "O", one record), File/Select ("A", the records to
// evaluate) and File/Delete ("L", the records to delete). The main window writes the mode
// letter into its Tag and shows the dialog modally. OK stores the selection in E1.AKT and
// writes "OK" into Tag, the cancel button (and Esc) writes "Abbrechen", the close box leaves
// the letter.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QKeyEvent;
class QPushButton;

namespace velm {

class ErrorScope;
class ListBoxControl;
class Session;

class frmAUSWAHL : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog: caption by mode and language, the list with the active records
    // selected, the place beside the main window.
    explicit frmAUSWAHL(Session& session, QWidget* parent = nullptr);
    ~frmAUSWAHL() override;

    // The dialog's caption for a mode letter in a language (1 English, else German); empty
    // for a letter that is no mode.
    static QString caption(const QString& mode, int sprache);

    ListBoxControl* lstKEN = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdABBRECHEN = nullptr;

    // Writes the selection into E1.AKT in one transaction, "OK" into Tag, and closes; a
    // failed write leaves E1 and Tag as they were and the dialog open.
    void cmdOK_Click();
    // "Abbrechen" into Tag; closes without writing.
    void cmdABBRECHEN_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    // The rules of the mode for a change of the selection by the user, and the tool tip.
    void lstKEN_Click();
    void clickLater();
    void clickPending();
    // The evaluation check of the entry at `position` in mode "A": false when the user left
    // the handler in an error box.
    bool checkEvaluated(int position, ErrorScope& scope);
    void place();

    Session& session_;
    QStringList KOMTEXTE;  // the comment of the record at each list position
    // The selection as the rules last left it; what a change newly selects is measured from it.
    std::vector<int> settled_;
    bool applying_ = false;  // the dialog itself is changing the selection
    bool pending_ = false;   // a change of the selection waits for its rules
};

}  // namespace velm
