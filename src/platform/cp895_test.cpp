/*
 * Checks the code page tables and the conversions built on them, in both directions. The letters
 * and a sample of signs are compared with values written out here, while loops over the byte range
 * check that bytes and characters pair up one to one, apart from the blanks and the section sign.
 * The later tests cover typed characters, a text sent through UTF-8 and back, and malformed UTF-8,
 * where the number of consumed bytes counts as much as the result.
 */
#include "platform/cp895.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace brondel {
namespace {

using cp895::fromUnicode;
using cp895::glyph;

// The Czech and Slovak half of the code page, 80 to AF, as the code page's table gives it.
constexpr char32_t KamenickyLetters[] =
    U"ČüéďäĎŤčěĚĹÍľĺÄÁ"
    U"ÉžŽôöÓůÚýÖÜŠĽÝŘť"
    U"áíóúňŇŮÔšřŕŔ¼§«»";

TEST(Cp895, TheLettersOfTheUpperHalf) {
    for (int i = 0; i < 0x30; ++i)
        EXPECT_EQ(glyph(static_cast<std::uint8_t>(0x80 + i)), KamenickyLetters[i]) << std::hex << 0x80 + i;
}

TEST(Cp895, SignsOfCodePage437AndThePcsControlGlyphs) {
    struct Case {
        std::uint8_t byte;
        char32_t shown;
    };
    const Case cases[] = {
        {0xB0, U'░'}, {0xB3, U'│'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xDB, U'█'}, {0xDF, U'▀'},
        {0xE1, U'ß'}, {0xE3, U'π'}, {0xF8, U'°'}, {0xFD, U'²'}, {0xFE, U'■'},
        {0x01, U'☺'}, {0x10, U'►'}, {0x11, U'◄'}, {0x1B, U'←'}, {0x7F, U'⌂'},
        {0x00, U' '}, {0xFF, U' '}, {' ', U' '}, {'a', U'a'}, {'~', U'~'},
    };
    for (const Case& c : cases) EXPECT_EQ(glyph(c.byte), c.shown) << std::hex << int(c.byte);
}

TEST(Cp895, EveryStorableCharacterComesBackAsItsByte) {
    // The loop stops before 0xFF, whose blank would come back as 0x20, and skips 0x7F, whose glyph
    // has a byte only when control glyphs are asked for.
    for (int b = 0x20; b < 0xFF; ++b) {
        if (b == 0x7F) continue;
        const auto back = fromUnicode(glyph(static_cast<std::uint8_t>(b)));
        ASSERT_TRUE(back.has_value()) << std::hex << b;
        EXPECT_EQ(*back, b) << std::hex << b;
    }
}

TEST(Cp895, ControlGlyphsComeBackOnlyWhenAsked) {
    for (int b = 0x01; b < 0x20; ++b) {
        const char32_t g = glyph(static_cast<std::uint8_t>(b));
        // Having a byte is not wrong in itself: § comes back as 0xAD. Only getting the control
        // code itself back, here 0x15, would be.
        EXPECT_FALSE(fromUnicode(g).has_value() && *fromUnicode(g) == b) << std::hex << b;
        const auto back = fromUnicode(g, true);
        ASSERT_TRUE(back.has_value()) << std::hex << b;
        // the section sign is both the PC's glyph of 15 and a letter of the code page at AD;
        // as text it is the letter
        EXPECT_EQ(*back, b == 0x15 ? 0xAD : b) << std::hex << b;
    }
    EXPECT_EQ(fromUnicode(U'⌂', true), std::uint8_t{0x7F});
    EXPECT_FALSE(fromUnicode(U'⌂').has_value());
}

TEST(Cp895, EveryByteShowsADifferentCharacter) {
    std::set<char32_t> seen;
    for (int b = 0x01; b < 0xFF; ++b) {
        if (b == 0x15) continue;  // the section sign, again at AD
        // insert reports false for a character already seen. A repeat would make the way back
        // ambiguous, since the search in fromUnicode stops at the first match.
        EXPECT_TRUE(seen.insert(glyph(static_cast<std::uint8_t>(b))).second) << std::hex << b;
    }
}

TEST(Cp895, CharactersOutsideTheCodePageHaveNoByte) {
    for (char32_t c : {U'€', U'ő', U'ą', U'\u00A0', U'\U0001F600', U'\t', U'\n', char32_t{0}})
        EXPECT_FALSE(fromUnicode(c).has_value()) << std::hex << static_cast<unsigned>(c);
}

TEST(Cp895, TypographicCharactersAreTypedAsTheirPlainCounterparts) {
    struct Case {
        char32_t typed;
        std::string_view plain;
    };
    const Case cases[] = {
        {U'…', "..."}, {U'„', "\""}, {U'“', "\""}, {U'”', "\""}, {U'‚', "'"},   {U'‘', "'"},
        {U'’', "'"},   {U'–', "-"},   {U'—', "-"},   {U'\u00A0', " "}, {U'€', "EUR"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp895::plainCounterpart(c.typed), c.plain) << cp895::utf8(c.typed);
        // None of these characters has a byte, so typedBytes must give the same text as the
        // fallback.
        EXPECT_EQ(cp895::typedBytes(c.typed), c.plain) << cp895::utf8(c.typed);
    }
    // a character of the code page is its byte; one with neither a byte nor a counterpart is nothing
    EXPECT_EQ(cp895::typedBytes(U'a'), "a");
    EXPECT_EQ(cp895::typedBytes(U'ľ'), "\x8C");
    EXPECT_EQ(cp895::typedBytes(U'«'), "\xAE");  // the code page has its own guillemets
    // The bullet U+2022 is the picture of control code 7, yet typing it gives nothing, because
    // typed text never asks for control glyphs.
    for (char32_t c : {U'\U0001F600', U'ő', U'\u2022', U'\u00AD', U'\t', char32_t{0}}) {
        EXPECT_EQ(cp895::plainCounterpart(c), "") << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(cp895::typedBytes(c), "") << std::hex << static_cast<unsigned>(c);
    }
}

TEST(Cp895, TextToUtf8AndBack) {
    // The literal is split after \x87 because a hex escape takes in every hex digit that follows,
    // and the next letter is an a. The text needs sequences of one, two and three bytes: \xEF
    // shows as ∩ (U+2229), which takes three.
    const std::string text = "Dobr\xEF den, \x9Cudia: \x87" "a\x98ko\r\n";  // "Dobrý den, Ľudia: čaýko"
    const std::string utf8 = cp895::toUtf8(text);
    std::string_view in = utf8;
    std::string back;
    while (!in.empty()) {
        const auto c = cp895::nextCodePoint(in);
        ASSERT_TRUE(c.has_value());
        // Values below 0x80 are put back directly, since fromUnicode has no byte for \r and \n.
        // The others come from the upper half of the code page, so the dereferenced result holds a
        // value.
        back += static_cast<char>(*c < 0x80 ? *c : *fromUnicode(*c));
    }
    EXPECT_EQ(back, text);
    EXPECT_EQ(cp895::toUtf8("\x10\x1B", true), "►←");
    EXPECT_EQ(cp895::toUtf8("\x10\x1B"), "\x10\x1B");
}

TEST(Cp895, Utf8DecodingRejectsWhatIsNoCharacter) {
    struct Case {
        const char* bytes;
        bool valid;
        char32_t cp;
        std::size_t consumed;
    };
    // The overlong and out-of-range cases are well formed bit by bit and fail only on their value:
    // E0 80 AF gives 0x2F, ED A0 80 gives 0xD800, F4 90 80 80 gives 0x110000. Each failure
    // consumes one byte, whatever length the first byte announced.
    const Case cases[] = {
        {"a", true, U'a', 1},
        {"\xC4\x8D", true, U'č', 2},
        {"\xE2\x96\x88", true, U'█', 3},
        {"\xF0\x9F\x98\x80", true, U'\U0001F600', 4},
        {"\xC0\xAF", false, 0, 1},          // overlong
        {"\xE0\x80\xAF", false, 0, 1},      // overlong
        {"\xED\xA0\x80", false, 0, 1},      // a surrogate
        {"\xF4\x90\x80\x80", false, 0, 1},  // beyond U+10FFFF
        {"\xC4", false, 0, 1},              // cut short
        {"\xC4" "a", false, 0, 1},          // broken off
        {"\x80", false, 0, 1},              // a continuation byte alone
    };
    for (const Case& c : cases) {
        std::string_view in = c.bytes;
        const std::size_t size = in.size();
        const auto cp = cp895::nextCodePoint(in);
        EXPECT_EQ(cp.has_value(), c.valid) << c.bytes;
        if (c.valid) {
            EXPECT_EQ(*cp, c.cp);
        }
        EXPECT_EQ(size - in.size(), c.consumed) << c.bytes;
    }
}

}  // namespace
}  // namespace brondel
