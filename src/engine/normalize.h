// The normalisation of a typed line: the form every responder, the repetition history and the data
// tool compare. Punctuation becomes blanks, the line is trimmed and lower-cased with the Kamenický
// letters, and runs of blanks collapse into one.
#pragma once

#include <string_view>

#include "console/short_str.h"

namespace brondel {

// The characters the normalisation blanks out. The minus sign stands in the set twice, as it always has.
inline constexpr std::string_view Punctuation = ";.,:\"'-=/!?<>+-*()[]%";

ShortStr normalizeInput(const ShortStr& raw);

}  // namespace brondel
