// setup, the settings editor, started by SETUP.BAT with its launch token.
#include <new>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/posix/terminal_machine.h"
#include "settings/setup/setup_menu.h"

int main(int argc, char** argv) try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // without the token nothing is drawn, so the terminal is not even taken over
    if (!brondel::setupTokenAccepted(args)) return 0;
    brondel::TerminalMachine terminal;
    return brondel::runProgramMain(terminal, [&] { brondel::runSetup(args); });
} catch (const std::bad_alloc&) {
    return brondel::outOfMemoryAtStart();
}
