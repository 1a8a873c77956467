#pragma once
// Density of water by temperature, from the laboratory's table with linear interpolation.

#include "platform/core/Prompter.h"

namespace velm {

// Density of water in g/cm³ at `temperature` °C, 0 to 34.99 °C (34.99 in single precision).
// Outside that range, not-a-number included, shows "Datenfehler: Wertebereich überschritten!"
// (title "Wasserdichte", OK, warning icon) and gives 0.
float WASSERDICHTE(Prompter& prompter, float temperature);

}  // namespace velm
