#pragma once
// The start window: product title, version, the maker's block with the host institution's
// logo, a picture and the progress bar that the long commands share. It stays open for the
// whole session; its layout is computed once, at its load, and does not follow later
// changes of the main window's size.

#include <QPixmap>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

namespace velm {

class Session;

class mdiAUTOSTART : public QWidget {
    Q_OBJECT
public:
    explicit mdiAUTOSTART(Session& session, QWidget* parent = nullptr);

    // The load: texts by SPRACHE and the layout on W and H, the main window's inner width
    // and height in twips at this moment. Runs once; pgbBERECHNEN ends hidden.
    void Form_Load(int widthTwips, int heightTwips);

    // A picture of the program's resources by file name ("quorm.png", "dia.png", "zor.png",
    // "velm.png"); a null pixmap for an unknown name.
    static QPixmap picture(const QString& fileName);

    QLabel* lblTITEL = nullptr;
    QLabel* lblUNTERTITEL = nullptr;
    QLabel* lblVERSION = nullptr;
    QFrame* fraKOPF = nullptr;
    QLabel* lblKOPF[4] = {};
    QLabel* imgQUORM = nullptr;
    QLabel* imgDIA = nullptr;
    QProgressBar* pgbBERECHNEN = nullptr;

private:
    void layOut(double w, double h);

    Session& session_;
    bool loaded_ = false;
};

}  // namespace velm
