// The category responders: the lines that answer a turn, or a fixed moment of a visit, from a response
// file chosen by the kind of moment rather than by a keyword. The phrase book (phrase_book.h), the
// numerals (numerals.h) and the don't-know answers close the answer chain around the keyword
// recognizer; the events, the named files of the joke modes, the goodbye and the closing summary are
// said by the conversation loop itself.
//
// The responders read `currentInput` (already normalised) and the role, speak only through `say`, and
// keep nothing between calls: every call opens its file, reads it from the start and closes it.
#pragma once

#include <cstdint>
#include <string_view>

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

// --- the end of the answer chain: answers what nothing else took. Always answers.
void answerDontKnow();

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
