/*
 * Ends a program early by throwing: runtimeError and exitProgram unwind the stack to
 * runProgramMain, which turns what it catches into an exit code.
 */
#include "platform/exit.h"

#include <cstdio>
#include <new>

#include "platform/machine.h"

namespace brondel {

void runtimeError(DosError code, const std::string& fileName) { throw RuntimeError{code, fileName}; }

void exitProgram(int code) { throw ProgramExit{code}; }

namespace {

// Printed with the C library alone, which needs no memory of ours: it may be memory that ran out.
int printRuntimeError(DosError code, const char* fileName) {
    const int n = static_cast<int>(code);
    if (fileName == nullptr)
        std::printf("Runtime error %d\n", n);
    else
        std::printf("Runtime error %d: %s\n", n, fileName);
    std::fflush(stdout);
    return n;
}

}  // namespace

int runProgramMain(Machine& m, const std::function<void()>& body) {
    setMachine(&m);
    int code = 0;
    try {
        body();
    } catch (const ProgramExit& e) {
        code = e.code;
    } catch (const RuntimeError& e) {
        // The machine is shut down before printing so that the message reaches the restored
        // terminal. The call after the handlers then runs as well, so shutdown has to bear being
        // called twice.
        m.shutdown();
        code = printRuntimeError(e.code, e.fileName.c_str());
    } catch (const std::bad_alloc&) {
        m.shutdown();
        code = printRuntimeError(DosError::HeapOverflow, nullptr);
    }
    m.shutdown();
    return code;
}

int outOfMemoryAtStart() { return printRuntimeError(DosError::HeapOverflow, nullptr); }

}  // namespace brondel
