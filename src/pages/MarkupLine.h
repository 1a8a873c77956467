#pragma once
// The text renderer of the table and the header objects: one horizontal line of markup text
// at a point in the output object's units, anchored on its width and height without the
// groups, drawn run by run in the fonts of the cache (plain and "c" normal, "g" Symbol, "t"
// and "h" small lowered and raised, "gt" and "gh" small Symbol). Unlike the drawing object's
// renderer it has no angle, no coordinate modes, no clipping, no exponent rewrite and no point
// symbols: a group of code "s", like any unknown code, prints its characters in the font of
// the run before.

#include "pages/FontSettings.h"

#include <QString>

#include <cstdint>

namespace velm {

class Prompter;

struct MarkupLineStyle {
    // A "g" run is raised by 0.1 of the height of "g" (the table's cells; the header's texts
    // are not raised).
    bool raiseGreek = true;
    // On the printer a "c" run, and everything after it, moves right by 0.35 of its height
    // (the header's texts).
    bool shiftCharacterOnPrinter = false;
};

// ARX 0 left edge, 1 centre, 2 right edge at x; ARY 0 top, 1 middle, 2 lower edge at y.
// Errors show the box "Sub TEXT, Klassenmodul clsGRAFIK"; OK goes on, Cancel leaves.
void drawMarkupLine(Prompter& prompter, Surface* surface, FontCache& SCHRIFTEN, float x, float y,
                    const QString& text, std::int16_t ARX, std::int16_t ARY, MarkupLineStyle style);

}  // namespace velm
