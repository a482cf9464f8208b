// The waits of the browser edition. A browser timer fires a millisecond or more after it was due, and a
// line of `say` is dozens of waits in a row: a wait that begins right after the previous one ended is
// counted from when that one was due, not from when its timer fired, so the lateness does not add up
// over a line and the typing rhythm keeps its length.
#pragma once

#include <cstdint>

namespace brondel {

class WaitTimeline {
public:
    // A wait that begins at most this long after the previous one was due continues its timeline.
    static constexpr double CarryMs = 20.0;

    // A wait of `microseconds` begins at `nowMs`; returns how long to sleep from now, in milliseconds.
    double begin(double nowMs, std::uint32_t microseconds);
    // Something other than a wait came between (a key was awaited): the next wait starts afresh.
    void interrupt() { chained_ = false; }

private:
    double dueMs_ = 0;
    bool chained_ = false;
};

}  // namespace brondel
