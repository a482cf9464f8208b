#include "console/random.h"

#include "platform/machine.h"

namespace brondel {

namespace {
std::uint32_t seed = 0;
}

void randomize() {
    const TimeOfDay t = machine().timeOfDay();
    // the clock's fields packed as DOS hands them over: hour and minute, second and hundredths
    const auto high = static_cast<std::uint32_t>((t.hour << 8) | t.minute);
    const auto low = static_cast<std::uint32_t>((t.second << 8) | t.hundredths);
    // mixed, so that clock readings a hundredth apart start far apart in the sequence
    std::uint32_t h = (high << 16) | low;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    seed = h;
}

void setRandomSeed(std::uint32_t s) { seed = s; }

std::uint32_t randomSeed() { return seed; }

std::uint32_t random(std::uint32_t n) {
    // a linear congruential generator; the high bits scaled to the range keep it uniform
    seed = seed * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * n) >> 32);
}

}  // namespace brondel
