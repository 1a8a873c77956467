#pragma once
// Window layouts are given in twips: 1440 to the inch, 15 to the pixel at 96 dpi, and 56.7
// to the millimetre where a layout is given in millimetres.

#include "platform/core/Variant.h"

#include <QWidget>

#include <cstdint>

namespace velm {

struct Twips {
    static constexpr int perInch = 1440;
    static constexpr int perPixel = 15;          // at 96 dpi
    static constexpr float perMillimetre = 56.7f;  // the layouts' own factor
    static constexpr double perMillimetreExact = 1440.0 / 25.4;

    static constexpr double fromPixels(double pixels) { return pixels * perPixel; }
    // Whole pixels, halves to the even neighbour.
    static int toPixels(double twips) { return static_cast<int>(roundHalfEven(twips / perPixel)); }
    static double toPixelsExact(double twips) { return twips / perPixel; }

    // Millimetres times 56.7 taken in single precision, as the layouts compute it.
    static constexpr float fromMillimetres(float mm) { return mm * perMillimetre; }
    // The same, rounded to a whole twip with halves to the even neighbour:
    // 15 mm give 850, 25 mm 1418, 25.5 mm 1446.
    static std::int32_t fromMillimetresRounded(float mm)
    {
        return static_cast<std::int32_t>(roundHalfEven(static_cast<double>(fromMillimetres(mm))));
    }
    static constexpr double toMillimetres(double twips) { return twips / 56.7; }

    // Places a control by a layout given in twips.
    static void place(QWidget* w, double left, double top, double width, double height)
    {
        w->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
    }
};

}  // namespace velm
