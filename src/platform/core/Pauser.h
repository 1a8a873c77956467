#pragma once
// Pauses the program for a number of milliseconds (the window does not react meanwhile).
// In instant mode (tests) nothing waits; every pause is recorded.

#include <vector>

namespace velm {

class Pauser {
public:
    static void pause(int milliseconds);

    static void setInstant(bool instant);
    static bool instant();
    // The pauses asked for while instant, in order.
    static const std::vector<int>& pauses();
    static void clearPauses();
};

}  // namespace velm
