/*
 * Stands in for a drawing device: the device calls arrive with pixel positions, are converted back
 * to the units of the scale in force and are appended to ops_ as Op records. Tests then read the
 * list through ops(), texts() or describe(). start() stamps each Op with the pen, fill and font
 * state of that moment, so a later change to the surface leaves earlier records alone. Pixel sizes
 * and text measures are computed from the twip size, the resolution and the metrics.
 */
#include "testing/RecordingSurface.h"

#include <cmath>

namespace velm {

RecordingSurface::RecordingSurface(double widthTwips, double heightTwips, double dpi)
    : RecordingSurface(widthTwips, heightTwips, dpi, Metrics{})
{
}

RecordingSurface::RecordingSurface(double widthTwips, double heightTwips, double dpi, Metrics metrics)
    : widthTwips_(widthTwips), heightTwips_(heightTwips), dpi_(dpi), metrics_(metrics)
{
}

std::unique_ptr<RecordingSurface> RecordingSurface::millimetres(double widthMm, double heightMm, double dpi)
{
    // 1440 twips per inch over 25.4 mm is about 56.693, rounded here to 56.7: 100 mm become 5670
    // twips, which at 96 dpi are 378 pixels.
    return std::make_unique<RecordingSurface>(widthMm * 56.7, heightMm * 56.7, dpi);
}

// A twip is 1/1440 inch: 13608 twips at 96 dpi come to 907.2 and round to 907 pixels.
int RecordingSurface::pixelWidth() const { return int(std::lround(widthTwips_ * dpi_ / 1440.0)); }

int RecordingSurface::pixelHeight() const { return int(std::lround(heightTwips_ * dpi_ / 1440.0)); }

void RecordingSurface::resizeTwips(double widthTwips, double heightTwips)
{
    widthTwips_ = widthTwips;
    heightTwips_ = heightTwips;
    // Comes after both sizes are stored, so that anything worked out from the device size sees the
    // new values.
    deviceResized();
}

std::vector<RecordingSurface::Op> RecordingSurface::ops(Kind kind) const
{
    std::vector<Op> out;
    for (const Op& op : ops_)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

QStringList RecordingSurface::texts() const
{
    QStringList out;
    for (const Op& op : ops_)
        if (op.kind == Kind::Text || op.kind == Kind::TextOut)
            out << op.text;
    return out;
}

QStringList RecordingSurface::describe() const
{
    // Six significant digits hide the rounding noise of the pixel conversion: 56.69999999 prints
    // as 56.7. Numbers of a million and more switch to exponent form, 1234567 to 1.23457e+06.
    auto n = [](double v) { return QString::number(v, 'g', 6); };
    QStringList out;
    for (const Op& op : ops_) {
        switch (op.kind) {
        case Kind::Line:
            out << QStringLiteral("Line %1,%2-%3,%4").arg(n(op.x1), n(op.y1), n(op.x2), n(op.y2));
            break;
        case Kind::Box:
        case Kind::FilledBox:
            out << QStringLiteral("%1 %2,%3-%4,%5")
                       .arg(op.kind == Kind::Box ? QStringLiteral("Box") : QStringLiteral("FilledBox"), n(op.x1),
                            n(op.y1), n(op.x2), n(op.y2));
            break;
        case Kind::Circle: out << QStringLiteral("Circle %1,%2 r%3").arg(n(op.x1), n(op.y1), n(op.radius)); break;
        case Kind::Point: out << QStringLiteral("Point %1,%2").arg(n(op.x1), n(op.y1)); break;
        case Kind::Text:
            // The strings go into one arg() call, which replaces the markers in a single pass, so
            // a "%2" inside the drawn text stays as it is.
            out << QStringLiteral("Text '%1' @%2,%3 %4 %5").arg(op.text, n(op.x1), n(op.y1), op.font.name, n(op.font.size));
            break;
        case Kind::TextOut:
            // Printed in device pixels with the height and escapement of the logical font, unlike
            // the other kinds, whose positions are in user units.
            out << QStringLiteral("TextOut '%1' @%2,%3 %4 h%5 e%6")
                       .arg(op.text)
                       .arg(op.px)
                       .arg(op.py)
                       .arg(op.logicalFont.faceName)
                       .arg(op.logicalFont.height)
                       .arg(op.logicalFont.escapement);
            break;
        case Kind::Clear: out << QStringLiteral("Clear"); break;
        }
    }
    return out;
}

// Builds the part that all operations share; the caller adds geometry or text. The colour is a
// parameter because its source differs: lines, boxes, circles and points bring their own, texts
// use foreColor() and a clear uses backColor().
RecordingSurface::Op RecordingSurface::start(Kind kind, VbColor color) const
{
    Op op;
    op.kind = kind;
    op.color = color;
    op.drawWidth = drawWidth();
    op.drawStyle = drawStyle();
    op.drawMode = drawMode();
    op.fillStyle = fillStyle();
    op.fillColor = fillColor();
    op.fontTransparent = fontTransparent();
    op.font = *fontObject();
    return op;
}

void RecordingSurface::deviceLine(double x1, double y1, double x2, double y2, VbColor color)
{
    Op op = start(Kind::Line, color);
    // Converted at the time of the call, so a test can compare with the numbers it drew with, and
    // a later change of scale does not touch the record.
    op.x1 = fromPixelX(x1);
    op.y1 = fromPixelY(y1);
    op.x2 = fromPixelX(x2);
    op.y2 = fromPixelY(y2);
    ops_.push_back(std::move(op));
}

void RecordingSurface::deviceBox(double x1, double y1, double x2, double y2, VbColor color, bool filledWithColor)
{
    Op op = start(filledWithColor ? Kind::FilledBox : Kind::Box, color);
    op.x1 = fromPixelX(x1);
    op.y1 = fromPixelY(y1);
    op.x2 = fromPixelX(x2);
    op.y2 = fromPixelY(y2);
    ops_.push_back(std::move(op));
}

void RecordingSurface::deviceEllipse(double cx, double cy, double rx, double ry, VbColor color,
                                     std::optional<double> start_, std::optional<double> end)
{
    Op op = start(Kind::Circle, color);
    op.x1 = fromPixelX(cx);
    op.y1 = fromPixelY(cy);
    // The longer half-axis counts as the radius: rx 40 and ry 20 give 40 pixels with aspect 0.5,
    // rx 20 and ry 40 give 40 pixels with aspect 2. It is converted as a length with scaleX(), not
    // as a position with fromPixelX().
    op.radius = scaleX(std::max(rx, ry), ScaleMode::Pixels, ScaleMode::User);
    // A zero rx would divide by zero, so the aspect falls back to 1.
    op.aspect = rx > 0 ? ry / rx : 1.0;
    op.start = start_;
    op.end = end;
    ops_.push_back(std::move(op));
}

void RecordingSurface::devicePoint(double x, double y, VbColor color)
{
    Op op = start(Kind::Point, color);
    op.x1 = fromPixelX(x);
    op.y1 = fromPixelY(y);
    ops_.push_back(std::move(op));
}

void RecordingSurface::deviceText(double x, double y, const QString& text)
{
    Op op = start(Kind::Text, foreColor());
    op.x1 = fromPixelX(x);
    op.y1 = fromPixelY(y);
    op.text = text;
    ops_.push_back(std::move(op));
}

void RecordingSurface::deviceTextOut(int px, int py, const QString& text, const LogicalFont& font)
{
    Op op = start(Kind::TextOut, foreColor());
    // The pixel position is kept as given; x1 and y1 hold the same point in user units, so it can
    // be compared with the other operations.
    op.px = px;
    op.py = py;
    op.x1 = fromPixelX(px);
    op.y1 = fromPixelY(py);
    op.text = text;
    op.logicalFont = font;
    ops_.push_back(std::move(op));
}

// A clear is recorded like any operation and does not empty the list, so a test can tell what was
// drawn before it from what came after.
void RecordingSurface::deviceClear() { ops_.push_back(start(Kind::Clear, backColor())); }

double RecordingSurface::deviceTextWidth(const QString& text) const
{
    const double mm = text.size() * metrics_.charWidthPerPoint * fontSize();
    return mm * dpi_ / 25.4;
}

// The text itself does not count, so an empty text is as high as any other: 10 points with the
// default 0.4 are 4 mm, about 15.1 pixels at 96 dpi.
double RecordingSurface::deviceTextHeight(const QString&) const
{
    return metrics_.heightPerPoint * fontSize() * dpi_ / 25.4;
}

}  // namespace velm
