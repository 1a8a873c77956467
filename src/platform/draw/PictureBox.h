#pragma once
// A picture box: a widget that is also a Surface. What is drawn goes into its persistent
// image, which the widget shows and keeps (for repaints and for the clipboard). Its size and
// position are given in twips of the parent, 15 to the pixel; its scale starts as twips.

#include "platform/draw/PainterSurface.h"

#include <QImage>
#include <QWidget>

namespace velm {

class PictureBox : public QWidget, public PainterSurface {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    static constexpr double kTwipsPerPixel = 15.0;

    QString name() const override { return objectName(); }
    int pixelWidth() const override { return QWidget::width(); }
    int pixelHeight() const override { return QWidget::height(); }

    // Position and size in twips of the parent.
    double leftTwips() const { return x() * kTwipsPerPixel; }
    double topTwips() const { return y() * kTwipsPerPixel; }
    double widthTwips() const override { return QWidget::width() * kTwipsPerPixel; }
    double heightTwips() const override { return QWidget::height() * kTwipsPerPixel; }
    void setLeftTwips(double v);
    void setTopTwips(double v);
    void setWidthTwips(double v);
    void setHeightTwips(double v);
    void setGeometryTwips(double left, double top, double width, double height);

    // The picture drawn so far (complete: the painter is ended first).
    QImage picture();
    // Shows the image as it stands now.
    void refresh();
    // A border of one pixel (the original's fixed single border) or none.
    void setBorder(bool on);
    bool border() const { return border_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void prepareDevice() override { fitImage(); }

private:
    void fitImage();

    QImage image_;
    bool border_ = false;
};

}  // namespace velm
