#pragma once
// What the two renderers of markup text on an output object (the drawing object's texts, the
// table's and the header's lines) do alike with each run: the characters a group stands for
// and the cached font the run is drawn in. Anchors, shifts and error boxes stay their own.

#include "platform/core/MarkupText.h"
#include "platform/draw/Surface.h"

#include <QString>

#include <array>
#include <optional>

namespace velm {

class ErrorScope;

// 0 the output object's font at the start of a text call, 1 and 2 the normal font, 3 the
// normal font with face "Symbol", 4 the small font, 5 the small font with face "Symbol".
using FontCache = std::array<FontRef, 6>;

// The characters a run draws: a plain run's text, a group's governed characters, for a
// well-formed "c" group the one character of its count. A broken group (5), a count that
// does not read (its error) or a negative one (5, but for "c") shows the box of `scope`; OK
// goes on with count 0. Empty when the renderer ends: a group without a comma (error 0 in
// the box, whatever the answer) or Cancel.
std::optional<QString> markupRunCharacters(ErrorScope& scope, const MarkupRun& run);

// The cache entry `slot`, made a new font while it is empty.
FontRef cachedFont(FontCache& cache, int slot);

// The font a run is drawn in: plain and "c" runs entry 2, "g" entry 3, "t" and "h" entry 4,
// "gt" and "gh" entry 5 (each made when empty); any other code keeps `previous`.
FontRef markupRunFont(FontCache& cache, const MarkupRun& run, const FontRef& previous);

}  // namespace velm
