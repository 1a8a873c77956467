/*
 * Carries out device-level drawing with one QPainter on an image or a paged device. Drawing
 * methods get it from painter(), which lets the subclass update its device, begins the painter if
 * none is open and resets the record of what it holds. usePen(), useBrush() and deviceText() use
 * that record to skip settings already in force, so code that changes the painter directly has to
 * invalidate it. Fonts and their metrics are cached separately and outlive the painter.
 */
#include "platform/draw/PainterSurface.h"

#include "platform/core/VbError.h"

#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace velm {

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

void fitA4Landscape(QPagedPaintDevice* device)
{
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    device->setPageLayout(layout);
}

}  // namespace

PainterSurface::PainterSurface() = default;

PainterSurface::PainterSurface(QImage* image, double dpi) { setImageDevice(image, dpi); }

PainterSurface::PainterSurface(QPagedPaintDevice* device) { setPagedDevice(device); }

PainterSurface::~PainterSurface()
{
    if (painter_.isActive())
        painter_.end();
}

void PainterSurface::setImageDevice(QImage* image, double dpi)
{
    // End the painter while its old device is still the current one; the next drawing call begins
    // it on the new device.
    flush();
    image_ = image;
    paged_ = nullptr;
    dpiX_ = dpiY_ = dpi;
    if (image_ && !image_->isNull()) {
        // QImage stores its resolution in dots per metre: 96 / 0.0254 = 3779.5, rounded to 3780.
        const int dpm = int(std::lround(dpi / 0.0254));
        image_->setDotsPerMeterX(dpm);
        image_->setDotsPerMeterY(dpm);
    }
    deviceResized();
}

void PainterSurface::setPagedDevice(QPagedPaintDevice* device)
{
    flush();
    image_ = nullptr;
    paged_ = device;
    if (paged_) {
        fitA4Landscape(paged_);
        dpiX_ = paged_->logicalDpiX();
        dpiY_ = paged_->logicalDpiY();
    }
    setFontSize(8);
    deviceResized();
}

int PainterSurface::pixelWidth() const
{
    if (image_)
        return image_->width();
    // The sheet is measured in millimetres, so A4 landscape at 600 dpi gives 297 / 25.4 * 600 =
    // 7016 pixels.
    if (paged_)
        return int(std::lround(paged_->pageLayout().fullRect(QPageLayout::Millimeter).width() / 25.4 * dpiX_));
    return 0;
}

int PainterSurface::pixelHeight() const
{
    if (image_)
        return image_->height();
    if (paged_)
        return int(std::lround(paged_->pageLayout().fullRect(QPageLayout::Millimeter).height() / 25.4 * dpiY_));
    return 0;
}

double PainterSurface::widthTwips() const
{
    // Computed from the sheet rather than from rounded pixels: 297 mm is 297 * 1440 / 25.4, about
    // 16838 twips.
    if (paged_)
        return paged_->pageLayout().fullRect(QPageLayout::Millimeter).width() * 1440.0 / 25.4;
    return Surface::widthTwips();
}

double PainterSurface::heightTwips() const
{
    if (paged_)
        return paged_->pageLayout().fullRect(QPageLayout::Millimeter).height() * 1440.0 / 25.4;
    return Surface::heightTwips();
}

void PainterSurface::flush()
{
    if (painter_.isActive())
        painter_.end();
}

void PainterSurface::newPage()
{
    if (paged_ && painter_.isActive())
        paged_->newPage();
}

QPainter& PainterSurface::painter()
{
    // Runs before the active check because it may replace the device and end the painter; a
    // painter is then begun on the new one.
    prepareDevice();
    if (!painter_.isActive()) {
        QPaintDevice* dev = image_ ? static_cast<QPaintDevice*>(image_) : static_cast<QPaintDevice*>(paged_);
        if (!dev)
            throw VbError(vberr::ObjectRequired, QStringLiteral("Objekt erforderlich"));
        if (image_ && image_->isNull()) {
            // A picture box of no size draws nothing visible.
            if (scratch_.isNull())
                scratch_ = QImage(1, 1, QImage::Format_RGB32);
            dev = &scratch_;
        }
        // Must come before begin(), since a subclass may still set the output file here.
        if (paged_)
            beforeBegin();
        if (!painter_.begin(dev))
            throw VbError(vberr::PrinterError);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
        // The raster engine strokes thin lines about three times faster inside a clip.
        painter_.setClipRect(QRect(0, 0, dev->width(), dev->height()));
        // A new painter starts with Qt's default pen, brush and font, so what the last one held no
        // longer counts.
        penSet_ = brushSet_ = false;
        fontSet_ = nullptr;
    }
    return painter_;
}

void PainterSurface::usePen(QPainter& p, VbColor color)
{
    // Width and style belong to the comparison because pen() reads both. Code that sets the
    // painter's pen directly must clear penSet_, or a later call would wrongly skip setPen().
    if (penSet_ && penColor_ == color && penWidth_ == drawWidth() && penStyle_ == drawStyle())
        return;
    p.setPen(pen(color));
    penSet_ = true;
    penColor_ = color;
    penWidth_ = drawWidth();
    penStyle_ = drawStyle();
}

void PainterSurface::useBrush(QPainter& p, const QBrush& b)
{
    if (brushSet_ && brush_ == b)
        return;
    p.setBrush(b);
    brush_ = b;
    brushSet_ = true;
}

QFont PainterSurface::qfontFor(const Font& f) const { return cached(f).font; }

// Finds the font by its key and pixel size, trying the last hit first, then the whole list, and
// builds an entry on a miss. The entries are held by pointer, so their addresses survive growth of
// the vector and deviceText() can compare font addresses with fontSet_.
const PainterSurface::CachedFont& PainterSurface::cached(const Font& f) const
{
    const int px = fontPixelSize(f.size);
    if (lastFont_ < fonts_.size()) {
        const CachedFont& last = *fonts_[lastFont_];
        if (last.pixelSize == px && last.key == f)
            return last;
    }
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i]->pixelSize == px && fonts_[i]->key == f) {
            lastFont_ = i;
            return *fonts_[i];
        }
    }
    auto cf = std::make_unique<CachedFont>();
    cf->key = f;
    cf->pixelSize = px;
    cf->symbol = isSymbolFace(f.name);
    cf->font = QFont(resolveFontFamily(f.name));
    cf->font.setPixelSize(px);
    cf->font.setWeight(QFont::Weight(std::clamp(f.weight, 100, 900)));
    cf->font.setItalic(f.italic);
    cf->font.setUnderline(f.underline);
    cf->font.setStrikeOut(f.strikethrough);
    cf->font.setKerning(false);
    cf->font.setStyleStrategy(QFont::PreferDefault);
    cf->metrics = std::make_unique<QFontMetrics>(cf->font);
    // At 32 entries the oldest by insertion goes. If the painter holds its font, fontSet_ is
    // cleared, because a later entry could be allocated at the same address and pass for the font
    // already set.
    if (fonts_.size() >= 32) {
        if (fontSet_ == &fonts_.front()->font)
            fontSet_ = nullptr;
        fonts_.erase(fonts_.begin());
    }
    fonts_.push_back(std::move(cf));
    lastFont_ = fonts_.size() - 1;
    return *fonts_.back();
}

QString PainterSurface::shown(const CachedFont& cf, const QString& text) const
{
    return cf.symbol ? symbolToUnicode(text) : text;
}

QPen PainterSurface::pen(VbColor color) const
{
    const int style = drawStyle();
    if (style == drawstyle::Transparent)
        return QPen(Qt::NoPen);
    QPen p(toQColor(color));
    p.setWidth(drawWidth());
    // Patterns apply only to lines one pixel wide; wider ones are drawn solid with round ends and
    // joins.
    if (drawWidth() == 1) {
        switch (style) {
        case drawstyle::Dash: p.setStyle(Qt::DashLine); break;
        case drawstyle::Dot: p.setStyle(Qt::DotLine); break;
        case drawstyle::DashDot: p.setStyle(Qt::DashDotLine); break;
        case drawstyle::DashDotDot: p.setStyle(Qt::DashDotDotLine); break;
        default: break;
        }
    } else {
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
    }
    return p;
}

QBrush PainterSurface::fillBrush() const
{
    const QColor c = toQColor(fillColor());
    switch (fillStyle()) {
    case fillstyle::Solid: return QBrush(c, Qt::SolidPattern);
    case fillstyle::Horizontal: return QBrush(c, Qt::HorPattern);
    case fillstyle::Vertical: return QBrush(c, Qt::VerPattern);
    case fillstyle::UpwardDiagonal: return QBrush(c, Qt::BDiagPattern);
    case fillstyle::DownwardDiagonal: return QBrush(c, Qt::FDiagPattern);
    case fillstyle::Cross: return QBrush(c, Qt::CrossPattern);
    case fillstyle::DiagonalCross: return QBrush(c, Qt::DiagCrossPattern);
    default: return QBrush(Qt::NoBrush);
    }
}

void PainterSurface::deviceLine(double x1, double y1, double x2, double y2, VbColor color)
{
    QPainter& p = painter();
    usePen(p, color);
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterSurface::deviceBox(double x1, double y1, double x2, double y2, VbColor color, bool filledWithColor)
{
    QPainter& p = painter();
    const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (filledWithColor) {
        // fillRect() leaves the painter's brush alone; the outline is then drawn without a brush
        // so that the fill pattern does not cover the colour.
        p.fillRect(r, toQColor(color));
        usePen(p, color);
        useBrush(p, QBrush(Qt::NoBrush));
    } else {
        usePen(p, color);
        useBrush(p, fillBrush());
    }
    p.drawRect(r);
}

// Angles are in radians, counter-clockwise from three o'clock; a negative one keeps its absolute
// value as the angle and asks for a line to the centre at that end. Without angles the whole
// ellipse is drawn and filled.
void PainterSurface::deviceEllipse(double cx, double cy, double rx, double ry, VbColor color,
                                   std::optional<double> start, std::optional<double> end)
{
    QPainter& p = painter();
    usePen(p, color);
    const QRectF rect(cx - rx, cy - ry, 2 * rx, 2 * ry);
    if (!start && !end) {
        useBrush(p, fillBrush());
        p.drawEllipse(rect);
        return;
    }
    const double s = start.value_or(0.0);
    const double e = end.value_or(2 * std::numbers::pi);
    const double a0 = std::abs(s);
    double a1 = std::abs(e);
    if (a0 > 2 * std::numbers::pi + 1e-9 || a1 > 2 * std::numbers::pi + 1e-9)
        throw VbError(vberr::InvalidProcedureCall);
    double span = a1 - a0;
    // An arc that passes three o'clock wraps: from 4.712 to 1.571 the difference is -3.141, plus
    // 6.283 gives 3.142, a half turn. Equal angles give a full turn.
    if (span <= 0)
        span += 2 * std::numbers::pi;
    const bool pieStart = s < 0, pieEnd = e < 0;
    QPainterPath path;
    if (pieStart) {
        path.moveTo(cx, cy);
        // From the centre, arcTo() first adds a straight line to the arc's start, which is the
        // opening radius.
        path.arcTo(rect, a0 * kRadToDeg, span * kRadToDeg);
    } else {
        path.arcMoveTo(rect, a0 * kRadToDeg);
        path.arcTo(rect, a0 * kRadToDeg, span * kRadToDeg);
    }
    if (pieEnd)
        path.lineTo(cx, cy);
    // Only a sector bounded by both radii is filled; an open arc gets no brush, since drawPath()
    // would fill it as if it were closed.
    if (pieStart && pieEnd) {
        path.closeSubpath();
        useBrush(p, fillBrush());
    } else {
        useBrush(p, QBrush(Qt::NoBrush));
    }
    p.drawPath(path);
}

void PainterSurface::devicePoint(double x, double y, VbColor color)
{
    QPainter& p = painter();
    const QColor c = toQColor(color);
    // The pen and brush are set directly below, so the next usePen() and useBrush() must set
    // theirs again.
    penSet_ = brushSet_ = false;
    if (drawWidth() <= 1) {
        p.setPen(QPen(c, 1));
        p.drawPoint(QPointF(x, y));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const double r = drawWidth() / 2.0;
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

void PainterSurface::deviceText(double x, double y, const QString& text)
{
    if (text.isEmpty())
        return;
    const CachedFont& cf = cached(*fontObject());
    const QString s = shown(cf, text);
    QPainter& p = painter();
    if (fontSet_ != &cf.font) {
        p.setFont(cf.font);
        fontSet_ = &cf.font;
    }
    if (!fontTransparent())
        p.fillRect(QRectF(x, y, cf.metrics->horizontalAdvance(s), cf.metrics->height()), toQColor(backColor()));
    // Text takes the pen's colour only; a transparent draw style does not hide it.
    if (drawStyle() == drawstyle::Transparent) {
        p.setPen(toQColor(foreColor()));
        penSet_ = false;
    } else {
        usePen(p, foreColor());
    }
    p.drawText(QPointF(x, y + cf.metrics->ascent()), s);
}

namespace {

// The face of a device-level text output: a positive height is the cell height (ascent +
// descent), a negative one the em size.
QFont logicalQFont(const LogicalFont& lf)
{
    const int weight = lf.weight <= 0 ? 400 : lf.weight;
    QFont probe(resolveFontFamily(lf.faceName));
    probe.setPixelSize(100);
    // The probe gives the face's ratio of cell to em. With a ratio of 1.15, a cell height of 23
    // becomes an em of 20 pixels.
    const double cellPerEm = QFontMetricsF(probe).height() / 100.0;
    int em = 12;
    if (lf.height > 0)
        em = std::max(1, int(std::lround(lf.height / cellPerEm)));
    else if (lf.height < 0)
        em = -lf.height;
    QFont qf(resolveFontFamily(lf.faceName));
    qf.setPixelSize(em);
    qf.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    qf.setItalic(lf.italic);
    qf.setUnderline(lf.underline);
    qf.setStrikeOut(lf.strikeout);
    return qf;
}

}  // namespace

// Keeps one face only and rebuilds font and metrics together when the request differs. The
// reference points to that one slot, so the next call with another face changes it.
const QFont& PainterSurface::logicalFont(const LogicalFont& lf) const
{
    if (!lastLogical_ || !(*lastLogical_ == lf)) {
        lastLogicalFont_ = logicalQFont(lf);
        lastLogicalMetrics_ = std::make_unique<QFontMetricsF>(lastLogicalFont_);
        lastLogical_ = lf;
    }
    return lastLogicalFont_;
}

double PainterSurface::deviceTextOutWidth(const QString& text, const LogicalFont& lf) const
{
    const QString s = isSymbolFace(lf.faceName) ? symbolToUnicode(text) : text;
    // Called for its effect: it brings lastLogicalMetrics_ in line with lf.
    logicalFont(lf);
    return lastLogicalMetrics_->horizontalAdvance(s);
}

void PainterSurface::deviceTextOut(int px, int py, const QString& text, const LogicalFont& lf)
{
    const QFont qf = logicalFont(lf);
    const QString s = isSymbolFace(lf.faceName) ? symbolToUnicode(text) : text;
    QPainter& p = painter();
    // The painter is open even for an empty text: the device font is made and released.
    if (s.isEmpty())
        return;
    const QFontMetrics fm(qf);
    penSet_ = brushSet_ = false;
    fontSet_ = nullptr;
    p.save();
    p.translate(px, py);
    // Escapement counts tenths of a degree counter-clockwise and rotate() turns clockwise: 900
    // gives rotate(-90), text running upwards from (px, py).
    p.rotate(-lf.escapement / 10.0);
    p.setFont(qf);
    if (!fontTransparent())
        p.fillRect(QRectF(0, 0, fm.horizontalAdvance(s), fm.height()), toQColor(backColor()));
    p.setPen(toQColor(foreColor()));
    p.drawText(QPointF(0, fm.ascent()), s);
    p.restore();
}

void PainterSurface::deviceClear()
{
    // The painter must not stay open on the image while fill() rewrites it. On paper the call has
    // no effect.
    if (image_) {
        flush();
        image_->fill(toQColor(backColor()));
    }
}

double PainterSurface::deviceTextWidth(const QString& text) const
{
    const CachedFont& cf = cached(*fontObject());
    return cf.metrics->horizontalAdvance(shown(cf, text));
}

double PainterSurface::deviceTextHeight(const QString&) const { return cached(*fontObject()).metrics->height(); }

}  // namespace velm
