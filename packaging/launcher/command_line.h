// The command lines of the installed commands: brondel, brondel-setup and brondel-kredity. Each starts
// one program of the installation in the user's program directory; brondel also takes the role.
#pragma once

#include <string>
#include <vector>

namespace brondel::launcher {

enum class Program { Brondel, Setup, Kredity };

struct Command {
    const char* name;     // what the user types
    const char* program;  // the program it starts, a file of the installed programs folder
    bool takesRole;
    const char* purpose;  // one line of --help
};

const Command& commandOf(Program p);

enum class Action { Start, Help, Version, Usage };

struct Request {
    Action action = Action::Start;
    // "1": the user plays the psychiatrist, "2": the user is the patient; empty: the settings decide
    std::string roleDigit;
    std::string problem;  // what was wrong, for Action::Usage
};

// args without the command's own name. Reading them touches nothing.
Request parseCommandLine(Program p, const std::vector<std::string>& args);

std::string usageText(Program p);
std::string helpText(Program p, const std::string& userDirectory);
std::string versionText(Program p);

}  // namespace brondel::launcher
