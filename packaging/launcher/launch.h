// An installed command from its command line to the program it starts.
#pragma once

#include "command_line.h"

namespace brondel::launcher {

// Answers --help, --version and a wrong command line on its own (exit code 0, 0 and 2) without
// touching the terminal; otherwise prepares the user's program directory and replaces itself with the
// program, started there with its launch tokens. Returns only on failure, with exit code 1, after
// saying why on standard error.
int runCommand(Program p, int argc, char** argv);

}  // namespace brondel::launcher
