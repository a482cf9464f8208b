// The child programs of the browser edition: every program is linked into the one module, and a child is
// started by its name, the file name of the program in the program directory (brondel starts a plugin
// as plugins/NAME). The file must be there, as a program file must be on a disk; what is run is the
// program of that name in the table of mains.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace brondel {

// A program's main: its parameters (without its name) in, its exit code out, run on the machine given.
using ProgramMain = int (*)(Machine& machine, const std::vector<std::string>& args);
using ProgramTable = std::map<std::string, ProgramMain, std::less<>>;

struct ChildProgram {
    ProgramMain main = nullptr;
    LaunchError error = 0;  // 0 found; otherwise the launch error, as DOS's EXEC gives it
};

// DOS's EXEC errors for a program that cannot be started.
inline constexpr LaunchError ProgramFileNotFound = 2;
inline constexpr LaunchError ProgramPathNotFound = 3;
inline constexpr LaunchError ProgramBadFormat = 11;

// Finds the program that `path` names: its file must exist (and not be a folder) and its name must be
// one of the table's.
ChildProgram findChildProgram(const ProgramTable& programs, const std::string& path);

}  // namespace brondel
