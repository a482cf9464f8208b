/*
 * Carries a command from its arguments to the program that takes over its process. Help, version
 * and mistakes are answered first, before anything on disk is prepared. A start then finds the
 * installation, prepares the user's directory, enters it and replaces the process, and each step
 * that fails ends the run with its reason.
 */
#include "launch.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "installation.h"
#include "launch_tokens.h"
#include "platform/exec.h"
#include "user_directory.h"

namespace brondel::launcher {

namespace fs = std::filesystem;

namespace {

// The program's command line as the batch files of the program directory give it.
std::vector<std::string> programArguments(Program p, const fs::path& program, const std::string& roleDigit) {
    // The first element is the program's own path, by the convention for argv[0]; the tokens and
    // the role follow it.
    std::vector<std::string> args{program.string()};
    switch (p) {
    case Program::Brondel:
        args.insert(args.end(), {LaunchToken1, LaunchToken2});
        if (!roleDigit.empty()) args.push_back(roleDigit);
        break;
    case Program::Setup:
        args.push_back(SetupToken);
        break;
    case Program::Kredity:
        break;
    }
    return args;
}

// Returns the exit code, so that a failing step can report and leave in one statement.
int fail(const Command& c, const std::string& what) {
    std::cerr << c.name << ": " << what << "\n";
    return 1;
}

}  // namespace

int runCommand(Program p, int argc, char** argv) {
    const Command& c = commandOf(p);
    // argc may be 0, and then there is no command name to skip.
    const Request r = parseCommandLine(p, std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    // Wanted before the switch because the help shows it. An empty path does not stop the help; it
    // is refused only on the way to a start.
    const fs::path dir = userDirectoryOf(environmentNow());
    switch (r.action) {
    case Action::Help:
        std::cout << helpText(p, dir.string());
        return 0;
    case Action::Version:
        std::cout << versionText(p);
        return 0;
    case Action::Usage:
        std::cerr << c.name << ": " << r.problem << "\n" << usageText(p);
        return 2;
    case Action::Start:
        break;
    }

    // Settled before the current directory changes below, after which a relative argv[0] would
    // lead elsewhere.
    const std::string self = runningProgramFile(argc > 0 ? argv[0] : nullptr);
    if (self.empty()) return fail(c, "cannot tell where it was started from, so not where the installation is");
    std::string problem;
    const Installation installation = installationOf(self, c.program, problem);
    if (!problem.empty()) return fail(c, problem);
    if (dir.empty()) return fail(c, "HOME is not set, nor BRONDEL_HOME: no place for your program directory");
    problem = prepareUserDirectory(dir, installation);
    if (!problem.empty()) return fail(c, problem);
    std::error_code ec;
    fs::current_path(dir, ec);
    if (ec) return fail(c, "cannot enter " + dir.string() + ": " + ec.message());
    const fs::path program = installation.programs / c.program;
    // Output still held in this process's buffer would be lost once the program takes its place.
    std::cout.flush();
    // Reached with a result only when the replacement failed; the returned text is the reason.
    return fail(c, "cannot start " + program.string() + ": " +
                       replaceProgram(program.string(), programArguments(p, program, r.roleDigit)));
}

}  // namespace brondel::launcher
