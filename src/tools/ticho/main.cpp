// ticho, the speaker silencer. Its line goes out before anything else touches the terminal, so the
// terminal is never taken over and the line can be redirected.
#include <new>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/posix/terminal_machine.h"
#include "tools/ticho/silencer.h"

int main(int argc, char** argv) try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    brondel::TerminalMachine terminal;
    (void)brondel::runProgramMain(terminal, [&] { brondel::runTicho(args); });
    return 0;
} catch (const std::bad_alloc&) {
    (void)brondel::outOfMemoryAtStart();
    return 0;
}
