#pragma once
// Prints one text rotated about the top-left corner of its cell: the device's current font
// becomes a font record with the angle as escapement, and the text goes out at the device's
// current position in device pixels. A rotator lives for one text.

#include "platform/draw/Surface.h"

#include <cstdint>

namespace velm {

class clsROTATOR {
public:
    // Keeps the device and measures it: its scale origin and its pixels per scale unit.
    void setDevice(Surface* objDevice);
    Surface* Device() const { return device_; }
    void setAngle(std::int16_t nAngle) { angle_ = nAngle; }
    std::int16_t Angle() const { return angle_; }
    // Prints sText at the device's current position, rotated by the angle counter-clockwise,
    // in the device's current font. An empty text still makes and releases the font.
    void Label(const QString& sText);

    // The font record of the last Label call.
    const LogicalFont& fontRecord() const { return font_; }
    // Scale units to device pixels, a half to the even neighbour.
    std::int32_t PixelX(float x) const;
    std::int32_t PixelY(float y) const;

private:
    Surface& device() const;

    Surface* device_ = nullptr;
    LogicalFont font_;
    std::int16_t angle_ = 0;
    float scaleLeft_ = 0, scaleTop_ = 0;
    float pixelFactorX_ = 0, pixelFactorY_ = 0;
};

}  // namespace velm
