// The conversation loop: the turns between the greeting and the closing lines. Each turn the user types
// a line; it is normalised, recorded in the transcript and handled by exactly one of, in this order:
// a dot-command, the reaction to a repeated input, a print phrase, a joke mode, or the answer chain
// (phrase book, keywords, numerals, don't-know). A random event may come before all but a dot-command.
// A line that is empty after trimming ends the visit.
#pragma once

#include "console/short_str.h"

namespace brondel {

struct ConversationState {
    ShortStr rawInput;  // the line exactly as typed; only the transcript, the commands and the end test read it
};

inline ConversationState conversationState;

// Punctuation to blanks, trimmed, lower-cased, runs of blanks collapsed: the form every responder and
// the repetition history compare.
ShortStr normalizeInput(const ShortStr& raw);

// Runs the turns and the closing lines, then returns.
void runConversation();

}  // namespace brondel
