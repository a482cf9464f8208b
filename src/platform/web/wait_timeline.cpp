/*
 * Counts waits from due time to due time: begun 3 ms after the last was due, a 10 ms wait sleeps
 * 7.
 */
#include "platform/web/wait_timeline.h"

namespace brondel {

double WaitTimeline::begin(double nowMs, std::uint32_t microseconds) {
    const bool carried = chained_ && nowMs - dueMs_ <= CarryMs;
    const double startMs = carried ? dueMs_ : nowMs;
    dueMs_ = startMs + microseconds / 1000.0;
    chained_ = true;
    const double left = dueMs_ - nowMs;
    return left > 0 ? left : 0;
}

}  // namespace brondel
