// The answer chain: who answers a turn that no dot-command and no repetition took, in this order. The
// print phrases, the joke modes, the phrase book, the keyword recognizer, the numerals, and the
// don't-know answers, which answer whatever is left. The order is written here once, so that a visit
// and the data tool's account of a line cannot tell it two ways.
#pragma once

#include <array>
#include <cstdint>

namespace brondel {

enum class Responder : std::uint8_t { PrintPhrase, JokeMode, PhraseBook, Keyword, Numeral, DontKnow };

inline constexpr std::array<Responder, 6> AnswerChain = {Responder::PrintPhrase, Responder::JokeMode,
                                                         Responder::PhraseBook,  Responder::Keyword,
                                                         Responder::Numeral,     Responder::DontKnow};

// Asks `answers(responder)` along the chain until one says it answered, and returns that responder. The
// don't-know answers end the chain whatever they say.
template <class Answers>
Responder runAnswerChain(Answers&& answers) {
    for (const Responder r : AnswerChain)
        if (answers(r)) return r;
    return Responder::DontKnow;
}

}  // namespace brondel
