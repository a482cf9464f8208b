/*
 * Puts problems into the words the tool prints and tells whether one of them is an error, not just
 * a warning; an empty list holds no error.
 */
#include "tools/pdr/problem.h"

#include <algorithm>

namespace brondel::pdr {

std::string formatProblem(const Problem& p) {
    std::string s = p.file;
    if (p.line > 0) s += ':' + std::to_string(p.line);
    s += ": ";
    if (p.warning) s += "warning: ";
    return s + p.message;
}

void printProblems(std::ostream& out, const Problems& problems) {
    for (const Problem& p : problems) out << formatProblem(p) << '\n';
}

bool anyError(const Problems& problems) {
    return std::any_of(problems.begin(), problems.end(), [](const Problem& p) { return !p.warning; });
}

}  // namespace brondel::pdr
