#pragma once
// The controller of one editable grid. The grid control only shows cells; the controller
// floats a text box or a list (combo box) over the current cell to edit it, keeps a layout
// per column (width in mm, two caption lines with markup, tooltip, type, list entries,
// display format, alignment, bounds of the value check, index numbering), draws the captions
// on a picture box over the header row, copies and pastes the selection, numbers the index
// columns, formats the cells, computes an elapsed-time column and inserts and removes rows.
// A disabled grid (Enabled False, background in the fixed-cell colour) stands for a grid
// without data rows.
//
// Column types: 0 value, 1-3 index of level 1-3 (the leftmost, fixed columns), 4 date,
// 5 time of day, 6 elapsed time, 7 list, 8 and above read-only.
//
// Run-time errors of a member are shown in a box titled "MSFlexGrid / ..." with OK (go on
// with the next statement) and Cancel (leave the member).
//
// It also imports data-logger files by a logger configuration of the presets database
// (clsFLX_Import.cpp) and thins the rows out to a reduced number (clsFLX_Filter.cpp).

#include "platform/draw/Surface.h"
#include "platform/core/Variant.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace velm {

class ComboBoxControl;
class ErrorScope;
class FlexGrid;
class LoggerRows;
struct LoggerConfig;
class PictureBox;
class Prompter;
class Session;
class TextBoxControl;

class clsFLX : public QObject {
    Q_OBJECT
public:
    explicit clsFLX(Prompter& prompter, QObject* parent = nullptr);
    // A controller made with the session can import logger files (it reads the presets).
    explicit clsFLX(Session& session, QObject* parent = nullptr);
    ~clsFLX() override;

    // --- binding ---
    FlexGrid* EFLX() const;
    // Binds the grid: 15 mm columns, default column settings, one data row, Enter appends,
    // elapsed time against the row above, Arial 11.
    void setEFLX(FlexGrid* grid);
    // The companion controller whose grid follows the row operations; an empty controller
    // is made the first time it is asked for while none is bound.
    clsFLX* EFLXK();
    void setEFLXK(clsFLX* companion);
    TextBoxControl* ETXT() const;
    void setETXT(TextBoxControl* editor);
    ComboBoxControl* ECBO() const;
    void setECBO(ComboBoxControl* editor);
    PictureBox* EPIC() const;
    void setEPIC(PictureBox* picture);

    // --- column settings: arrays from 0, one element per grid column ---
    Variant ELSB() const { return LSB; }
    void setELSB(const Variant& widthsMm);
    Variant ELST1() const { return LST1; }
    void setELST1(const Variant& captions);
    Variant ELST2() const { return LST2; }
    void setELST2(const Variant& captions);
    Variant ELSTTT() const { return LSTTT; }
    void setELSTTT(const Variant& tooltips);
    Variant ELSTYP() const { return LSTYP; }
    void setELSTYP(const Variant& types);
    Variant ELCBO(std::int16_t Index) const;
    void setELCBO(std::int16_t Index, const Variant& entries);
    Variant ELFORMAT() const { return LFORMAT; }
    void setELFORMAT(const Variant& formats);
    Variant ELA() const { return LA; }
    void setELA(const Variant& alignments);
    Variant ELMIN() const { return LMIN; }
    void setELMIN(const Variant& bounds);
    Variant ELMAX() const { return LMAX; }
    void setELMAX(const Variant& bounds);
    Variant ELINDEXMIN() const { return LINDEXMIN; }
    void setELINDEXMIN(const Variant& startValues);
    Variant ELINDEXMAX() const { return LINDEXMAX; }
    void setELINDEXMAX(const Variant& endValues);
    Variant ELSELEK() const { return LSELEK; }
    void setELSELEK(const Variant& keys);
    // The cell in grid row SPALTENR and column ZEILENR; the setter takes that element of a
    // two-dimensional array (an array of rows).
    QString EMATRIX(std::int16_t SPALTENR, std::int16_t ZEILENR);
    void setEMATRIX(std::int16_t SPALTENR, std::int16_t ZEILENR, const Variant& matrix);
    bool EBOH() const { return BOH; }
    void setEBOH(bool appendOnEnter);
    std::int16_t EDET() const { return DET; }
    void setEDET(std::int16_t referenceColumn);
    std::int16_t ESNR() const { return SNR; }
    std::int16_t EZNR() const { return ZNR; }

    // --- operations ---
    void NUMMERIEREN();
    void SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART = QString(), std::int16_t SCHRIFTGROESSE = 0, bool FETT = false,
                              bool UNTERSTRICHEN = false, bool KURSIV = false, std::int32_t FARBE = 0);
    void AKTUALISIEREN();
    void BESCHRIFTEN();
    // 0 double click: open the editor with the cell's text; a key code above 32: open it
    // with that character; 13: append a row in the lower-right cell; -1 copy; -2 fill pointer.
    void BEARBEITEN(std::int16_t BOB = 0, float X = 0);
    // 0 or 13: end the edit; -1 paste; -2 fill the selection.
    void EINFUEGEN(std::int16_t BOE = 0);
    void ZEILEEINFUEGEN();
    void ZEILEENTFERNEN();
    void TOOLTIP(float X, float Y);

    // Reads the logger file DATEI by the configuration named AKVK into the grid, one cycle
    // per row from the first import row on (the one data row of a grid with a single data
    // row, else a new row after the last), then converts the values and refreshes the grid.
    // True when the file was read to its end and converted. A disabled grid, an unknown
    // configuration, a file that cannot be read, Cancel in a message of the reading or an
    // error give False; the rows read so far keep their raw texts.
    bool IMPORTIEREN(const QString& AKVK, const QString& DATEI);
    // Asks for a first row, a last row and a reduced number of rows, and keeps of that range
    // only the rows whose number is a multiple of the step; the companion grid loses the
    // same rows.
    void ZEILENFILTER();

    // Routes the events of the bound grid, editors and caption surface to the members above,
    // as a window that owns the grid does: double click and typed keys open the editor,
    // Enter in the editor commits and moves to the next cell, a click or a scroll commits,
    // Ctrl+C and Ctrl+V copy and paste, mouse moves show the column tooltips. Bind first.
    void routeEvents();

    // Draws the captions on this surface in place of the picture box (which is still placed
    // and sized); null goes back to the picture box. Tests record the captions this way.
    void setCaptionSurface(Surface* surface);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    FlexGrid& grid() const;
    Surface* captionSurface() const;
    std::int16_t columnType(int col) const;
    clsFLX& companion();
    bool companionHasGrid() const;
    void commitAndMove(int keyAscii);

    bool WERTPRUEFEN(QString& PRUEFTEXT, float UNTERGRENZE, float OBERGRENZE, bool BOGANZ, bool BODATUM,
                     const QString& SPALTENTITEL);
    void TEXT(float X, float Y, const Variant& TEXT, std::int16_t ARX, std::int16_t ARY);
    float ZEITDIFFERENZ(const QString& DATUM1, const QString& ZEIT1, const QString& DATUM2, const QString& ZEIT2);

    bool commitEditor(ErrorScope& es, bool listEditor);

    // The configuration named AKVK with its channel table; false when there is none, its ZL is
    // below 1 or a channel cannot be read.
    bool readLoggerConfig(const QString& AKVK, LoggerConfig& config);
    // Writes the staged rows touched since the last call into the grid.
    void showImported(LoggerRows& rows);

    Prompter& prompter_;
    Session* session_ = nullptr;
    Surface* captionSurface_ = nullptr;
    std::unique_ptr<clsFLX> ownCompanion_;
    bool inRowOperation_ = false;
    bool routed_ = false;

    QPointer<ComboBoxControl> CBO;
    QPointer<FlexGrid> FLX;
    QPointer<clsFLX> FLXK;  // cleared when the companion goes
    QPointer<PictureBox> PIC;
    std::array<FontRef, 6> SCHRIFTEN;
    QPointer<TextBoxControl> TXT;
    Variant LSB;
    Variant LST1;
    Variant LST2;
    Variant LSTTT;
    Variant LSTYP;
    VariantArray LCBO;
    Variant LFORMAT;
    Variant LA;
    Variant LMIN;
    Variant LMAX;
    Variant LINDEXMIN;
    Variant LINDEXMAX;
    Variant LSELEK;
    bool BOH = false;
    std::int16_t DET = 0;
    std::int16_t INDEX1 = 0;
    std::int16_t ZNR = 0;
    std::int16_t INDEXMIN1 = 0;
    std::int16_t INDEX2 = 0;
    std::int16_t INDEXMIN2 = 0;
    std::int16_t SNR = 0;
    std::int16_t INDEX3 = 0;
    std::int16_t INDEXMIN3 = 0;
    std::int16_t INDEXMAX2 = 0;
    std::int16_t INDEXMAX3 = 0;
    std::int16_t SNRTYP1 = 0, SNRTYP2 = 0, SNRTYP3 = 0, SNRTYP4 = 0, SNRTYP5 = 0, SNRTYP6 = 0;

    // The grid font as it was set (face name as given, size in points).
    Font gridFont_;
};

}  // namespace velm
