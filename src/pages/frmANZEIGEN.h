#pragma once
// The page chooser "Anzeigen": numbers the loaded result pages, shows how many there are,
// proposes the number of the active page, and on OK shows the chosen page maximized and hides
// every other page. Modeless, owned by the main window; it goes when it closes.

#include <QDialog>
#include <QList>
#include <QPointer>

#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velm {

class Session;

class frmANZEIGEN : public QDialog {
    Q_OBJECT
public:
    // What the dialog reads of the main window: its result pages in display order (group by
    // group, within a group in the window list's order) and its active child window.
    struct Pages {
        std::function<QList<QWidget*>()> list;
        std::function<QWidget*()> active;
    };

    frmANZEIGEN(Session& session, Pages pages);
    ~frmANZEIGEN() override;

    // Reads the typed number: a text that is no number becomes "1"; the number is rounded
    // (halves to the even neighbour), clamped to 1 .. N and written back. Returns K.
    std::int16_t readNumber();
    // The pages still loaded of the list built at opening.
    int N() const { return static_cast<int>(SEITENLISTE.size()); }
    std::int16_t K() const { return K_; }

    QLabel* lblSEITEN[2] = {};
    QLabel* lblSEITE = nullptr;
    QLineEdit* txtSEITE = nullptr;
    QFrame* Line1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdABBRECHEN = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildList();
    void dropClosedPages();
    void place();
    void cmdOK_Click();

    Session& session_;
    Pages pages_;
    // Guarded: a page closed while the dialog is open drops out instead of being shown.
    QList<QPointer<QWidget>> SEITENLISTE;
    std::int16_t K_ = 0;
};

}  // namespace velm
