// The data tool's commands. `runPdr` takes the command line without the program's name and returns
// the exit code: 0 all well, 1 problems found in the data, 2 a usage or I/O error.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brondel::pdr {

enum ExitCode : int { Ok = 0, ProblemsFound = 1, UsageOrIoError = 2 };

int runPdr(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The two complaints every command makes alike. Both return UsageOrIoError.
// "pdr: WHAT" and the usage line.
int usage(std::ostream& err, const std::string& what);
// "pdr: cannot DOING PATH (DOS error N, its meaning)".
int ioError(std::ostream& err, const char* doing, const std::string& path, int code);

}  // namespace brondel::pdr
