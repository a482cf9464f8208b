// The speaker's patience with the same line typed again and again, which runs out step by step until
// he breaks down.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/short_str.h"

namespace brondel {

// From this level on the speaker has broken down, and every input counts as a repetition.
inline constexpr std::uint8_t BreakdownLevel = 8;
inline constexpr std::uint8_t TopLevel = 14;

// No normalised input can hold a capital letter or a full stop, so these two can never match one:
// nothing counts as a repetition before three real inputs have been made.
inline constexpr std::string_view NoInputYet1 = "Zatial nic.";
inline constexpr std::string_view NoInputYet2 = "Este stale nic.";

struct RepetitionState {
    std::uint8_t repetitionLevel = 0;
    // the normalised inputs of the last three turns, the most recent first
    std::array<ShortStr, 3> previousInputs{ShortStr(NoInputYet1), ShortStr(NoInputYet2), ShortStr()};
};

inline RepetitionState repetitionState;

// The start values of the history (start-up).
void initRepetitionHistory();

// The same normalised input as in each of the last three turns is a repetition: its reaction is said
// and the level climbs. True when the turn was handled.
bool checkRepetition();
// The reaction to a repetition at `level` in the current role: one of four lines on levels 0 to 7,
// the one line of its level from 8 on.
ShortStr repetitionReaction(std::uint8_t level);
// End of every turn: the normalised input enters the history.
void rememberInput();

}  // namespace brondel
