#pragma once
// The program-wide mouse pointer, numbered as the original runtime numbers it: 0 default,
// 1 arrow, 11 hourglass. Any value other than 0 puts an override pointer over every window
// until the default comes back.

namespace velm {

class MousePointer {
public:
    static constexpr int Default = 0;
    static constexpr int Arrow = 1;
    static constexpr int Hourglass = 11;

    static void set(int pointer);
    // The value last set (0 at start).
    static int current();
};

}  // namespace velm
