#pragma once
// Linear interpolation between two points, shared by the water density, the entry window and
// the drawing class. Header-only and free of subsystem code so that every user can hold it.

#include "platform/core/Prompter.h"

namespace velm {

// The value at x of the straight line through (x1, y1) and (x2, y2), computed in double and
// rounded to single precision once. x is not limited to [x1, x2]. Equal abscissae show
// "Division durch Null!" (title "LININT", OK, no icon) and give 0.
inline float LININT(Prompter& prompter, float x1, float x2, float x, float y1, float y2)
{
    if (x2 == x1) {
        prompter.message(QStringLiteral("Division durch Null!"), MsgButtons::Ok, MsgIcon::None,
                         QStringLiteral("LININT"));
        return 0.0f;
    }
    const double dy1 = y1, dy2 = y2;
    return static_cast<float>(dy2 - (dy2 - dy1) * (double(x2) - double(x)) / (double(x2) - double(x1)));
}

}  // namespace velm
