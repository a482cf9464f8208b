// Writes that cannot hold the program: to the terminal, the printer and redirected standard output,
// each a descriptor that may stop taking bytes (a terminal that is not read, a printer pipe whose
// reader stopped). The descriptor is non-blocking; while it takes nothing the write waits, at most
// as long as the caller allows, and never past a signal that ends the program.
#pragma once

#include <chrono>
#include <string_view>

namespace brondel {

enum class WriteEnd {
    Done,      // every byte written
    Failed,    // the descriptor reported an error (a reader gone, a device away)
    TimedOut,  // it took nothing for as long as the caller allowed
    Ended,     // SIGTERM or SIGHUP came while it waited
};

// Waiting without end.
inline constexpr std::chrono::milliseconds NoTimeLimit{-1};

// Writes `bytes` to the non-blocking `fd`, taking what was written off their front. While `fd` takes
// nothing it waits: in all at most `patience` (NoTimeLimit: as long as it takes), and, when
// `heedEnding`, not past a signal that ends the program.
WriteEnd writeWaiting(int fd, std::string_view& bytes, std::chrono::milliseconds patience, bool heedEnding);

}  // namespace brondel
