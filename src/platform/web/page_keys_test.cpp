#include "platform/web/page_keys.h"

#include <gtest/gtest.h>

namespace brondel {
namespace {

struct Case {
    std::int32_t queued;
    std::optional<PageKey> key;
};

TEST(PageKeys, QueuedNumbersBecomeDosKeys) {
    const Case cases[] = {
        {13, PageKey{13, false}},
        {27, PageKey{27, false}},
        {3, PageKey{3, false}},
        {ExtendedKey + 59, PageKey{59, true}},  // F1
        {ExtendedKey + 72, PageKey{72, true}},  // up
        {TypedCharacter + 'a', PageKey{'a', false}},
        {TypedCharacter + U'á', PageKey{0xA0, false}},
        {TypedCharacter + U'Č', PageKey{0x80, false}},
        {TypedCharacter + U'ľ', PageKey{0x8C, false}},
        {TypedCharacter + U'ť', PageKey{0x9F, false}},
        {TypedCharacter + '\n', PageKey{13, false}},  // a line break of pasted text
        {TypedCharacter + U'€', std::nullopt},          // no byte of the code page holds it
        {TypedCharacter + U'☺', std::nullopt},          // a glyph on the screen, but not a typed character
        {TypedCharacter + 0x1F600, std::nullopt},
        {-1, std::nullopt},
        {TypedCharacter + 0x110000, std::nullopt},
        {ExtendedKey + 0x100, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(pageKey(c.queued), c.key) << c.queued;
}

}  // namespace
}  // namespace brondel
