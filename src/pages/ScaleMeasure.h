#pragma once
// Measuring an output object in another unit without changing its scale: the table object
// wants its pixels per unit, the header object its millimetres per unit.

#include "platform/draw/Surface.h"

namespace velm {

struct ScaleMeasure {
    double width = 0, height = 0;            // in the scale in force
    double otherWidth = 0, otherHeight = 0;  // in the other unit
};

// Switches to the unit, reads the size and sets the scale back (a user scale to its corners).
inline ScaleMeasure measureScale(Surface& d, ScaleMode unit)
{
    const ScaleMode mode = d.scaleMode();
    const double sl = d.scaleLeft(), st = d.scaleTop();
    const double sr = sl + d.scaleWidth(), sb = st + d.scaleHeight();
    d.setScaleMode(unit);
    ScaleMeasure m{sr - sl, sb - st, d.scaleWidth(), d.scaleHeight()};
    if (mode == ScaleMode::User)
        d.setScale(sl, st, sr, sb);
    else
        d.setScaleMode(mode);
    return m;
}

}  // namespace velm
