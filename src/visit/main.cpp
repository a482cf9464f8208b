// brondel, the conversation program.
#include <new>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/posix/terminal_machine.h"
#include "visit/startup.h"
#include "visit/transcript.h"

int main(int argc, char** argv) try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    brondel::TerminalMachine terminal;
    return brondel::runProgramMain(terminal, [&] {
        // the printer is opened before anything else runs; the program directory is the current one
        brondel::machine().openPrinter(brondel::currentDirectoryPrefix() + brondel::PrinterName);
        brondel::runBrondel(args);
    });
} catch (const std::bad_alloc&) {
    return brondel::outOfMemoryAtStart();
}
