// kredity, the credits viewer: no parameters, no settings, exit code 0.
#include "platform/exit.h"
#include "platform/posix/terminal_machine.h"
#include "tools/kredity/credits.h"

int main() {
    brondel::TerminalMachine terminal;
    (void)brondel::runProgramMain(terminal, [] { brondel::runKredity(); });
    return 0;
}
