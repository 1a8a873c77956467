/*
 * Turns drawing calls given in scale units into calls on a device's pixel-level primitives, and
 * holds the colour, character-code and font-name conversions that go with them. Positions pass
 * through toPixelX and toPixelY, which subtract the scale origin and divide by the units per
 * pixel; measured text widths and heights come back multiplied by the same factor. Unit scales
 * derive that factor from the device resolution, a user scale from its stored extent and the
 * current pixel size. The drawing methods in scale units share one current position, which they
 * update after the device call, so an exception during conversion leaves it where it was.
 */
#include "platform/draw/Surface.h"

#include "platform/core/VbError.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace velm {

namespace {

// Windows-1252 codes 0x80..0x9F; the others equal their Latin-1 code points.
constexpr char16_t kAnsi80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The ANSI code of a character, -1 when the code page has none.
int ansiCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The index in the table is the code minus 0x80: U+20AC sits at index 0 and gives 0x80. A
    // character such as U+0080, which is neither in the table nor in the ranges above, ends up as
    // -1.
    for (int i = 0; i < 32; ++i)
        if (kAnsi80[i] == u)
            return 0x80 + i;
    return -1;
}

// What the "Symbol" face shows for an ANSI code (0 = the code itself).
char16_t symbolGlyph(int code)
{
    static const char16_t upper[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
                                       0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1,
                                       0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
    static const char16_t lower[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9,
                                       0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1,
                                       0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
    // The tables follow the Latin letter order, not the Greek alphabet: 'C' has index 2 and gives
    // chi (0x03A7). A new entry must keep the slot of its Latin letter.
    if (code >= 'A' && code <= 'Z')
        return upper[code - 'A'];
    if (code >= 'a' && code <= 'z')
        return lower[code - 'a'];
    switch (code) {
    case 0x22: return 0x2200;
    case 0x24: return 0x2203;
    case 0x27: return 0x220B;
    case 0x2A: return 0x2217;
    case 0x2D: return 0x2212;
    case 0x40: return 0x2245;
    case 0x5C: return 0x2234;
    case 0x5E: return 0x22A5;
    case 0x7E: return 0x223C;
    case 0xA1: return 0x03D2;
    case 0xA2: return 0x2032;
    case 0xA3: return 0x2264;
    case 0xA4: return 0x2044;
    case 0xA5: return 0x221E;
    case 0xA6: return 0x0192;
    case 0xA7: return 0x2663;
    case 0xA8: return 0x2666;
    case 0xA9: return 0x2665;
    case 0xAA: return 0x2660;
    case 0xAB: return 0x2194;
    case 0xAC: return 0x2190;
    case 0xAD: return 0x2191;
    case 0xAE: return 0x2192;
    case 0xAF: return 0x2193;
    case 0xB0: return 0x00B0;
    case 0xB1: return 0x00B1;
    case 0xB2: return 0x2033;
    case 0xB3: return 0x2265;
    case 0xB4: return 0x00D7;
    case 0xB5: return 0x221D;
    case 0xB6: return 0x2202;
    case 0xB7: return 0x2022;
    case 0xB8: return 0x00F7;
    case 0xB9: return 0x2260;
    case 0xBA: return 0x2261;
    case 0xBB: return 0x2248;
    case 0xBC: return 0x2026;
    case 0xBF: return 0x21B5;
    case 0xC0: return 0x2135;
    case 0xC5: return 0x2295;
    case 0xC6: return 0x2205;
    case 0xC7: return 0x2229;
    case 0xC8: return 0x222A;
    case 0xD0: return 0x2220;
    case 0xD1: return 0x2207;
    case 0xD5: return 0x220F;
    case 0xD6: return 0x221A;
    case 0xD7: return 0x22C5;
    case 0xD8: return 0x00AC;
    case 0xD9: return 0x2227;
    case 0xDA: return 0x2228;
    case 0xE5: return 0x2211;
    case 0xF2: return 0x222B;
    default: return 0;
    }
}

}  // namespace

QColor toQColor(VbColor c)
{
    // The unsigned copy keeps the top-bit test and the shifts free of sign extension, since system
    // colours are negative as a VbColor.
    const auto u = static_cast<std::uint32_t>(c);
    // The low byte selects a palette role, looked up on each call, so the result follows the
    // application's palette at that moment. 0x80000005 has the low byte 0x05 and gives the Base
    // colour; an index without a case falls back to the Window colour.
    if (u & 0x80000000u) {
        const QPalette pal = QGuiApplication::palette();
        switch (u & 0xFFu) {
        case 0x05: return pal.color(QPalette::Base);        // window background
        case 0x08: return pal.color(QPalette::Text);        // window text
        case 0x0F: return pal.color(QPalette::Button);      // button face
        case 0x10: return pal.color(QPalette::Dark);        // button shadow
        case 0x12: return pal.color(QPalette::ButtonText);  // button text
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x18: return pal.color(QPalette::ToolTipBase);
        default: return pal.color(QPalette::Window);
        }
    }
    // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

// The alpha channel is dropped. A system colour that went through toQColor comes back as plain RGB
// and no longer follows the palette.
VbColor fromQColor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

QChar ansiChar(int code)
{
    if (code < 0 || code > 255)
        throw VbError(vberr::InvalidProcedureCall);
    // These 32 codes differ from Latin-1, so they go through the table; the remaining codes are
    // their own code points.
    if (code >= 0x80 && code < 0xA0)
        return QChar(kAnsi80[code - 0x80]);
    return QChar(char16_t(code));
}

// Apply this once per text, because some results are themselves codes with another glyph: 0xB4
// becomes U+00D7, and a second pass would turn that into U+22C5.
QString symbolToUnicode(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const int code = ansiCode(c);
        // Characters outside the code page, such as Greek letters already in Unicode, stay as they
        // are.
        if (code < 0)
            continue;
        if (const char16_t g = symbolGlyph(code))
            c = QChar(g);
    }
    return out;
}

bool isSymbolFace(const QString& face) { return face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0; }

QString resolveFontFamily(const QString& face)
{
    // An empty name gets the sans family too. Names are compared without regard to case, and a
    // face not listed here is returned unchanged.
    if (face.isEmpty() || isSymbolFace(face) || face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0
        || face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (face.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (face.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return face;
}

QFont windowFont(const QString& face, double points, bool bold)
{
    QFont f(resolveFontFamily(face));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Starting with a font object, together with the null check in setFontObject, keeps font_
// non-null; the font accessors dereference it without a test.
Surface::Surface() : font_(newFont()) {}

Surface::~Surface() = default;

// How many units of the scale one pixel covers: at 96 dpi, twips give 1440 / 96 = 15. For a user
// scale the result has the sign of the extent, so it is negative when the right edge has the
// smaller coordinate.
double Surface::unitsPerPixelX(ScaleMode m) const
{
    switch (m) {
    case ScaleMode::User: {
        const int pw = pixelWidth();
        // A surface without any width has no user units per pixel, so this raises an error instead
        // of dividing by zero.
        if (pw <= 0)
            throw VbError(vberr::DivisionByZero);
        return userWidth_ / pw;
    }
    case ScaleMode::Twips: return 1440.0 / dpiX();
    case ScaleMode::Points: return 72.0 / dpiX();
    case ScaleMode::Pixels: return 1.0;
    case ScaleMode::Inches: return 1.0 / dpiX();
    case ScaleMode::Millimetres: return 25.4 / dpiX();
    case ScaleMode::Centimetres: return 2.54 / dpiX();
    }
    return 1.0;
}

double Surface::unitsPerPixelY(ScaleMode m) const
{
    switch (m) {
    case ScaleMode::User: {
        const int ph = pixelHeight();
        if (ph <= 0)
            throw VbError(vberr::DivisionByZero);
        return userHeight_ / ph;
    }
    case ScaleMode::Twips: return 1440.0 / dpiY();
    case ScaleMode::Points: return 72.0 / dpiY();
    case ScaleMode::Pixels: return 1.0;
    case ScaleMode::Inches: return 1.0 / dpiY();
    case ScaleMode::Millimetres: return 25.4 / dpiY();
    case ScaleMode::Centimetres: return 2.54 / dpiY();
    }
    return 1.0;
}

void Surface::setScaleMode(ScaleMode mode)
{
    if (mode == ScaleMode::User) {
        // The extent must be read before the mode changes, because scaleWidth() and scaleHeight()
        // return the stored user values once the mode is User. The origin is left alone, so the
        // corners keep their coordinates. When the scale is already a user scale, nothing changes.
        if (scaleMode_ != ScaleMode::User) {
            userWidth_ = scaleWidth();
            userHeight_ = scaleHeight();
            scaleMode_ = ScaleMode::User;
        }
        return;
    }
    // The old user extent stays stored but is replaced on the next switch to User. The current
    // position is not converted: its numbers stay and are read in the new units from here on.
    scaleMode_ = mode;
    scaleLeft_ = scaleTop_ = 0;
}

void Surface::setScale(double x1, double y1, double x2, double y2)
{
    // Equal corners would give a zero extent, which the position conversions cannot divide by.
    // Reversed corners are accepted and flip the axis: with y1 = 100, y2 = 0 on 200 pixels a pixel
    // is -0.5 units, so y = 100 lands on pixel 0 and y = 0 on pixel 200.
    if (x1 == x2 || y1 == y2)
        throw VbError(vberr::InvalidProcedureCall);
    scaleMode_ = ScaleMode::User;
    scaleLeft_ = x1;
    scaleTop_ = y1;
    userWidth_ = x2 - x1;
    userHeight_ = y2 - y1;
}

double Surface::scaleWidth() const
{
    return scaleMode_ == ScaleMode::User ? userWidth_ : pixelWidth() * unitsPerPixelX(scaleMode_);
}

double Surface::scaleHeight() const
{
    return scaleMode_ == ScaleMode::User ? userHeight_ : pixelHeight() * unitsPerPixelY(scaleMode_);
}

QSizeF Surface::pixelScaleSize()
{
    // The corners are saved first because switching to pixels resets the origin to zero. A unit
    // scale needs just its mode back, as its origin is zero anyway.
    const ScaleMode mode = scaleMode_;
    const double left = scaleLeft_, top = scaleTop_;
    const double right = left + scaleWidth(), lower = top + scaleHeight();
    setScaleMode(ScaleMode::Pixels);
    const QSizeF size(scaleWidth(), scaleHeight());
    if (mode == ScaleMode::User)
        setScale(left, top, right, lower);
    else
        setScaleMode(mode);
    return size;
}

void Surface::setScaleLeft(double v)
{
    // The extent is kept, so moving the left edge moves the right edge by the same amount.
    setScaleMode(ScaleMode::User);
    scaleLeft_ = v;
}

void Surface::setScaleTop(double v)
{
    setScaleMode(ScaleMode::User);
    scaleTop_ = v;
}

void Surface::setScaleWidth(double v)
{
    if (v == 0)
        throw VbError(vberr::InvalidPropertyValue);
    // The switch comes before the assignment: coming from a unit scale it stores the current
    // extent in userWidth_ and would overwrite the new value.
    setScaleMode(ScaleMode::User);
    userWidth_ = v;
}

void Surface::setScaleHeight(double v)
{
    if (v == 0)
        throw VbError(vberr::InvalidPropertyValue);
    setScaleMode(ScaleMode::User);
    userHeight_ = v;
}

double Surface::scaleX(double value, ScaleMode from, ScaleMode to) const
{
    // Goes through pixels and ignores the origin, so it suits lengths, not positions. At 96 dpi,
    // 1440 twips are 1440 / 15 = 96 pixels, which make 1 inch.
    return value / unitsPerPixelX(from) * unitsPerPixelX(to);
}

double Surface::scaleY(double value, ScaleMode from, ScaleMode to) const
{
    return value / unitsPerPixelY(from) * unitsPerPixelY(to);
}

double Surface::toPixelX(double x) const
{
    const double u = unitsPerPixelX(scaleMode_);
    // A zero factor can arise when the switch to a user scale happened while the surface had no
    // width: the stored extent is then 0 and stays so after the surface grows.
    if (u == 0)
        throw VbError(vberr::DivisionByZero);
    return (x - scaleLeft_) / u;
}

double Surface::toPixelY(double y) const
{
    const double u = unitsPerPixelY(scaleMode_);
    if (u == 0)
        throw VbError(vberr::DivisionByZero);
    return (y - scaleTop_) / u;
}

// The inverse of toPixelX: the origin is added after scaling, where toPixelX subtracts it before
// dividing.
double Surface::fromPixelX(double px) const { return px * unitsPerPixelX(scaleMode_) + scaleLeft_; }

double Surface::fromPixelY(double py) const { return py * unitsPerPixelY(scaleMode_) + scaleTop_; }

void Surface::setDrawStyle(int s)
{
    if (s < 0 || s > 6)
        throw VbError(vberr::InvalidPropertyValue);
    drawStyle_ = s;
}

void Surface::setDrawWidth(int pixels)
{
    if (pixels < 1)
        throw VbError(vberr::InvalidPropertyValue);
    drawWidth_ = pixels;
}

void Surface::setFillStyle(int s)
{
    if (s < 0 || s > 7)
        throw VbError(vberr::InvalidPropertyValue);
    fillStyle_ = s;
}

void Surface::setFontObject(FontRef f) { font_ = f ? std::move(f) : newFont(); }

int Surface::fontPixelSize(double points) const
{
    // Rounds to the nearest whole pixel, with a minimum of 1 so that tiny sizes keep a height. At
    // 96 dpi, 8 points are 10.67 pixels and become 11.
    const int px = int(std::floor(points * dpiY() / 72.0 + 0.5));
    return px < 1 ? 1 : px;
}

double Surface::deviceFontSize(double points) const { return fontPixelSize(points) * 72.0 / dpiY(); }

void Surface::setFontSize(double points)
{
    if (points <= 0 || points > 2160)
        throw VbError(vberr::InvalidPropertyValue);
    // The stored size is the rounded one, so 8 points at 96 dpi read back as 8.25. Setting 8.25
    // again gives 11 pixels and the same value.
    font_->size = deviceFontSize(points);
}

void Surface::line(double x1, double y1, double x2, double y2, std::optional<VbColor> color)
{
    // All four coordinates are converted before the position moves, which lets lineTo pass the
    // current position as the start point.
    deviceLine(toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2), color.value_or(foreColor_));
    currentX_ = x2;
    currentY_ = y2;
}

void Surface::lineTo(double x, double y, std::optional<VbColor> color) { line(currentX_, currentY_, x, y, color); }

void Surface::box(double x1, double y1, double x2, double y2, std::optional<VbColor> color)
{
    deviceBox(toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2), color.value_or(foreColor_), false);
    currentX_ = x2;
    currentY_ = y2;
}

void Surface::filledBox(double x1, double y1, double x2, double y2, std::optional<VbColor> color)
{
    deviceBox(toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2), color.value_or(foreColor_), true);
    currentX_ = x2;
    currentY_ = y2;
}

void Surface::circle(double x, double y, double radius, std::optional<VbColor> color, std::optional<double> start,
                     std::optional<double> end, double aspect)
{
    if (aspect <= 0)
        throw VbError(vberr::InvalidProcedureCall);
    // The absolute value keeps the radius positive on a scale that runs from right to left.
    double rx = std::abs(radius / unitsPerPixelX(scaleMode_));
    double ry = rx * aspect;
    // The radius belongs to the longer axis. With a radius of 100 pixels, aspect 0.5 gives 100 by
    // 50, while aspect 2 gives 50 by 100.
    if (aspect > 1) {
        ry = rx;
        rx = ry / aspect;
    }
    deviceEllipse(toPixelX(x), toPixelY(y), rx, ry, color.value_or(foreColor_), start, end);
    currentX_ = x;
    currentY_ = y;
}

void Surface::pset(double x, double y, std::optional<VbColor> color)
{
    devicePoint(toPixelX(x), toPixelY(y), color.value_or(foreColor_));
    currentX_ = x;
    currentY_ = y;
}

void Surface::print(const QString& text)
{
    deviceText(toPixelX(currentX_), toPixelY(currentY_), text);
    // The text is drawn first, at the old position. On a reversed user scale textWidth is
    // negative, so the position still moves to the right on the device. The y position stays, so a
    // following print continues on the same line.
    currentX_ += textWidth(text);
}

double Surface::textWidth(const QString& text) const
{
    return deviceTextWidth(text) * unitsPerPixelX(scaleMode_);
}

double Surface::textHeight(const QString& text) const
{
    return deviceTextHeight(text) * unitsPerPixelY(scaleMode_);
}

void Surface::textOut(int px, int py, const QString& text, const LogicalFont& font) { deviceTextOut(px, py, text, font); }

double Surface::textOutWidth(const QString& text, const LogicalFont& font) const
{
    return deviceTextOutWidth(text, font) * unitsPerPixelX(scaleMode_);
}

double Surface::deviceTextOutWidth(const QString& text, const LogicalFont& font) const
{
    const double h = deviceTextHeight(text);
    const double w = deviceTextWidth(text);
    // Scales in proportion to the heights: a text 60 pixels wide in a 15 pixel high font measures
    // 120 for a record height of 30. A zero or negative record height, or a font height of zero,
    // leaves the width unscaled.
    return font.height > 0 && h > 0 ? w * font.height / h : w;
}

void Surface::cls()
{
    deviceClear();
    // The origin of a user scale need not be zero, so the position is taken from the scale and
    // maps to pixel (0, 0).
    currentX_ = scaleLeft_;
    currentY_ = scaleTop_;
}

void Surface::deviceResized()
{
    // Nothing to keep for a unit scale; a user scale keeps its corners on the new size.
}

}  // namespace velm
