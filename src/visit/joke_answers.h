// The joke modes' answers, in place of the rest of the answer chain.
#pragma once

namespace brondel {

// Swearing, else Hungarian, else nonsense mode, whichever is on first, answers the turn.
bool answerInJokeMode();

}  // namespace brondel
