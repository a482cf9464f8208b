// What the data tool finds wrong in a data file: the file, the line (0 for the file as a whole) and
// what is wrong. Errors stop a file from being written and make `check` fail; warnings are told and
// let everything go on.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brondel::pdr {

struct Problem {
    std::string file;
    int line = 0;
    std::string message;
    bool warning = false;
};

using Problems = std::vector<Problem>;

// "file:line: message", "file: message" for the file as a whole, "warning: " before a warning's text.
std::string formatProblem(const Problem& p);
void printProblems(std::ostream& out, const Problems& problems);
bool anyError(const Problems& problems);

}  // namespace brondel::pdr
