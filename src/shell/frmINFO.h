#pragma once
// The info window: the maker's contact block and the program block (family, title,
// subtitle, program file, version, rights notice, developers). Shown modally; its button
// closes it.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace velm {

class Session;
class mdiAUTOSTART;

class frmINFO : public QDialog {
    Q_OBJECT
public:
    // Runs the load: the window opens filled. A run-time error in the load shows its box;
    // the window then opens with the texts filled so far.
    frmINFO(Session& session, const mdiAUTOSTART& start, QWidget* parent = nullptr);

    // The developers' text from the version block's trademark field, cut as the window shows
    // it: longer than 50 characters with a comma at position 50 or later, it ends after the
    // first such comma, followed by " ..."; otherwise it stays whole.
    static QString developersText(const QString& trademark);

    QLabel* lblZOR[8] = {};
    QLabel* lblINFO[8] = {};
    QFrame* Line1 = nullptr;
    QLabel* imgZOR = nullptr;
    QLabel* imgQUORM = nullptr;
    QPushButton* cmdSCHLIESSEN = nullptr;

private:
    void Form_Load(const mdiAUTOSTART& start);
    void cmdSCHLIESSEN_Click();

    Session& session_;
};

}  // namespace velm
