#include "platform/web/page_keys.h"

#include "platform/cp895.h"

namespace brondel {

std::optional<PageKey> pageKey(std::int32_t queued) {
    if (queued < 0) return std::nullopt;
    if (queued < ExtendedKey) return PageKey{static_cast<std::uint8_t>(queued), false};
    if (queued < ExtendedKey + 0x100) return PageKey{static_cast<std::uint8_t>(queued - ExtendedKey), true};
    if (queued < TypedCharacter || queued > TypedCharacter + 0x10FFFF) return std::nullopt;
    const char32_t c = static_cast<char32_t>(queued - TypedCharacter);
    // a line break in pasted text is the Enter key, a tab the tab key
    if (c == U'\n' || c == U'\r') return PageKey{13, false};
    if (c == U'\t') return PageKey{9, false};
    const auto byte = cp895::fromUnicode(c);
    if (!byte) return std::nullopt;
    return PageKey{*byte, false};
}

}  // namespace brondel
