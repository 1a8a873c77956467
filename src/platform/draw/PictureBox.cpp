/*
 * Keeps the widget's size and its backing image in step and shows that image. painter() reaches
 * fitImage() through prepareDevice(), so drawing lands on an image of the current size. The
 * painter is ended before the image is shown, copied or replaced, so that its pixels are complete.
 */
#include "platform/draw/PictureBox.h"

#include "platform/core/Twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace velm {

namespace {
int px(double twips) { return Twips::toPixels(twips); }
}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitImage();
}

// The painter lives in the base class, which outlives image_ during destruction, so it must be
// ended here.
PictureBox::~PictureBox() { flush(); }

void PictureBox::setLeftTwips(double v) { move(px(v), y()); }

void PictureBox::setTopTwips(double v) { move(x(), px(v)); }

void PictureBox::setWidthTwips(double v)
{
    resize(std::max(0, px(v)), QWidget::height());
    // Qt puts off the resize event of a hidden widget until it is shown, so the image is fitted at
    // once.
    fitImage();
}

void PictureBox::setHeightTwips(double v)
{
    resize(QWidget::width(), std::max(0, px(v)));
    fitImage();
}

void PictureBox::setGeometryTwips(double left, double top, double width, double height)
{
    setGeometry(px(left), px(top), std::max(0, px(width)), std::max(0, px(height)));
    fitImage();
}

QImage PictureBox::picture()
{
    fitImage();
    flush();
    return image_.copy();
}

void PictureBox::refresh()
{
    flush();
    repaint();
}

void PictureBox::setBorder(bool on)
{
    border_ = on;
    update();
}

void PictureBox::fitImage()
{
    const QSize want = size();
    if (image_.size() == want && !image_.isNull())
        return;
    flush();
    QImage next(want.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    if (!next.isNull()) {
        // New area gets the background colour and the old picture stays at the top left; shrinking
        // cuts it off for good.
        next.fill(toQColor(backColor()));
        if (!image_.isNull()) {
            QPainter p(&next);
            p.drawImage(0, 0, image_);
        }
    }
    image_ = next;
    setImageDevice(&image_, 96.0);
}

void PictureBox::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    fitImage();
}

void PictureBox::paintEvent(QPaintEvent* e)
{
    flush();
    QPainter p(this);
    if (!image_.isNull())
        p.drawImage(e->rect().topLeft(), image_, e->rect());
    if (border_) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace velm
