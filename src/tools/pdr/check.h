// `pdr check`: a lint of a program directory's data set. It reads every file the way the programs read
// it and reports what a program would stumble over or what could never take effect: missing files,
// a dictionary and answer files that do not run parallel, unknown word classes, redirects to no entry,
// plugin lines naming no plugin, short records, words and keys that no input can ever equal, layouts
// and settings files of the wrong size, and puzzles that do not fit on their row.
#pragma once

#include <string>
#include <vector>

#include "tools/pdr/problem.h"

namespace brondel::pdr {

struct CheckOptions {
    // Plugins the build has not made: a plugin line naming one of them is a warning, not an error.
    std::vector<std::string> unbuiltPlugins;
};

Problems checkProgramDir(const std::string& dir, const CheckOptions& options = {});

}  // namespace brondel::pdr
