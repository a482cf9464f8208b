#include "platform/exit.h"

#include <cstdio>

#include "platform/machine.h"

namespace brondel {

void runtimeError(DosError code, const std::string& fileName) { throw RuntimeError{code, fileName}; }

void exitProgram(int code) { throw ProgramExit{code}; }

int runProgramMain(Machine& m, const std::function<void()>& body) {
    setMachine(&m);
    int code = 0;
    try {
        body();
    } catch (const ProgramExit& e) {
        code = e.code;
    } catch (const RuntimeError& e) {
        m.shutdown();
        code = static_cast<int>(e.code);
        std::printf("Runtime error %d: %s\n", code, e.fileName.c_str());
        std::fflush(stdout);
    }
    m.shutdown();
    return code;
}

}  // namespace brondel
