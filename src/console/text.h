// The shared text routines: case conversion that knows the Slovak and Czech letters of code page 895,
// character translation, trimming, the n-th separator and the field between two separators, and
// zero-padded numbers. Positions are 1-based, as the dictionary and data formats count them.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/short_str.h"

namespace brondel {

// The 15 lower-case letters with diacritics, then their 15 capitals in the same order.
inline constexpr std::string_view DiacriticTable =
    "\x88\xA8\x87\xA9\x91\x98\xA0\xA1\x82\xA3\x96\x9F\xA4\x83\xA2"
    "\x89\x9B\x80\x9E\x92\x9D\x8F\x8B\x90\x97\xA6\x86\xA5\x85\x95";

char lowerChar(char c);
char upperChar(char c);

void translateChars(ShortStr& s, std::string_view from, std::string_view to);
void lowerInPlace(ShortStr& s);
void upperInPlace(ShortStr& s);
ShortStr lowerCase(const ShortStr& text);
ShortStr upperCase(const ShortStr& text);
ShortStr trimBlanks(const ShortStr& text);
// The position (1-based) of the n-th `ch` in `text`; 0 for n < 1; length + 1 when there are fewer.
std::int16_t nthPos(char ch, std::string_view text, std::int16_t n);
// The n-th field of `text` separated by `ch` (fields count from 1).
ShortStr nthField(char ch, std::string_view text, std::int16_t n);
ShortStr zeroPad3(std::uint16_t n);
ShortStr zeroPad2(std::uint16_t n);

}  // namespace brondel
