#pragma once
// The density calculation: turns every test of the active record (E2) into the mass, water
// mass, water volume, solids volume and density of the soil solids (A2).

#include <cstdint>
#include <vector>

namespace velm {

class Session;

class clsBERECHNEN {
public:
    explicit clsBERECHNEN(Session& session);

    // Calculates the first active record of E1 afresh: A2 rows 0 up to the largest test
    // number of E2, all written in one transaction; other A2 rows of the record stay as they
    // were. Sets the session's progress to 0, 40, 60 and 100 as it goes. A result that cannot
    // be computed (an empty input, a temperature outside the water-density table, a solids
    // volume of 0, a value beyond single precision) is stored as Null. A run-time error shows
    // "VB-Fehler:" & number & line break & description (title "Auswerten/Neuberechnen", OK and
    // Cancel); OK goes on, Cancel returns False and leaves A2 as it was.
    bool BERECHNUNG();

private:
    Session& session_;
};

}  // namespace velm
