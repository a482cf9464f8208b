#include "platform/web/wait_timeline.h"

#include <gtest/gtest.h>

namespace brondel {
namespace {

// The waits of a 60-character line of `say` with extraPauses 0: pause(100) after every sixth character,
// pause(10) after every fourth, in the order the typing step takes them.
std::vector<std::uint32_t> lineOfSixty() {
    std::vector<std::uint32_t> waits;
    for (int i = 1; i <= 60; ++i) {
        if (i % 6 == 0) waits.push_back(65636);
        if (i % 4 == 0) waits.push_back(65546);
    }
    return waits;
}

// Runs the waits with timers that fire `lateMs` after they were due, and `workMs` of work after each;
// returns the time the whole run took.
double run(WaitTimeline& t, const std::vector<std::uint32_t>& waits, double lateMs, double workMs) {
    double now = 1000;
    const double start = now;
    for (std::uint32_t w : waits) {
        now += t.begin(now, w) + lateMs;
        now += workMs;
    }
    return now - start;
}

double totalMs(const std::vector<std::uint32_t>& waits) {
    double sum = 0;
    for (std::uint32_t w : waits) sum += w / 1000.0;
    return sum;
}

TEST(WaitTimeline, LateTimersDoNotAddUpOverALine) {
    const auto waits = lineOfSixty();
    ASSERT_EQ(waits.size(), 25u);
    for (const double late : {0.0, 1.0, 4.0, 12.0}) {
        WaitTimeline t;
        const double took = run(t, waits, late, 0.05);
        // one timer's lateness at the end, and the little work, but not 25 of them
        EXPECT_NEAR(took, totalMs(waits) + late, 25 * 0.05 + 0.001) << "timers " << late << " ms late";
    }
}

TEST(WaitTimeline, AWaitAfterAKeyOrLongWorkStartsFromNow) {
    WaitTimeline t;
    EXPECT_DOUBLE_EQ(t.begin(1000, 65536), 65.536);
    // the timer fired 3 ms late; a key was then awaited for a second
    t.interrupt();
    EXPECT_DOUBLE_EQ(t.begin(1000 + 68.536 + 1000, 65536), 65.536);
    // work of more than CarryMs between two waits is not taken from the next wait
    const double due = 2068.536 + 65.536;
    EXPECT_DOUBLE_EQ(t.begin(due + WaitTimeline::CarryMs + 5, 10000), 10.0);
}

TEST(WaitTimeline, AShortWaitAfterAVeryLateTimerIsNotSleptAtAll) {
    WaitTimeline t;
    (void)t.begin(0, 65536);
    // woke 15 ms late: a following wait of 10 ms is already over, the one after it is counted on
    EXPECT_DOUBLE_EQ(t.begin(65.536 + 15, 10000), 0.0);
    EXPECT_NEAR(t.begin(65.536 + 15, 10000), 5.0, 1e-9);
}

}  // namespace
}  // namespace brondel
