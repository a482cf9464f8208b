// The conversation loop: the turns between the greeting and the closing lines. Each turn the user types
// a line; it is normalised (engine/normalize.h), recorded in the transcript and handled by exactly one
// of, in this order: a dot-command, the reaction to a repeated input, or the answer chain (print
// phrases, joke modes, phrase book, keywords, numerals, don't-know: engine/answer_chain.h). A random
// event may come before all but a dot-command. A line that is empty after trimming ends the visit.
#pragma once

#include "console/short_str.h"

namespace brondel {

struct ConversationState {
    ShortStr rawInput;  // the line exactly as typed; only the transcript, the commands and the end test read it
};

inline ConversationState conversationState;

// Runs the turns and the closing lines, then returns.
void runConversation();

// The answer chain's answer to the normalised currentInput, said: the part of a turn that no dot-command
// and no repetition took.
void answerTurn();

}  // namespace brondel
