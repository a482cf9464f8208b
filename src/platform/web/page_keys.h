// The keys the page queues, one number each: a DOS character code (0-255), an extended key as
// ExtendedKey + its scan code, or a character typed as text as TypedCharacter + its Unicode code point
// (letters with diacritics from the system's keyboard layout, dead keys and input methods included).
// The page knows the browser's keys; the code page is known here.
#pragma once

#include <cstdint>
#include <optional>

namespace brondel {

inline constexpr std::int32_t ExtendedKey = 0x100;
inline constexpr std::int32_t TypedCharacter = 0x10000;

struct PageKey {
    std::uint8_t code = 0;  // the character (CP895), or the scan code of an extended key
    bool extended = false;  // delivered as 0, then `code`
    friend bool operator==(const PageKey&, const PageKey&) = default;
};

// What a queued number stands for; nothing for a character the code page cannot store, or a number no
// key gives.
std::optional<PageKey> pageKey(std::int32_t queued);

}  // namespace brondel
