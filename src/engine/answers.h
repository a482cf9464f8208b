// Answer selection: line n of one of the three parallel answer files answers dictionary entry n; an
// answer line may instead start a plugin ("*" + its file name) or borrow the answer of another entry
// ("#" + that entry's dictionary line).
#pragma once

#include <cstdint>

#include "console/short_str.h"

namespace brondel {

// What the answers hand on to the rest of the program; brondel's start-up fills them in.
struct AnswerHooks {
    // runs the plugin named by a "*" line (the name as it stands after the "*")
    void (*launchPlugin)(const ShortStr& name) = nullptr;
    // speaks when a redirect's target is no line of the dictionary
    void (*redirectMissed)() = nullptr;
};

inline AnswerHooks answerHooks;

void answerKeyword(std::uint32_t n);
void followRedirect(const ShortStr& target);

// The keyword step of the answer chain: the recognizer's entry for the input, if any, answered
// (answerKeyword). False when nothing was said.
bool recognizeKeyword(const ShortStr& input);

}  // namespace brondel
