// The Kamenický code page (895): the upper half holds the Czech and Slovak letters, B0-FF are those of
// code page 437, and the control codes are drawn as the PC's glyphs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brondel::cp895 {

// The Unicode character a byte shows on the screen (0 and 255 show as a blank, 0x20-0x7E as ASCII).
char32_t glyph(std::uint8_t byte);

// The byte that stores a Unicode character as text: printable ASCII, the letters of the upper half and
// the CP437 signs of B0-FF. Control glyphs map back only when `withGlyphs` is set.
std::optional<std::uint8_t> fromUnicode(char32_t c, bool withGlyphs = false);

// The plain counterpart of a typographic character that today's systems put in where a person types
// plain ones (phones, word processors): the ellipsis as "...", the low and high double quotes as
// '"', the single ones as "'", the en and em dashes as "-", the non-breaking space as a blank, the euro
// sign as "EUR". Empty for every other character.
std::string_view plainCounterpart(char32_t c);

// What a typed character becomes in the code page: its byte, else its plain counterpart; empty when it
// has neither (an emoji), and then nothing is typed.
std::string typedBytes(char32_t c);

// UTF-8 of one code point.
std::string utf8(char32_t c);

// A whole CP895 text as UTF-8 (control codes as their glyphs when `glyphs`, else kept as bytes).
std::string toUtf8(std::string_view cp895, bool glyphs = false);

// Decodes one UTF-8 code point from the front of `in`; nullopt for a malformed sequence (one byte is
// then consumed). Returns the code point and advances `in`.
std::optional<char32_t> nextCodePoint(std::string_view& in);

}  // namespace brondel::cp895
