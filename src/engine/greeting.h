// The greeting: one line that opens every visit, chosen by today's date. Friday the 13th comes first,
// then the creator's birthday, then the dated records of the day file, and otherwise a general
// greeting; 1 April only switches the nonsense mode on and is greeted like any other day.
#pragma once

#include "console/short_str.h"
#include "platform/machine.h"

namespace brondel {

// The creator's birthday and birth year.
inline constexpr int CreatorBirthDay = 13;
inline constexpr int CreatorBirthMonth = 11;
inline constexpr int CreatorBirthYear = 1979;

// The key of a day-file record: day and month in decimal without leading zeros, each behind a "."
// ("5.1." for 5 January).
ShortStr dateKey(const Date& date);

// Says exactly one line; may switch the nonsense mode on.
void greet();

}  // namespace brondel
