#pragma once
// The output object of the drawing code: a picture box or the printer. It keeps a scale
// (twips, pixels, millimetres or a user scale with its own corners), the pen, fill and font
// state and the current position, and draws lines, boxes, circles, arcs, points and text in
// the units of that scale (x to the right, y downward).
//
// Font objects are shared: the surface's font is a reference, so that a caller can keep it
// (a font cache) and select it again later; changing the size or face through the surface
// changes the selected font object itself.

#include <QChar>
#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace velm {

// Colours as the drawing code passes them: 0x00BBGGRR; values with the top bit set are
// system colours (0x80000000 | index, e.g. 0x80000005 the window background).
using VbColor = std::int32_t;

constexpr VbColor rgb(int r, int g, int b)
{
    return static_cast<VbColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr VbColor kBlack = 0;
constexpr VbColor kWhite = rgb(255, 255, 255);
constexpr VbColor kWindowBackground = static_cast<VbColor>(0x80000005u);

QColor toQColor(VbColor c);
VbColor fromQColor(const QColor& c);

// The character with the given code in the Windows ANSI code page (1252); VbError 5 outside
// 0..255.
QChar ansiChar(int code);
// Text written in the code points of the "Symbol" face, as the Greek letters and signs it
// shows (a -> alpha, r -> rho, ...); other characters stay.
QString symbolToUnicode(const QString& text);
// The installed metric-compatible family (texts measure as in the Windows faces) that stands in
// for a face name: "Arial" -> "Liberation Sans",
// "Times New Roman" -> "Liberation Serif", "Courier New" -> "Liberation Mono",
// "Symbol" -> "Liberation Sans" (its text is mapped by symbolToUnicode).
QString resolveFontFamily(const QString& face);
// A window's font of a face name, in points, as the installed stand-in family.
QFont windowFont(const QString& face, double points, bool bold = false);
bool isSymbolFace(const QString& face);

// A font object: face, size in points and style.
struct Font {
    QString name = QStringLiteral("Arial");
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int weight = 400;

    void setBold(bool b)
    {
        bold = b;
        weight = b ? 700 : 400;
    }
    bool operator==(const Font&) const = default;
};
using FontRef = std::shared_ptr<Font>;
inline FontRef newFont() { return std::make_shared<Font>(); }

// The font record of a device-level text output (a rotated text): height in pixels
// (positive = cell height, negative = character height), escapement and orientation in
// tenths of a degree counter-clockwise, weight 0..1000 (0 = normal).
struct LogicalFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    QString faceName;
    bool operator==(const LogicalFont&) const = default;
};

enum class ScaleMode { User = 0, Twips = 1, Points = 2, Pixels = 3, Inches = 5, Millimetres = 6, Centimetres = 7 };

// Draw styles (pen): only a width of one pixel shows the dashed styles.
namespace drawstyle {
constexpr int Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Transparent = 5, InsideSolid = 6;
}
// Fill styles of boxes and circles.
namespace fillstyle {
constexpr int Solid = 0, Transparent = 1, Horizontal = 2, Vertical = 3, UpwardDiagonal = 4, DownwardDiagonal = 5,
              Cross = 6, DiagonalCross = 7;
}
constexpr int kCopyPen = 13;

class Surface {
public:
    Surface();
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // --- the device ---
    // The control's name (the printer has none).
    virtual QString name() const { return {}; }
    virtual bool isPrinter() const { return false; }
    // Drawing area in device pixels.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // Logical pixels per inch (96 on screen, the printer's resolution on paper).
    virtual double dpiX() const = 0;
    virtual double dpiY() const = 0;
    double pixelsPerMillimetreX() const { return dpiX() / 25.4; }
    double pixelsPerMillimetreY() const { return dpiY() / 25.4; }
    // The object's size in twips (1440 to the inch).
    virtual double widthTwips() const { return pixelWidth() * 1440.0 / dpiX(); }
    virtual double heightTwips() const { return pixelHeight() * 1440.0 / dpiY(); }
    // Follows a resize of the control it draws for; a device that takes its size from its
    // control (a picture box) or has a fixed one (paper) ignores it.
    virtual void resizeTwips(double widthTwips, double heightTwips) { (void)widthTwips, (void)heightTwips; }

    // --- the scale ---
    ScaleMode scaleMode() const { return scaleMode_; }
    // A unit scale: the origin goes to the top-left corner. User keeps the current corners.
    void setScaleMode(ScaleMode mode);
    // A user scale with (x1, y1) at the top-left corner and (x2, y2) at the bottom-right.
    void setScale(double x1, double y1, double x2, double y2);
    // Back to the unit scale of the mode (twips for a picture box and the printer).
    void resetScale() { setScaleMode(ScaleMode::Twips); }
    double scaleLeft() const { return scaleLeft_; }
    double scaleTop() const { return scaleTop_; }
    double scaleWidth() const;
    double scaleHeight() const;
    // The object's width and height in pixels, read on the pixel scale; the scale it had is set
    // again afterwards (a user scale from its corners).
    QSizeF pixelScaleSize();
    // Each setter switches to a user scale.
    void setScaleLeft(double v);
    void setScaleTop(double v);
    void setScaleWidth(double v);
    void setScaleHeight(double v);
    // Converts a width or height between two scales (User = the current scale).
    double scaleX(double value, ScaleMode from, ScaleMode to) const;
    double scaleY(double value, ScaleMode from, ScaleMode to) const;
    // Current scale <-> device pixels (positions).
    double toPixelX(double x) const;
    double toPixelY(double y) const;
    double fromPixelX(double px) const;
    double fromPixelY(double py) const;

    // --- pen, fill and position ---
    VbColor foreColor() const { return foreColor_; }
    void setForeColor(VbColor c) { foreColor_ = c; }
    VbColor backColor() const { return backColor_; }
    void setBackColor(VbColor c) { backColor_ = c; }
    int drawStyle() const { return drawStyle_; }
    void setDrawStyle(int s);
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels);  // at least 1 (VbError 380 below)
    int drawMode() const { return drawMode_; }
    void setDrawMode(int m) { drawMode_ = m; }
    int fillStyle() const { return fillStyle_; }
    void setFillStyle(int s);
    VbColor fillColor() const { return fillColor_; }
    void setFillColor(VbColor c) { fillColor_ = c; }
    bool fontTransparent() const { return fontTransparent_; }
    void setFontTransparent(bool t) { fontTransparent_ = t; }
    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }

    // --- the font ---
    // The selected font object (never null).
    FontRef fontObject() const { return font_; }
    // Selects a font object (a null reference selects a new default font).
    void setFontObject(FontRef f);
    QString fontName() const { return font_->name; }
    void setFontName(const QString& face) { font_->name = face; }
    // The size as the device took it: a whole number of pixels (10 points at 96 dpi: 9.75).
    double fontSize() const { return font_->size; }
    void setFontSize(double points);
    bool fontBold() const { return font_->bold; }
    void setFontBold(bool b) { font_->setBold(b); }
    bool fontItalic() const { return font_->italic; }
    void setFontItalic(bool b) { font_->italic = b; }
    bool fontUnderline() const { return font_->underline; }
    void setFontUnderline(bool b) { font_->underline = b; }
    bool fontStrikethrough() const { return font_->strikethrough; }
    void setFontStrikethrough(bool b) { font_->strikethrough = b; }
    // The size in points that this device gives a font of the given size.
    double deviceFontSize(double points) const;
    // The character height in device pixels of a font of the given size.
    int fontPixelSize(double points) const;

    // --- drawing, in the units of the scale ---
    // A line in the given colour (else the fore colour); the current position goes to the end.
    void line(double x1, double y1, double x2, double y2, std::optional<VbColor> color = {});
    // A line from the current position.
    void lineTo(double x, double y, std::optional<VbColor> color = {});
    // A box: outline in the colour, inside by the fill style and fill colour.
    void box(double x1, double y1, double x2, double y2, std::optional<VbColor> color = {});
    // A box filled with its outline colour.
    void filledBox(double x1, double y1, double x2, double y2, std::optional<VbColor> color = {});
    // A circle, ellipse or arc. The radius is in horizontal units; start and end angles in
    // radians counter-clockwise from 3 o'clock (a negative angle also draws the radius to it);
    // aspect = height / width. Full circles and pies take the fill style.
    void circle(double x, double y, double radius, std::optional<VbColor> color = {},
                std::optional<double> start = {}, std::optional<double> end = {}, double aspect = 1.0);
    // One point, drawWidth pixels across.
    void pset(double x, double y, std::optional<VbColor> color = {});
    // Prints the text at the current position (top-left of its cell) in the font and fore
    // colour; the current x moves on by the text's width.
    void print(const QString& text);
    // Width and height of one line of text in the selected font, in the units of the scale.
    double textWidth(const QString& text) const;
    double textHeight(const QString& text) const;
    // Device-level text output at pixel (px, py) with a font record of its own (its top-left
    // cell corner at the point; rotated counter-clockwise by the escapement); fore colour,
    // background as fontTransparent. The current position does not move.
    void textOut(int px, int py, const QString& text, const LogicalFont& font);
    // The width of a text as textOut draws it with that font record, in the units of the scale
    // (along its baseline).
    double textOutWidth(const QString& text, const LogicalFont& font) const;
    // Clears to the back colour; the current position goes to the scale origin.
    void cls();

protected:
    // Device primitives, in device pixels (double precision).
    virtual void deviceLine(double x1, double y1, double x2, double y2, VbColor color) = 0;
    virtual void deviceBox(double x1, double y1, double x2, double y2, VbColor color, bool filledWithColor) = 0;
    virtual void deviceEllipse(double cx, double cy, double rx, double ry, VbColor color, std::optional<double> start,
                               std::optional<double> end) = 0;
    virtual void devicePoint(double x, double y, VbColor color) = 0;
    virtual void deviceText(double x, double y, const QString& text) = 0;
    virtual void deviceTextOut(int px, int py, const QString& text, const LogicalFont& font) = 0;
    virtual void deviceClear() = 0;
    // Text metrics in device pixels in the selected font.
    virtual double deviceTextWidth(const QString& text) const = 0;
    virtual double deviceTextHeight(const QString& text) const = 0;
    // The width in device pixels of a text drawn by deviceTextOut; by default the width in the
    // selected font, scaled by the ratio of the record's cell height to the font's.
    virtual double deviceTextOutWidth(const QString& text, const LogicalFont& font) const;

    // The device changed size: a unit scale follows it, a user scale keeps its corners.
    void deviceResized();

private:
    double unitsPerPixelX(ScaleMode m) const;
    double unitsPerPixelY(ScaleMode m) const;

    ScaleMode scaleMode_ = ScaleMode::Twips;
    double scaleLeft_ = 0, scaleTop_ = 0;
    double userWidth_ = 0, userHeight_ = 0;  // user scale only
    VbColor foreColor_ = kBlack;
    VbColor backColor_ = kWhite;
    int drawStyle_ = drawstyle::Solid;
    int drawWidth_ = 1;
    int drawMode_ = kCopyPen;
    int fillStyle_ = fillstyle::Transparent;
    VbColor fillColor_ = kBlack;
    bool fontTransparent_ = true;
    double currentX_ = 0, currentY_ = 0;
    FontRef font_;
};

}  // namespace velm
