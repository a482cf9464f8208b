// `pdr encode` and `pdr decode`: a UTF-8 source file to a scrambled response file and back.
//
// A stored line is its Kamenický bytes each raised by ScrambleOffset, with a few filler bytes (above
// FillerThreshold, so that the credits viewer drops them as well) sprinkled in, ended by CR LF. Filler
// never stands before a line's first character, where the credits viewer reads its colour marker, and
// never makes a line longer than the 255 bytes a reader takes. The filler is drawn from the text
// itself, so the same source always gives the same file.
#pragma once

#include <string>
#include <string_view>

#include "tools/pdr/problem.h"

namespace brondel::pdr {

struct Encoded {
    std::string bytes;  // empty when there are problems
    Problems problems;
};

// Every line that cannot be stored is a problem named by `fileName` and its line; then nothing is
// encoded at all.
Encoded encodeText(std::string_view utf8, const std::string& fileName);

// A response file's lines as the programs read them, as UTF-8 text with LF line ends. `credits` keeps
// the stored bytes equal to FillerThreshold, as the credits viewer does.
std::string decodeText(std::string_view stored, bool credits);

}  // namespace brondel::pdr
