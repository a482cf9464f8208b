// The data tool's commands. `runPdr` takes the command line without the program's name and returns
// the exit code: 0 all well, 1 problems found in the data, 2 a usage or I/O error.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/pdr/command_line.h"

namespace brondel::pdr {

int runPdr(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace brondel::pdr
