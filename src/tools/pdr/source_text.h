// The plain-text side of the data set: UTF-8 source files, one line per line, LF or CR LF, and the
// characters a response file can store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brondel::pdr {

// The lines of a source file. LF ends a line, and so does CR LF; a last line without its line end
// still counts, and a byte-order mark at the very start is no part of the text.
std::vector<std::string_view> sourceLines(std::string_view text);

// A character as a message names it: "é" (U+00E9), or the code alone for control codes.
std::string describeChar(char32_t c);

// Why the plain Kamenický byte cannot stand in a response file (its scrambled value would be filler,
// a line end or the end-of-file mark, or it is a control code); nullptr when it can.
const char* unstorableReason(std::uint8_t plain);

}  // namespace brondel::pdr
