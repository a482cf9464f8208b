// ticho: silences the PC speaker by closing its gate on port 61h. Started with its token it works
// without a word; otherwise it grumbles first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brondel {

inline constexpr std::string_view SilencerMessage = "A bud uz konecne ticho!";

// Bit 0 gates the timer channel that drives the speaker, bit 1 the speaker's data line.
inline constexpr std::uint8_t SpeakerGateBits = 0x03;

// `args` without the program's name.
void runTicho(const std::vector<std::string>& args);

}  // namespace brondel
