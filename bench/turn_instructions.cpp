// One don't-know turn on the shipped data, its whole answer drawn, for callgrind to count the
// instructions of (bench/turn_instructions.py): a first turn warms up what the first use of anything
// sets up, and only the second, in measuredTurn, is counted.
#include <cstdio>
#include <exception>

#include "turn.h"

namespace {

using namespace brondel::bench;

[[gnu::noinline]] void measuredTurn() { (void)timedTurn(DontKnowLine, StopAt::WholeAnswer); }

}  // namespace

int main() {
    try {
        prepareVisit(shippedDir(), DontKnowLine, Reach::DontKnow);
        (void)timedTurn(DontKnowLine, StopAt::WholeAnswer);
        measuredTurn();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "turn_instructions: %s\n", e.what());
        return 1;
    }
    return 0;
}
