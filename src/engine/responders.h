// The category responders: the lines that answer a turn, or a fixed moment of a visit, from a response
// file chosen by the kind of moment rather than by a keyword. The phrase book, the numerals and the
// don't-know answers close the answer chain around the keyword recognizer; the events, the named files
// of the joke modes, the goodbye and the closing summary are said by the conversation loop itself.
//
// The responders read `currentInput` (already normalised) and the role, speak only through `say`, and
// keep nothing between calls: every call opens its file, reads it from the start and closes it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/short_str.h"

namespace brondel {

struct ResponderState {
    // Crowns, said at the end of a visit in normal mode: 69 once the greeting is said, 17 more for
    // every line the user enters, the empty one that ends the visit included.
    std::int32_t visitPrice = 0;
};

inline ResponderState responderState;

inline constexpr std::int32_t BasePrice = 69;
inline constexpr std::int32_t PricePerLine = 17;

// --- the answer chain (phrase book, keyword recognizer, numerals, don't-know)

// Every record of the phrase book whose key is the whole input answers, in file order.
bool answerStandard();
// A numeral-list line anywhere in the input, or a word that is a number, gets a numeral answer.
bool answerNumeral();
// Always answers.
void answerDontKnow();

// The phrase book and the numerals also say, without a word said, whether they would answer a line:
// the responders above decide by these, so a data tool asking them gets the very same verdict. Both
// compare the line with their data with the diacritics folded on both sides (console/folding.h).

inline constexpr std::size_t AnswersPerRecord = 5;

// A phrase-book record whose key is the whole input: where it stands and its five answers.
struct StandardRecord {
    std::uint16_t record = 0;  // 1-based
    std::uint16_t keyLine = 0;  // the key's line in the file
    std::array<ShortStr, AnswersPerRecord> answers;
};
// Every such record of the current role's phrase book, in file order.
std::vector<StandardRecord> findStandardRecords(const ShortStr& input);

enum class NumeralKind : std::uint8_t { None, Listed, Number };

// The numeral found in an input: the first numeral-list line that stands in it, else its first
// number word.
struct NumeralMatch {
    NumeralKind kind = NumeralKind::None;
    std::uint16_t line = 0;  // the list line (Listed)
    std::uint16_t word = 0;  // 1-based number of the input word (Number)
    ShortStr text;           // the list line, or the number word
    explicit operator bool() const { return kind != NumeralKind::None; }
};
NumeralMatch findNumeral(const ShortStr& input);
// A word that is a signed 32-bit number as the numerals count it: decimal digits up to 2147483647,
// or "$" and hexadecimal digits (either case) whose value fits in 32 bits.
bool isNumberWord(std::string_view word);

// --- the other moments of a visit

// A random event, framed by "< " and " >" in the notes colour, in the same form in both roles.
void sayEvent();
// A random line of `name` (relative to the program directory): as it stands in normal mode, behind
// "> " with its case kept in patient mode.
void sayFromFile(std::string_view name);
void sayGoodbye();
void sayDiagnosis();
void sayTreatment();
// Diagnosis, treatment, the price and a one-space line; normal mode only.
void sayVisitSummary();

// "Cena     - " + the price in decimal + " Sk".
ShortStr priceLine(std::int32_t price);

}  // namespace brondel
