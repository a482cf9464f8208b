// kredity, the credits viewer: no parameters, no settings, exit code 0.
#include <new>

#include "platform/exit.h"
#include "platform/posix/terminal_machine.h"
#include "tools/kredity/credits.h"

int main() try {
    brondel::TerminalMachine terminal;
    (void)brondel::runProgramMain(terminal, [] { brondel::runKredity(); });
    return 0;
} catch (const std::bad_alloc&) {
    (void)brondel::outOfMemoryAtStart();
    return 0;
}
