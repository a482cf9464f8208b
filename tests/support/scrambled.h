// Plain text as a response file stores it, without filler: every byte shifted by ScrambleOffset.
// The fixtures of the readers' tests are written with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/response_file.h"

namespace brondel::test {

inline std::string scrambled(std::string_view plain) {
    std::string out;
    for (const char c : plain) out += static_cast<char>(static_cast<std::uint8_t>(c) + ScrambleOffset);
    return out;
}

}  // namespace brondel::test
