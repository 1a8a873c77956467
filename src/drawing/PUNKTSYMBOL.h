#pragma once
// The point symbols 0 to 6 (diagonal cross, filled square, open square, filled circle, open
// circle, triangle, star) drawn centred at a page point in the surface's fore colour, and the
// colour table of the symbol numbers 0 to 7 that curves take on request.

#include "platform/draw/Surface.h"

#include <optional>

namespace velm {

// Draws symbol v centred at (x, y) (millimetres of the surface's scale); any other v draws
// nothing. Symbol 3 leaves the fill style transparent and the fill colour white.
void PUNKTSYMBOL(Surface& surface, int v, float x, float y);
// True when v is a symbol number that draws (0 to 6).
bool isPunktsymbol(double v);
// The colour of symbol number n (0 blue, 1 green, 2 cyan, 3 red, 4 magenta, 5 dark green,
// 6 dark blue, 7 black); none for other numbers.
std::optional<VbColor> PUNKTFARBE(int n);

}  // namespace velm
