#pragma once
// A Surface that draws with QPainter: on an image (picture boxes, 96 dpi) or on paper
// (QPrinter, QPdfWriter: A4 landscape, the whole sheet as drawing area, the resolution of
// the device). The painter stays open between calls; flush() ends it so that the image is
// complete or the page written.

#include "platform/draw/Surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace velm {

class PainterSurface : public Surface {
public:
    // On an image the caller keeps alive; its resolution is set to `dpi`.
    explicit PainterSurface(QImage* image, double dpi = 96.0);
    // On paper: the device is set to A4 landscape without margins.
    explicit PainterSurface(QPagedPaintDevice* device);
    ~PainterSurface() override;

    int pixelWidth() const override;
    int pixelHeight() const override;
    double dpiX() const override { return dpiX_; }
    double dpiY() const override { return dpiY_; }
    // On paper: the sheet in twips.
    double widthTwips() const override;
    double heightTwips() const override;

    // Ends the painter: what was drawn is in the image or on the page.
    void flush();
    // Starts the next sheet (paper only).
    virtual void newPage();

    // The QFont this surface uses for a font object (family resolved, size in device pixels).
    QFont qfontFor(const Font& f) const;

protected:
    PainterSurface();
    // Subclasses that own their device set it here (ends any open painter).
    void setImageDevice(QImage* image, double dpi);
    void setPagedDevice(QPagedPaintDevice* device);
    // The open painter; begins it when needed.
    QPainter& painter();
    bool painterActive() const { return painter_.isActive(); }
    // Called before the painter begins on paper (the document starts).
    virtual void beforeBegin() {}
    // Called before every drawing operation: a subclass brings its device up to date.
    virtual void prepareDevice() {}

    void deviceLine(double x1, double y1, double x2, double y2, VbColor color) override;
    void deviceBox(double x1, double y1, double x2, double y2, VbColor color, bool filledWithColor) override;
    void deviceEllipse(double cx, double cy, double rx, double ry, VbColor color, std::optional<double> start,
                       std::optional<double> end) override;
    void devicePoint(double x, double y, VbColor color) override;
    void deviceText(double x, double y, const QString& text) override;
    void deviceTextOut(int px, int py, const QString& text, const LogicalFont& font) override;
    void deviceClear() override;
    double deviceTextWidth(const QString& text) const override;
    double deviceTextOutWidth(const QString& text, const LogicalFont& font) const override;
    double deviceTextHeight(const QString& text) const override;

private:
    struct CachedFont {
        Font key;
        int pixelSize = 0;
        QFont font;
        std::unique_ptr<QFontMetrics> metrics;
        bool symbol = false;
    };
    const CachedFont& cached(const Font& f) const;
    QPen pen(VbColor color) const;
    QBrush fillBrush() const;
    // Sets the pen of the open painter unless it is the one set last.
    void usePen(QPainter& p, VbColor color);
    void useBrush(QPainter& p, const QBrush& b);
    QString shown(const CachedFont& cf, const QString& text) const;

    QImage* image_ = nullptr;
    QImage scratch_;
    QPagedPaintDevice* paged_ = nullptr;
    double dpiX_ = 96.0, dpiY_ = 96.0;
    QPainter painter_;
    mutable std::vector<std::unique_ptr<CachedFont>> fonts_;
    mutable std::size_t lastFont_ = 0;
    // The face of the last device-level text record and its metrics (turned texts come in runs).
    mutable std::optional<LogicalFont> lastLogical_;
    mutable QFont lastLogicalFont_;
    mutable std::unique_ptr<QFontMetricsF> lastLogicalMetrics_;
    const QFont& logicalFont(const LogicalFont& lf) const;
    // What the open painter holds (valid while it stays open).
    bool penSet_ = false;
    VbColor penColor_ = 0;
    int penWidth_ = 0, penStyle_ = 0;
    bool brushSet_ = false;
    QBrush brush_;
    mutable const QFont* fontSet_ = nullptr;
};

}  // namespace velm
