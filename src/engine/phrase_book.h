// The phrase book: records of seven lines - the key (a whole normalised input), five answers and a
// separator. Every record whose key is the whole input answers, once each, in file order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/short_str.h"

namespace brondel {

inline constexpr std::size_t AnswersPerRecord = 5;

// A phrase-book record whose key is the whole input: where it stands and its five answers.
struct StandardRecord {
    std::uint32_t record = 0;   // 1-based
    std::uint32_t keyLine = 0;  // the key's line in the file
    std::array<ShortStr, AnswersPerRecord> answers;
};

// Every such record of the current role's phrase book, in file order. It says, without a word said,
// whether the phrase book would answer a line: answerStandard decides by it, so a data tool asking it
// gets the very same verdict.
std::vector<StandardRecord> findStandardRecords(const ShortStr& input);

// Each record of currentInput answers; false when none did.
bool answerStandard();

}  // namespace brondel
