// What every command of the data tool does with its command line alike: the words parsed into flags
// and plain words by one parser, the exit codes, and the two complaints.
#pragma once

#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exit.h"

namespace brondel::pdr {

enum ExitCode : int { Ok = 0, ProblemsFound = 1, UsageOrIoError = 2 };

// The words of a command line after the command's name: its flags and the rest in order.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> flags;  // a flag with a value collects each value
    std::string wrong;                                      // the first word that is no flag of the command
    bool has(const std::string& flag) const { return flags.count(flag) > 0; }
};

// `plain` flags stand alone, `valued` ones take the next word as their value. "--" ends the flags: every
// word behind it is a plain one, and so is "-" and any word that does not start with "-".
Arguments parseArguments(const std::vector<std::string>& args, std::initializer_list<std::string_view> plain,
                         std::initializer_list<std::string_view> valued = {});

// Whether the words do not fit a command that takes `least` to `most` plain words: a flag it does not
// know, too few or too many words, or one of the words it needs empty (an empty name is no file and no
// folder; taken as a folder it would be the root to one command and nothing to the next). When they do
// not fit, the usage complaint is made with `takes`, what is wrong first.
bool misfits(std::ostream& err, const Arguments& a, std::size_t least, std::size_t most, const std::string& takes);

// "pdr: WHAT" and the usage line. Returns UsageOrIoError.
int usage(std::ostream& err, const std::string& what);
// "pdr: cannot DOING PATH (DOS error N, its meaning)". Returns UsageOrIoError.
int ioError(std::ostream& err, const char* doing, const std::string& path, DosError code);

}  // namespace brondel::pdr
