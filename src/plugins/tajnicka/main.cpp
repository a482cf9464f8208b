// tajnicka, the word-puzzle plugin. brondel starts it with the program directory as its only
// parameter; started without one it ends at once, and the terminal is never taken over.
#include <new>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/posix/terminal_machine.h"
#include "plugins/tajnicka/puzzle_game.h"

int main(int argc, char** argv) try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return 0;
    brondel::TerminalMachine terminal;
    (void)brondel::runProgramMain(terminal, [&] { brondel::runTajnicka(args); });
    return 0;
} catch (const std::bad_alloc&) {
    (void)brondel::outOfMemoryAtStart();
    return 0;
}
