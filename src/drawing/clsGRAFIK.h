#pragma once
// The drawing object: one instance draws one chart frame, a rectangle of the page in
// millimetres with world coordinates of its own, on one output object (a picture box or the
// printer). It holds the output object's pixel factors, the pen and font settings with the
// font cache SCHRIFTEN, the chart frame read from table G0 (margins, world window, scales),
// the axis divisions, the scroll offsets, and draws marked-up text, polylines with point
// symbols, clipped lines and arrow heads, circles and arcs, and the site symbols of soil
// mechanics (ground hatching, level triangles, load areas, section forces) in it.
//
// Record ids are kept in 32 bits. Errors are reported in each routine's own box through the
// session's prompter: OK goes on with the next statement, Cancel leaves the routine.

#include "platform/draw/Surface.h"
#include "platform/core/Variant.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QScrollBar;

namespace velm {

class Prompter;
class Session;
class clsDATEN;
class ErrorScope;

class clsGRAFIK {
public:
    // The values of the current chart frame (from G0, as SKALEN read and adjusted them; on a
    // logarithmic axis the bounds are decimal logarithms after SKALEN's full run).
    struct Frame {
        std::int16_t OX = 0, OY = 0;
        float RL = 0, RR = 0, RO = 0, RU = 0;
        float XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
        float MX = 0, MY = 0, MYMX = 0;
    };
    // The result of the division of one axis.
    struct AxisDivision {
        std::vector<float> ticks;  // world positions (decimal logarithms on a logarithmic axis)
        std::int16_t NT = 0;       // last index of the tick list
        std::vector<float> grid;   // grid lines of a logarithmic axis
        std::int16_t gridCount = -1;
        std::int16_t NG = 0;  // grid intervals
        std::int16_t NZ = 0;  // label intervals
    };
    // The presets of one axis: candidate bounds, range classes and per class the numbers of
    // tick, grid and label intervals (Variant arrays from 0).
    struct AxisPresets {
        const Variant& MIN;
        const Variant& DIFF;
        const Variant& IT;
        const Variant& GIT;
        const Variant& ZL;
    };

    // Looks up the first active record (E1.AKT, in ID order) on the session's cnnX for EID.
    // A database error goes to the caller.
    explicit clsGRAFIK(Session& session);
    ~clsGRAFIK();
    clsGRAFIK(const clsGRAFIK&) = delete;
    clsGRAFIK& operator=(const clsGRAFIK&) = delete;

    // ---- Properties ---------------------------------------------------------------------
    // 32 bits, not 16: record ids are Long in the database, and 16 bits would fail from 32768.
    std::int32_t EID() const { return EID_; }
    void setEID(std::int32_t v) { EID_ = v; }
    std::int16_t EIDOBJEKT() const { return EIDOBJEKT_; }
    void setEIDOBJEKT(std::int16_t v) { EIDOBJEKT_ = v; }
    // The output object: measures its pixel factors, sets ELX and ELY from its size (twips /
    // 56.7) and the default font (Arial 8, black). Errors go to the caller.
    Surface* EOBJEKT() const { return surface_; }
    void setEOBJEKT(Surface* surface);
    QScrollBar* EXBALKEN() const { return xBar_; }
    void setEXBALKEN(QScrollBar* bar) { xBar_ = bar; }
    QScrollBar* EYBALKEN() const { return yBar_; }
    void setEYBALKEN(QScrollBar* bar) { yBar_ = bar; }
    float EXDL() const { return EXDL_; }
    void setEXDL(float v) { EXDL_ = v; }
    float EYDO() const { return EYDO_; }
    void setEYDO(float v) { EYDO_ = v; }
    // Frame size in mm; setting it resets the five preset arrays of that axis.
    float ELX() const { return ELX_; }
    void setELX(float v);
    float ELY() const { return ELY_; }
    void setELY(float v);
    std::int16_t EAXEX() const { return EAXEX_; }
    void setEAXEX(std::int16_t v) { EAXEX_ = v; }
    std::int16_t EAXEY() const { return EAXEY_; }
    void setEAXEY(std::int16_t v) { EAXEY_ = v; }
    std::int16_t ESKTX() const { return ESKTX_; }
    void setESKTX(std::int16_t v) { ESKTX_ = v; }
    std::int16_t ESKTY() const { return ESKTY_; }
    void setESKTY(std::int16_t v) { ESKTY_ = v; }
    bool EBOXMIN() const { return EBOXMIN_; }
    void setEBOXMIN(bool v) { EBOXMIN_ = v; }
    bool EBOXMAX() const { return EBOXMAX_; }
    void setEBOXMAX(bool v) { EBOXMAX_ = v; }
    bool EBOYMIN() const { return EBOYMIN_; }
    void setEBOYMIN(bool v) { EBOYMIN_ = v; }
    bool EBOYMAX() const { return EBOYMAX_; }
    void setEBOYMAX(bool v) { EBOYMAX_ = v; }
    const Variant& ELXMIN() const { return ELXMIN_; }
    void setELXMIN(const Variant& v) { ELXMIN_ = v; }
    const Variant& ELYMIN() const { return ELYMIN_; }
    void setELYMIN(const Variant& v) { ELYMIN_ = v; }
    const Variant& ELXDIFF() const { return ELXDIFF_; }
    void setELXDIFF(const Variant& v) { ELXDIFF_ = v; }
    const Variant& ELYDIFF() const { return ELYDIFF_; }
    void setELYDIFF(const Variant& v) { ELYDIFF_ = v; }
    const Variant& ELXIT() const { return ELXIT_; }
    void setELXIT(const Variant& v) { ELXIT_ = v; }
    const Variant& ELYIT() const { return ELYIT_; }
    void setELYIT(const Variant& v) { ELYIT_ = v; }
    // Setting the grid intervals sets the label intervals to the same array.
    const Variant& ELXGIT() const { return ELXGIT_; }
    void setELXGIT(const Variant& v);
    const Variant& ELYGIT() const { return ELYGIT_; }
    void setELYGIT(const Variant& v);
    const Variant& ELXZL() const { return ELXZL_; }
    void setELXZL(const Variant& v) { ELXZL_ = v; }
    const Variant& ELYZL() const { return ELYZL_; }
    void setELYZL(const Variant& v) { ELYZL_ = v; }
    const QString& ETEXTX() const { return ETEXTX_; }
    void setETEXTX(const QString& v) { ETEXTX_ = v; }
    const QString& ETEXTY() const { return ETEXTY_; }
    void setETEXTY(const QString& v) { ETEXTY_ = v; }
    const QString& ESKZX() const { return ESKZX_; }
    void setESKZX(const QString& v) { ESKZX_ = v; }
    const QString& ESKZY() const { return ESKZY_; }
    void setESKZY(const QString& v) { ESKZY_ = v; }
    // Held as a 16-bit whole number (halves to even; VbError 6 out of range).
    float EXYIT() const { return EXYIT_; }
    void setEXYIT(float v);
    std::int16_t EPTYP() const { return EPTYP_; }
    void setEPTYP(std::int16_t v) { EPTYP_ = v; }

    // ---- Pen and font -------------------------------------------------------------------
    // The pen of the output object: a width in mm becomes pixels (0: one pixel), colour 0
    // black; returns the width in pixels and the colour as written back.
    struct LineSettings {
        float LINIENBREITE = 0;
        VbColor FARBE = 0;
    };
    LineSettings LINIENEINSTELLUNGEN(std::int16_t LINIENART = 0, float LINIENBREITE = 0, VbColor FARBE = 0);
    // Font and text colour of the output object (empty face: Arial, size below 1: 8, colour
    // below 1: black) and the font cache SCHRIFTEN 1..5.
    void SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART = {}, std::int16_t SCHRIFTGROESSE = 0, bool FETT = false,
                              bool UNTERSTRICHEN = false, bool KURSIV = false, VbColor FARBE = 0);
    // The font cache (0: the output object's font at the start of the last TEXT call).
    const FontRef& SCHRIFTEN(int i) const { return SCHRIFTEN_.at(std::size_t(i)); }
    float PIXELFAKTORX() const { return PIXELFAKTORX_; }
    float PIXELFAKTORY() const { return PIXELFAKTORY_; }

    // ---- Chart frame, scales, transforms --------------------------------------------------
    // Reads the frame row of G0 (ID = EID, IDOBJEKT = EIDOBJEKT), divides the axes (bounds
    // from the data X, Y when the EBO flags say so), writes taken bounds back, and unless NR
    // is 1 or 2 computes missing scales (written back) and the scroll offsets. X and Y are
    // missing or arrays of Single values.
    void SKALEN(std::int16_t NR = 0, const Variant& X = Variant::missing(), const Variant& Y = Variant::missing());
    void SKALEN(std::int16_t NR, const std::vector<float>& X, const std::vector<float>& Y);
    // World point to page point (mm).
    void KOORDTRANS(float X, float Y, float& XP, float& YP);
    // Page point to world point; SKTX / SKTY = 1 give 10 to the power of the result.
    void KOORDTRANSINV(float XP, float YP, float& X, float& Y, std::int16_t SKTX = 0, std::int16_t SKTY = 0);

    const Frame& frame() const { return frame_; }
    // Sets the frame values without G0 (a caller with a frame of its own).
    void setFrame(const Frame& f) { frame_ = f; }
    const AxisDivision& xAxis() const { return xAxis_; }
    const AxisDivision& yAxis() const { return yAxis_; }
    float XVERSCHIEBUNG() const { return XVERSCHIEBUNG_; }
    float YVERSCHIEBUNG() const { return YVERSCHIEBUNG_; }

    // ---- Drawing ------------------------------------------------------------------------
    // One line of markup text at (X, Y): KO 0 page mm, 1 world units (clipped to the plot
    // area), 2 mm from the frame's position; AL degrees counter-clockwise; ARX 0/1/2 start,
    // middle, end; ARY 0/1/2 top, middle, lower edge. A number with an exponent is rewritten
    // in TEXT ("1.5E-03" -> "1.5*10{h,3}-03").
    void TEXT(float X, float Y, QString& TEXT, std::int16_t KO = 0, std::int16_t AL = 0, std::int16_t ARX = 0,
              std::int16_t ARY = 0);
    void TEXT(float X, float Y, const QString& TEXT, std::int16_t KO = 0, std::int16_t AL = 0,
              std::int16_t ARX = 0, std::int16_t ARY = 0);
    // A curve through the world points (X, Y) by EPTYP (0 polyline, 1 and 2 steps, 3 dots, 4
    // and 5 staircases), cut to the plot area; point symbols (PSIT, PSTYP), point numbers
    // (PNR), a label (TEXT at LAGETEXT 0..14), arrow heads (LAGEPFEIL 0..6), colour from the
    // symbol colour table (FARBEN), gaps (BOL, polyline only). On a logarithmic axis X / Y
    // are replaced by their logarithms. basePoint is the world base point of the staircases
    // (the element before the first).
    void POLYGON(std::vector<float>& X, std::vector<float>& Y, std::int16_t PSIT = 0, std::int16_t PSTYP = 0,
                 std::int16_t PNR = 0, QString* TEXT = nullptr, std::int16_t LAGETEXT = 0, std::int16_t LAGEPFEIL = 0,
                 bool FARBEN = false, const Variant& BOL = Variant::missing(),
                 std::optional<std::pair<float, float>> basePoint = std::nullopt);
    // A circle or an arc around (XMP, YMP) with radius RP, cut to the plot area. AL1 and AL2
    // are the start and end angles in radians (AL2 = 0 means 2 pi and is written back as
    // such); LAGEPFEIL marks the ends (1 arrow at the end, 2 at the start, 3 both, 4 dot at
    // the start and arrow at the end, 5 arrow at the start and dot at the end); BOKREISP
    // True draws 10-degree chords, False (or missing) the surface's arc, any other value
    // only the markers; KO 0 page mm, 1 world units, 2 mm from the frame's position.
    void KREIS(float XMP, float YMP, float RP, float AL1, float& AL2, std::int16_t LAGEPFEIL = 0,
               const Variant& BOKREISP = Variant::missing(), std::int16_t KO = 1);
    // The full circle in world units.
    void KREIS(float XMP, float YMP, float RP);
    // An arrow head at the tip (PX2, PY2) of the segment from the tail (PX1, PY1), page mm.
    void PFEIL(float PX1, float PY1, float PX2, float PY2);

    // ---- Site symbols -----------------------------------------------------------------------
    // Ground hatching from the world point (X1, Y1) along a slope of BE degrees: ANS elements
    // of strokes H1 long (KO 2: H1 in mm, else in world units).
    void GELAENDESCHRAFFUR(float X1, float Y1, float H1, std::int16_t ANS, float BE, std::int16_t KO = 0);
    // The level triangle standing on the world point (PX, PY), DH high in world y units (DH
    // comes back in mm), its level line in the direction RIWI degrees; GW 1 adds the
    // groundwater dashes; VOLL 1 fills the right half, 2 the left, 3 both.
    void KOTENDREIECK(float PX, float PY, float& DH, float RIWI, std::int16_t GW, std::int16_t VOLL);
    // Two stacked trapezoidal load areas along the member X, Y (world, two points): P[j][k]
    // the loads at end j, k 0 and 2 across (upward on the page), 1 and 3 along +x; IT
    // intervals between the arrows. Drawn at the frame's load scale MSP (mm per load unit
    // from G0, worked out and stored when 0).
    void LASTFLAECHEN(const std::array<float, 2>& X, const std::array<float, 2>& Y,
                      const std::array<std::array<float, 4>, 2>& P, std::int16_t IT);
    // A member from (X1, Y1) to (X2, Y2) (world) with, for SY 1, a double arrow SHHH mm long
    // at its middle: TYP 1 across the member, 2 or 3 along it.
    void SCHNITTKRAFT(float X1, float Y1, float X2, float Y2, float SHHH, std::int16_t TYP, std::int16_t SY);

    // ---- Building blocks ------------------------------------------------------------------
    // A segment in page mm cut to the plot area; with a colour, the part of the box spanned
    // by the two points inside the plot area, filled.
    void LINIE(float x1, float y1, float x2, float y2, std::optional<VbColor> color = std::nullopt);
    // Direction of the vector, radians 0 <= angle < 2 pi, from +x toward +y.
    static float RICHTUNGSWINKEL(float x1, float y1, float x2, float y2);
    // Decimal logarithm for V > 0, else 0.
    static float LOGZEHN(float V);
    // The smaller value; B on a tie.
    static float MINIMUM(float A, float B) { return A >= B ? B : A; }
    // The division of one axis (see SKALEN); MIN and MAX in and out.
    static void ACHSENTEILUNG(std::int16_t NR, bool takeMin, bool takeMax, std::int16_t scaleType,
                              const std::vector<float>& data, const AxisPresets& presets, float& MIN, float& MAX,
                              AxisDivision& out);
    // Missing scales from the world window and the plot size.
    void MASSSTAB();
    // Prints a run rotated by `angle` degrees at (x, y) with the given face and whole-point size.
    void TEXTGEDREHT(const QString& text, std::int16_t angle, float x, float y, int size, const QString& name);

private:
    Surface& out() const;
    Prompter& prompter() const;
    void scrollBars();
    
    // The axes, ticks, grid lines, labels and captions of the frame (the end of SKALEN).
    bool drawAxes(ErrorScope& scope, bool xLogBounds, bool yLogBounds);
    bool drawAxis(ErrorScope& scope, bool isX);
    // Circle and vertical (X) or horizontal (Y) line: the two crossings, the smaller first.
    static bool KREISSCHNITTX(float xm, float ym, float r, float x, std::array<float, 2>& values);
    static bool KREISSCHNITTY(float xm, float ym, float r, float y, std::array<float, 2>& values);
    void drawMarkup(float X, float Y, QString& text, std::int16_t KO, std::int16_t AL, std::int16_t ARX,
                    std::int16_t ARY);

    Session& session_;
    std::int32_t EID_ = 0;
    std::int16_t EIDOBJEKT_ = 11;
    Surface* surface_ = nullptr;
    QScrollBar* xBar_ = nullptr;
    QScrollBar* yBar_ = nullptr;
    float EXDL_ = 0, EYDO_ = 0, ELX_ = 0, ELY_ = 0;
    std::int16_t EAXEX_ = 1, EAXEY_ = 1, ESKTX_ = 0, ESKTY_ = 0;
    bool EBOXMIN_ = false, EBOXMAX_ = false, EBOYMIN_ = false, EBOYMAX_ = false;
    Variant ELXMIN_, ELYMIN_, ELXDIFF_, ELYDIFF_, ELXIT_, ELYIT_, ELXGIT_, ELYGIT_, ELXZL_, ELYZL_;
    QString ETEXTX_, ETEXTY_;
    QString ESKZX_ = QStringLiteral("####0");
    QString ESKZY_ = QStringLiteral("####0");
    std::int16_t EXYIT_ = 0;
    std::int16_t EPTYP_ = 0;

    std::array<FontRef, 6> SCHRIFTEN_;
    float PIXELFAKTORX_ = 0, PIXELFAKTORY_ = 0;
    Frame frame_;
    float XVERSCHIEBUNG_ = 0, YVERSCHIEBUNG_ = 0;
    AxisDivision xAxis_, yAxis_;
    float rotatedWidth_ = 0;  // of the last TEXTGEDREHT run, in the units of the scale
    // The load scale MSP last read or stored, for the record and frame it belongs to.
    struct LoadScale {
        std::int32_t id;
        std::int16_t frame;
        float MSP;
    };
    std::optional<LoadScale> loadScale_;
};

}  // namespace velm
