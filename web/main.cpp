// The browser edition's one program: every program of the program directory linked into one module.
// The page names the program to start and its parameters, as a DOS prompt or a launcher would:
// "BRONDEL.BAT" [role digit] and "SETUP.BAT" pass the launch tokens like the batch files, and "brondel",
// "setup", "kredity" and "tajnicka" start the programs themselves. A plugin brondel starts is found in
// the same table (child_programs.h).
#include <cstdio>
#include <string>
#include <vector>

#include "launch_tokens.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/web/web_machine.h"
#include "plugins/tajnicka/puzzle_game.h"
#include "settings/setup/setup_menu.h"
#include "tools/kredity/credits.h"
#include "visit/startup.h"
#include "visit/transcript.h"

namespace {

using brondel::Machine;
using Args = std::vector<std::string>;

int brondelMain(Machine& m, const Args& args) {
    return brondel::runProgramMain(m, [&] {
        // the printer is opened before anything else runs; the program directory is the current one
        brondel::machine().openPrinter(brondel::currentDirectoryPrefix() + brondel::PrinterName);
        brondel::runBrondel(args);
    });
}

int setupMain(Machine& m, const Args& args) {
    if (!brondel::setupTokenAccepted(args)) return 0;
    return brondel::runProgramMain(m, [&] { brondel::runSetup(args); });
}

int tajnickaMain(Machine& m, const Args& args) {
    if (args.empty()) return 0;
    (void)brondel::runProgramMain(m, [&] { brondel::runTajnicka(args); });
    return 0;
}

int kredityMain(Machine& m, const Args&) {
    (void)brondel::runProgramMain(m, [] { brondel::runKredity(); });
    return 0;
}

// The launchers: BRONDEL.BAT passes the two launch tokens and its own first parameter, the role digit.
int brondelBatch(Machine& m, const Args& args) {
    Args words{brondel::LaunchToken1, brondel::LaunchToken2};
    if (!args.empty()) words.push_back(args[0]);
    return brondelMain(m, words);
}

int setupBatch(Machine& m, const Args&) { return setupMain(m, {brondel::SetupToken}); }

const brondel::ProgramTable Programs = {
    {"BRONDEL.BAT", brondelBatch}, {"SETUP.BAT", setupBatch}, {"brondel", brondelMain},
    {"setup", setupMain},          {"kredity", kredityMain},  {"tajnicka", tajnickaMain},
};

}  // namespace

int main(int argc, char** argv) {
    const Args words(argv + 1, argv + argc);
    int code = 1;
    const auto program = words.empty() ? Programs.end() : Programs.find(words[0]);
    if (program == Programs.end()) {
        std::printf("Bad command or file name\n");
        std::fflush(stdout);
    } else {
        brondel::WebMachine page(Programs);
        code = program->second(page, Args(words.begin() + 1, words.end()));
    }
    brondel::announceProgramEnd(code);
    return code;
}
