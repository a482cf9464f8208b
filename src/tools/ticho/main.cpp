// ticho, the speaker silencer. Its line goes out before anything else touches the terminal, so the
// terminal is never taken over and the line can be redirected.
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/posix/terminal_machine.h"
#include "tools/ticho/silencer.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    brondel::TerminalMachine terminal;
    (void)brondel::runProgramMain(terminal, [&] { brondel::runTicho(args); });
    return 0;
}
