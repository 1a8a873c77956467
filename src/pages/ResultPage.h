#pragma once
// A result page: a child window of the main window that carries a drawn page. The header and
// footer are drawn on the page window itself (in its twips), the table of tests and the
// statistics box below it into the page's picture box (in millimetres); both keep what was
// drawn. The single-record page and the multiple-evaluation page derive from it and give their
// table and box; what the two share is here: the load's frame, the header and footer, printing
// (DRUCKEN), the page options (KONTEXT) with the click that opens their dialog, the redraw when the
// table is scrolled, the keys that run the main window's command panels, activation and unload.
//
// The page-window protocol: a child window whose name contains one of the group words of
// SEITENGRUPPEN is a result page; pages are ordered by group, then by the MDI area's window list.

#include "pages/frmKONTEXT.h"
#include "platform/core/STATISTIKWERTE.h"
#include "platform/core/Variant.h"
#include "platform/draw/PictureBox.h"
#include "platform/draw/Surface.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMdiSubWindow;
class QScrollBar;

namespace velm {

class CellArray;
class ErrorScope;
class Printer;
class Session;
class clsDATEN;
class clsGRAFIK;
class clsKOPFFUSS;
class clsTABELLE;

class ResultPage : public PictureBox {
    Q_OBJECT
public:
    // The picture box on the page window, in twips: 15 mm from the left, 30 mm from the top,
    // 240 mm by 130 mm (each millimetre value times 56.7).
    static constexpr double kPictureLeft = 850.5, kPictureTop = 1701, kPictureWidth = 13608, kPictureHeight = 7371;
    // On paper the picture box's content lies 1 mm further left and 5 mm further down.
    static constexpr float kPrintShiftX = -1, kPrintShiftY = 5;
    // The drawing modes of the page's procedures.
    static constexpr std::int16_t kScreen = 0, kPrinter = 1;

    ~ResultPage() override;

    // Builds the whole page (header and footer, table, statistics box) before it is shown; a
    // page that is loaded already is not built again. Errors of the drawing procedures show
    // their own boxes; any other run-time error reaches the caller.
    void Form_Load();
    bool loaded() const { return loaded_; }

    // Prints the page as one print job on the session's printer (millimetres, A4, landscape),
    // then draws it on screen again. Its run-time errors show the page's print box: OK goes
    // on, Cancel throws the print job away and leaves.
    void DRUCKEN();
    // The session's printer, made on first use (a PDF file beside the working copy where the
    // machine has none).
    Printer& printer();
    // Applies the page options (header and footer shown, page number shown, the window's and
    // the picture box's background colours) and draws the page again.
    void KONTEXT(bool HBOKF, bool HBOKFS, VbColor FARBEMDI, VbColor FARBEPIC);
    // The page's keys (key code as the controls report it; Shift 1, Ctrl 2, Alt 4): Esc closes
    // the pages (panel 15), Alt+Q quits, Ctrl+A, C, P, S and W run panels 14, 12, 11, 10 and 13.
    // True when a key ran a command.
    bool Form_KeyDown(int KeyCode, int Shift);

    // Header and footer shown and printed; the header shows the page number.
    bool BOKF() const { return BOKF_; }
    bool BOKFS() const { return BOKFS_; }
    // The evaluation flag as the load read it; False once the load is over.
    bool BONEU() const { return BONEU_; }

    // picBILD11 or picBILD110, and the scroll bar inside it.
    PictureBox* picture() const { return pic_; }
    QScrollBar* bar() const { return bar_; }

    // The objects of the latest pass (null before the first).
    const clsKOPFFUSS* header() const { return header_.get(); }
    const clsTABELLE* table() const { return table_.get(); }
    const clsGRAFIK* drawing() const { return drawing_.get(); }
    // The statistics line of the latest box pass, as drawn (markup text).
    const QString& statisticsLine() const { return statisticsLine_; }
    // The densities the statistics run over (the computable tests) and their statistics (none
    // for an empty list).
    const std::vector<float>& densities() const { return densities_; }
    const std::optional<StatisticsValues>& statistics() const { return statistics_; }

    // What a click writes into the page-options dialog before it opens: the Tag texts of its
    // check boxes chkBOKF and chkBOKFS ("1" checked, "0" not) and the preset colours of its
    // colour dialogs cdlFARBEN(0) (the page) and cdlFARBEN(1) (the first picture box).
    frmKONTEXT::Priming pageOptions() const;

    // The settings lists of a page's table.
    struct TableLayout {
        Variant ELSB, ELGIT, ELGITLEER, ELA, ELFORMAT, ELMW;
    };
    // Where a page's statistics box goes and what it reads.
    struct BoxLayout {
        const char* title;   // of its error box
        std::int16_t figure;  // IDOBJEKT of its chart frame
        float textX;          // mm from the frame origin
        float left, right;    // of the outline
    };
    // The group words of the result pages, in their order.
    static const QStringList& SEITENGRUPPEN();
    // The group of a window name (the first group word it contains, ignoring case); -1 for none.
    static int groupOf(const QString& windowName);
    // The result pages among the MDI area's windows (in its window-list order), by group.
    static QList<ResultPage*> pagesIn(const QList<QMdiSubWindow*>& windows);
    // The loaded page of that window name among them; null when there is none.
    static ResultPage* pageNamed(const QList<QMdiSubWindow*>& windows, const QString& windowName);

protected:
    // What the two pages differ in: the names of the window and its controls and the title of
    // the print box.
    struct Names {
        const char* window;
        const char* picture;
        const char* bar;
        const char* printTitle;
    };
    ResultPage(Session& session, const Names& names, QWidget* parent);

    // The page's own part of the load: its data-access objects and what it reads, then
    // firstDraw with its progress values.
    virtual void load() = 0;
    // The load's drawing: header and footer, progress `afterHeader`, table, `afterTable`, box,
    // 90, letting waiting events run after each; then the page's BONEU is False.
    void firstDraw(int afterHeader, int afterTable);
    // The header's record identifications (one text or an array) and its comment line.
    virtual Variant identifications() const = 0;
    virtual QString comment() const = 0;
    // The page's table procedure and box procedure.
    virtual void tableProcedure(std::int16_t OBJ, float XDL, float YDO) = 0;
    virtual void boxProcedure(std::int16_t OBJ, float XDL, float YDO) = 0;
    // Unload: releases the page's data-access objects.
    virtual void releaseData() = 0;

    // A new data-access object of the session bound to `table` (the first active record).
    std::unique_ptr<clsDATEN> newData(const char* table) const;

    // Header and footer on the page window (mode 0) or the printer (mode 1).
    void KOPFFUSS(std::int16_t OBJ);

    // The start of a table procedure: clears the picture box on screen, makes the new table
    // object on the output object of the mode with its offsets and the scroll bar, and sets
    // the layout; false after Cancel.
    bool startTable(ErrorScope& scope, std::int16_t OBJ, float XDL, float YDO, const TableLayout& layout);
    // The end of a table procedure: pen and font defaults, then head and body.
    void finishTable(ErrorScope& scope, CellArray& head, CellArray& values);

    // The statistics box below the table: the default chart frame (written when the page's
    // BONEU is True), the drawing object on the output object of the mode, the statistics of
    // the density list in one line, and the outline around it.
    // `fillDensities` (may be empty) fills the density list when the box needs it.
    void statisticsBox(std::int16_t OBJ, float XDL, float YDO, const BoxLayout& box, clsDATEN* G0,
                       std::int32_t recordId, const std::function<void()>& fillDensities);

    // The eleven columns of a test (number, five entered, five computed values): their head
    // texts from `column` on, and the record's rows of E2 and A2 read into the value rows
    // from `row` on, test number v into row row + v (0 to lastTest). `numbered`: column
    // `column` takes the running number instead of E2.VNR.
    static void testHead(CellArray& head, int column);
    static void readTests(ErrorScope& scope, clsDATEN& E2, clsDATEN& A2, CellArray& values, int column, int row,
                          int lastTest, bool numbered);
    // The density of a table cell for the statistics; an empty cell gives none.
    static void addDensity(std::vector<float>& list, const Variant& cell);

    // The output object of a mode and the picture box's place on it, in mm.
    Surface& outputOf(std::int16_t OBJ);
    float pictureLeftMm() const;
    float pictureTopMm() const;
    float pictureWidthMm() const;
    float pictureHeightMm() const;

    Session& session_;
    bool BOKF_ = true;
    bool BOKFS_ = true;
    bool BONEU_ = false;
    std::vector<float> densities_;

private:
    // A click on the page window (outside its picture box): the page-options dialog, primed
    // with this page's options, for the main window's active child window.
    void openPageOptions();
    void redrawScrolled();
    void activated();
    void watchSubWindow();

    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void prepareDevice() override;

    Names names_;
    PictureBox* pic_ = nullptr;
    QScrollBar* bar_ = nullptr;
    std::unique_ptr<clsKOPFFUSS> header_;
    std::unique_ptr<clsTABELLE> table_;
    std::unique_ptr<clsGRAFIK> drawing_;
    QString statisticsLine_;
    std::optional<StatisticsValues> statistics_;
    QMdiSubWindow* watched_ = nullptr;
    QSize drawnSize_;  // the size of the window's picture
    bool loaded_ = false;
};

}  // namespace velm
