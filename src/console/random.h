// The one program-wide random generator: uniform, seeded from the time of day, and reseeded by `say`
// before every character it draws.
#pragma once

#include <cstdint>

namespace brondel {

// Seeds the generator from the machine's time of day.
void randomize();
void setRandomSeed(std::uint32_t seed);
std::uint32_t randomSeed();
// A uniform number from 0 to n - 1; 0 for n = 0.
std::uint32_t random(std::uint32_t n);

}  // namespace brondel
