// Handing the process over to another program, for a launcher that only prepares a folder and then
// steps aside: the program it starts gets the terminal, the signals and the exit code directly.
#pragma once

#include <string>
#include <vector>

namespace brondel {

// Replaces the running program with `path`, given `args` as its whole argument list (argument 0
// included), in the current directory and environment; no shell is involved. Returns only when that
// failed, with the system's reason.
std::string replaceProgram(const std::string& path, const std::vector<std::string>& args);

// The file of the running program with every link resolved, found from `argv0` where the system does
// not tell it directly; empty when it cannot be found.
std::string runningProgramFile(const char* argv0);

}  // namespace brondel
