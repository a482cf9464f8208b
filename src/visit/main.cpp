// brondel, the conversation program.
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/posix/terminal_machine.h"
#include "visit/startup.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    brondel::TerminalMachine terminal;
    return brondel::runProgramMain(terminal, [&] { brondel::runBrondel(args); });
}
