// `pdr keys`: a keyboard layout written as readable pairs, compiled into the 184-byte KeyLayout file
// (92 pairs: the code DOS delivers, the code that replaces it; unused pairs are 0 0, which change
// nothing, since code 0 is never translated).
//
// The source: one pair a line, the key as the keyboard sends it, blanks, the character it becomes.
// A code is one character (Kamenicky letters included) or a number: \NNN in decimal or \xHH in hex.
// "#" starts a comment that runs to the end of the line, so the key "#" itself is written \35.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/pdr/problem.h"

namespace brondel::pdr {

inline constexpr std::size_t LayoutPairs = 92;

struct CompiledLayout {
    std::array<std::uint8_t, 2 * LayoutPairs> bytes{};
    Problems problems;  // warnings do not stop the layout from being written; errors do
};

CompiledLayout compileLayout(std::string_view utf8, const std::string& fileName);

}  // namespace brondel::pdr
