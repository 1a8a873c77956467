#pragma once
// The font settings that the table and the header objects share with the drawing object: the
// font of the output object and the font cache SCHRIFTEN that the markup texts draw with.

#include "platform/draw/MarkupRuns.h"
#include "platform/draw/Surface.h"

#include <QString>

#include <cstdint>

namespace velm {

class Prompter;

// Face (empty: Arial), size (below 1: 8), bold, italic, underline and text colour (below 1:
// black) of the output object, then the cache entries 1 to 5 from the size the device took
// (small: divided by 1.175, halves to even). Errors show the box "Schrifteinstellungen"; OK
// goes on with the next setting, Cancel leaves.
void applyFontSettings(Prompter& prompter, Surface* surface, FontCache& SCHRIFTEN, const QString& SCHRIFTART,
                       std::int16_t SCHRIFTGROESSE, bool FETT, bool UNTERSTRICHEN, bool KURSIV, VbColor FARBE);

}  // namespace velm
