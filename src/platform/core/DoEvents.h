#pragma once
// Lets pending window events run during long work: repaints and timers, not user input, so
// that no command can start in the middle of a database write.

namespace velm {

// Runs the pending repaints and timers now.
void doEvents();

// The pump of a long loop: tick() after each piece of work runs the pending repaints and
// timers once a time slice has passed since the last pump (of any loop), so a loop over many
// rows pumps a few times a second instead of after every row. The outermost pump runs them
// once more when it ends, so the finished work is painted and timers that came due run.
class EventPump {
public:
    EventPump();
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    void tick();

    // The longest work between two pumps, in milliseconds.
    static constexpr int kSliceMs = 15;
};

}  // namespace velm
