// The numeral responder: a number in the input, as a word of the numeral list (found anywhere, even
// inside a longer word) or as a word made of digits, is answered from the numeral answers.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/short_str.h"

namespace brondel {

enum class NumeralKind : std::uint8_t { None, Listed, Number };

// The numeral found in an input: the first numeral-list line that stands in it, else its first
// number word.
struct NumeralMatch {
    NumeralKind kind = NumeralKind::None;
    std::uint32_t line = 0;  // the list line (Listed)
    std::uint16_t word = 0;  // 1-based number of the input word (Number)
    ShortStr text;           // the list line, or the number word
    explicit operator bool() const { return kind != NumeralKind::None; }
};

// What answerNumeral decides by, without a word said, so that a data tool asking it gets the very
// same verdict.
NumeralMatch findNumeral(const ShortStr& input);
// A word that is a signed 32-bit number as the numerals count it: decimal digits up to 2147483647,
// or "$" and hexadecimal digits (either case) whose value fits in 32 bits.
bool isNumberWord(std::string_view word);

// A numeral in currentInput gets a numeral answer; false when there is none.
bool answerNumeral();

}  // namespace brondel
