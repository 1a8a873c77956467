#pragma once
// A Surface for tests: it records every operation in the units of the scale in force (the
// caller's millimetres, twips, ...) with the state it was drawn in, and measures text with
// fixed metrics instead of real fonts, so that drawing is asserted without a font installed:
// a character is charWidthPerPoint x size millimetres wide, a line heightPerPoint x size high.

#include "platform/draw/Surface.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace velm {

class RecordingSurface : public Surface {
public:
    struct Metrics {
        double charWidthPerPoint = 0.2;  // mm per character and point
        double heightPerPoint = 0.4;     // mm per point
    };

    enum class Kind { Line, Box, FilledBox, Circle, Point, Text, TextOut, Clear };

    // One recorded operation. Positions are in the units of the scale at the time of the call:
    // Line/Box/FilledBox (x1, y1)-(x2, y2); Circle centre (x1, y1), radius, start, end, aspect;
    // Point (x1, y1); Text at (x1, y1) with its font; TextOut at pixels (px, py) with its
    // font record.
    struct Op {
        Kind kind = Kind::Line;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        double radius = 0, aspect = 1;
        std::optional<double> start, end;
        int px = 0, py = 0;
        QString text;
        Font font;
        LogicalFont logicalFont;
        VbColor color = 0;
        int drawWidth = 1;
        int drawStyle = 0;
        int drawMode = kCopyPen;
        int fillStyle = fillstyle::Transparent;
        VbColor fillColor = 0;
        bool fontTransparent = true;
    };

    // A device of the given size in twips (a 240 x 130 mm picture box: 13608 x 7371) at the
    // given resolution.
    RecordingSurface(double widthTwips, double heightTwips, double dpi = 96.0);
    RecordingSurface(double widthTwips, double heightTwips, double dpi, Metrics metrics);
    // In millimetres, at 56.7 twips to the millimetre.
    static std::unique_ptr<RecordingSurface> millimetres(double widthMm, double heightMm, double dpi = 96.0);

    QString name() const override { return name_; }
    void setName(const QString& n) { name_ = n; }
    bool isPrinter() const override { return printer_; }
    void setPrinter(bool p) { printer_ = p; }
    int pixelWidth() const override;
    int pixelHeight() const override;
    double dpiX() const override { return dpi_; }
    double dpiY() const override { return dpi_; }
    double widthTwips() const override { return widthTwips_; }
    double heightTwips() const override { return heightTwips_; }
    void resizeTwips(double widthTwips, double heightTwips) override;
    const Metrics& metrics() const { return metrics_; }

    const std::vector<Op>& ops() const { return ops_; }
    std::vector<Op> ops(Kind kind) const;
    void clearOps() { ops_.clear(); }
    // The texts of the Text and TextOut operations, in order.
    QStringList texts() const;
    // Compact lines for test output: "Line 1,2-3,4", "Text 'ab' @5,6 Arial 8.25".
    QStringList describe() const;

protected:
    void deviceLine(double x1, double y1, double x2, double y2, VbColor color) override;
    void deviceBox(double x1, double y1, double x2, double y2, VbColor color, bool filledWithColor) override;
    void deviceEllipse(double cx, double cy, double rx, double ry, VbColor color, std::optional<double> start,
                       std::optional<double> end) override;
    void devicePoint(double x, double y, VbColor color) override;
    void deviceText(double x, double y, const QString& text) override;
    void deviceTextOut(int px, int py, const QString& text, const LogicalFont& font) override;
    void deviceClear() override;
    double deviceTextWidth(const QString& text) const override;
    double deviceTextHeight(const QString& text) const override;

private:
    Op start(Kind kind, VbColor color) const;

    double widthTwips_, heightTwips_, dpi_;
    Metrics metrics_;
    QString name_;
    bool printer_ = false;
    std::vector<Op> ops_;
};

}  // namespace velm
