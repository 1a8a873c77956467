/*
 * Prints a text at an angle by giving the device a font record whose escapement and orientation
 * carry the rotation. setDevice must run before Label, PixelX or PixelY, since it measures the
 * scale origin and pixel factors they use; a scale changed on the device afterwards goes unnoticed
 * until setDevice runs again. Label reads the font and position afresh at each call.
 */
#include "drawing/clsROTATOR.h"

#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

#include <cmath>
#include <limits>

namespace velm {

namespace {

float ratio(double num, double den)
{
    if (den == 0)
        throw VbError(num == 0 ? vberr::Overflow : vberr::DivisionByZero);
    return static_cast<float>(num / den);
}

std::int32_t toLong(double v)
{
    const double r = roundHalfEven(v);
    if (!std::isfinite(r) || r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        throw VbError(vberr::Overflow);
    return static_cast<std::int32_t>(r);
}

}  // namespace

Surface& clsROTATOR::device() const
{
    if (!device_)
        throw VbError(vberr::ObjectNotSet);
    return *device_;
}

void clsROTATOR::setDevice(Surface* objDevice)
{
    // Stored before the check in device(), so a null device replaces the former one and then
    // raises ObjectNotSet.
    device_ = objDevice;
    Surface& d = device();
    const double left = d.scaleLeft(), top = d.scaleTop();
    const double right = left + d.scaleWidth(), lower = top + d.scaleHeight();
    scaleLeft_ = static_cast<float>(left);
    scaleTop_ = static_cast<float>(top);
    const QSizeF pixels = d.pixelScaleSize();
    pixelFactorX_ = ratio(pixels.width(), right - left);
    pixelFactorY_ = ratio(pixels.height(), lower - top);
}

std::int32_t clsROTATOR::PixelX(float x) const { return toLong((double(x) - scaleLeft_) * pixelFactorX_); }

std::int32_t clsROTATOR::PixelY(float y) const { return toLong((double(y) - scaleTop_) * pixelFactorY_); }

void clsROTATOR::Label(const QString& sText)
{
    Surface& d = device();
    const FontRef f = d.fontObject();
    // The face field holds 32 bytes with the closing zero.
    if (f->name.size() + 1 > 32)
        throw VbError(vberr::SubscriptOutOfRange);
    font_.faceName = f->name;
    const double dpiY = d.dpiY();
    // Both operands are whole numbers, so the division drops the fraction before the factor is
    // applied: size 10 at 96 dpi gives 960 / 72 = 13, then 15.275, stored as 15.
    const double cell = double(toLong(f->size * dpiY) / toLong(72.0));
    font_.height = toLong(cell * 1.175);
    font_.italic = f->italic;
    font_.underline = f->underline;
    font_.strikeout = f->strikethrough;
    font_.weight = f->weight;
    const float x = static_cast<float>(d.currentX()), y = static_cast<float>(d.currentY());
    font_.escapement = angle_ * 10;
    font_.orientation = font_.escapement;
    d.textOut(PixelX(x), PixelY(y), sText, font_);
}

}  // namespace velm
