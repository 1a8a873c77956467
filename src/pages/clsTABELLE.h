#pragma once
// The table object of the result pages: a framed table of text cells on an output object (a
// picture box or the printer) in millimetres. A table has up to three blocks, one under the
// other: the head (rows of markup captions, a caption may span columns), the body (one row
// per data row, paged on screen by a vertical scroll bar) and a statistics block; a title
// can go above it and a footnote below. The blocks are drawn by TABELLE in that order on the
// same object, since each pass places its block by the heights the earlier passes left.
//
// Errors are reported in each routine's own box through the session's prompter: OK goes on
// with the next statement, Cancel leaves the routine.

#include "pages/CellArray.h"
#include "pages/FontSettings.h"
#include "platform/core/Variant.h"
#include "platform/draw/Surface.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QScrollBar;
class QWidget;

namespace velm {

class ErrorScope;
class Prompter;
class Session;

class clsTABELLE {
public:
    // Creation touches no database.
    explicit clsTABELLE(Session& session);
    ~clsTABELLE();
    clsTABELLE(const clsTABELLE&) = delete;
    clsTABELLE& operator=(const clsTABELLE&) = delete;

    // ---- Settings ------------------------------------------------------------------------
    // The output object: measures its pixel factors and sets the default font (Arial 8,
    // black). Errors go to the caller.
    Surface* EOBJEKT() const { return surface_; }
    void setEOBJEKT(Surface* surface);
    // The scroll bar that pages the body; only a vertical scroll bar is taken (else VbError 13).
    // The printer pass prints the rows that the last screen pass with this bar showed.
    QScrollBar* EYBALKEN() const { return bar_; }
    void setEYBALKEN(QWidget* bar);
    // Offset of the table on the output object; its left edge is at EXDL + ERL, its top at
    // EYDO + ERO.
    float EXDL() const { return EXDL_; }
    void setEXDL(float v) { EXDL_ = v; }
    float EYDO() const { return EYDO_; }
    void setEYDO(float v) { EYDO_ = v; }
    float ERO() const { return ERO_; }
    void setERO(float v) { ERO_ = v; }
    // Kept free below the body when the screen body is paged.
    float ERU() const { return ERU_; }
    void setERU(float v) { ERU_ = v; }
    float ERL() const { return ERL_; }
    void setERL(float v) { ERL_ = v; }
    // Inner spacing of every block above its first and below its last row.
    float ERZ() const { return ERZ_; }
    void setERZ(float v) { ERZ_ = v; }
    // Column widths (a list). Setting it stores the value and replaces ELGIT and ELMW by
    // lists of as many empty entries and ELGITLEER by one entry fewer; a value that is no
    // list is stored and then fails with VbError 13 (TABELLE reports the missing widths).
    const Variant& ELSB() const { return ELSB_; }
    void setELSB(const Variant& v);
    // Per inner boundary: 1 or more a line, 2 a second line 0.5 mm to its right.
    const Variant& ELGIT() const { return ELGIT_; }
    void setELGIT(const Variant& v) { ELGIT_ = v; }
    // Per inner boundary: head rows from the top in which it is left out (the caption of the
    // left column spans across it).
    const Variant& ELGITLEER() const { return ELGITLEER_; }
    void setELGITLEER(const Variant& v) { ELGITLEER_ = v; }
    // Row pitch factor: rows are EZH x EZA apart.
    float EZA() const { return EZA_; }
    void setEZA(float v) { EZA_ = v; }
    // Row height; 0 or less: the height of "X" in the current font at the next TABELLE call.
    float EZH() const { return EZH_; }
    void setEZH(float v) { EZH_ = v; }
    // Per column, body and statistics cells: 0 left, 1 centre, 2 right, 3 on the decimal
    // separator; other values draw nothing.
    const Variant& ELA() const { return ELA_; }
    void setELA(const Variant& v) { ELA_ = v; }
    // Per column, body and statistics cells: the display format; "SYMBOL" draws the body
    // cells of the column as point symbols.
    const Variant& ELFORMAT() const { return ELFORMAT_; }
    void setELFORMAT(const Variant& v) { ELFORMAT_ = v; }
    // Per column: 1 computes the statistics values of the column in the body pass.
    const Variant& ELMW() const { return ELMW_; }
    void setELMW(const Variant& v) { ELMW_ = v; }
    // First and last body row shown, set by the body pass. 32-bit, so that a table of more
    // rows than a 16-bit number holds pages like any other.
    std::int32_t EEZ() const { return EEZ_; }
    void setEEZ(std::int32_t v) { EEZ_ = v; }
    std::int32_t ELZ() const { return ELZ_; }
    void setELZ(std::int32_t v) { ELZ_ = v; }
    // Head and body height, without margins, frames and statistics block.
    float HOEHE() const { return KOPFHOEHE_ + RUMPFHOEHE_; }

    // ---- Pen and font ---------------------------------------------------------------------
    // The pen of the output object: a width in mm becomes pixels (0: one pixel), colour 0
    // black; returns the width in pixels and the colour as written back.
    struct LineSettings {
        float LINIENBREITE = 0;
        VbColor FARBE = 0;
    };
    LineSettings LINIENEINSTELLUNGEN(std::int16_t LINIENART = 0, float LINIENBREITE = 0, VbColor FARBE = 0);
    void SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART = {}, std::int16_t SCHRIFTGROESSE = 0, bool FETT = false,
                              bool UNTERSTRICHEN = false, bool KURSIV = false, VbColor FARBE = 0);

    // ---- Drawing ----------------------------------------------------------------------------
    // Draws one block from X (column, row): POSITION 1 the body, 2 the statistics block (X
    // holds its labels; rows 0 to 2 of the statistics columns receive mean, standard
    // deviation and coefficient of variation), any other value the head.
    void TABELLE(CellArray& X, std::int16_t POSITION = 0);
    // The title above the table, the footnote below its last block.
    void TITEL(const Variant& TXT);
    void FUSSNOTE(const Variant& TXT);

    // ---- State the passes leave -----------------------------------------------------------
    float PIXELFAKTORX() const { return PIXELFAKTORX_; }
    float PIXELFAKTORY() const { return PIXELFAKTORY_; }
    const FontRef& SCHRIFTEN(int i) const { return SCHRIFTEN_.at(std::size_t(i)); }
    float TABELLENBREITE() const { return TABELLENBREITE_; }
    float KOPFHOEHE() const { return KOPFHOEHE_; }
    float RUMPFHOEHE() const { return RUMPFHOEHE_; }
    float STATISTIKHOEHE() const { return STATISTIKHOEHE_; }
    // Per column of the last body pass: 0 mean, 1 standard deviation, 2 coefficient of
    // variation (Single; "-" where a value of the column is not numeric; Empty for the other
    // columns and for a column without rows).
    const VariantArray& STATISTIK(int k) const { return STATISTIK_.at(std::size_t(k)); }

private:
    // The settings lists of one pass, read once.
    struct Columns;

    Surface& out() const;
    Prompter& prompter() const;
    Columns readColumns(ErrorScope& scope, int n, bool cells);
    // H(k): the height of a block of k rows.
    float blockHeight(int rows) const;
    // The inner frame from `top` and the outer one 0.5 mm around it.
    void drawFrames(float top, float height) const;
    // The line or double line of inner boundary i from y1 to y2; false after Cancel.
    bool drawBoundary(ErrorScope& scope, const Columns& c, int i, float y1, float y2) const;
    void head(ErrorScope& scope, const Columns& c, const CellArray& X);
    void body(ErrorScope& scope, const Columns& c, const CellArray& X);
    void statisticsBlock(ErrorScope& scope, const Columns& c, CellArray& X);
    void pageBody(int N);
    void placeBar(float tableWidth) const;
    void statistics(ErrorScope& scope, const Columns& c, const CellArray& X);
    void cell(const Columns& c, int i, float y, const Variant& value, bool symbols);
    void SYMBOLZELLE(float x, float y, const Variant& number);
    void TEXT(float x, float y, const QString& text, std::int16_t ARX, std::int16_t ARY);

    Session& session_;
    Surface* surface_ = nullptr;
    QScrollBar* bar_ = nullptr;
    float EXDL_ = 0, EYDO_ = 0;
    float ERO_ = 2.5f, ERU_ = 2.5f, ERL_ = 2.5f, ERZ_ = 1.5f;
    Variant ELSB_, ELGIT_, ELGITLEER_, ELA_, ELFORMAT_, ELMW_;
    float EZA_ = 1, EZH_ = 0;
    std::int32_t EEZ_ = 0, ELZ_ = 0;

    FontCache SCHRIFTEN_;
    float PIXELFAKTORX_ = 0, PIXELFAKTORY_ = 0;
    float TABELLENBREITE_ = 0, KOPFHOEHE_ = 0, RUMPFHOEHE_ = 0, STATISTIKHOEHE_ = 0;
    std::array<VariantArray, 3> STATISTIK_;
};

}  // namespace velm
