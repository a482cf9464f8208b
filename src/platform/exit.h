// The two ways a program ends early: a run-time error (a file that could not be opened, read or
// written, or memory that ran out) and a plain exit with a code (Ctrl-C at a DOS key read gives 255). Both unwind to the
// program's main, which leaves the screen first (runProgramMain).
#pragma once

#include <functional>
#include <string>

namespace brondel {

// The DOS error numbers a file operation fails with, which a run-time error carries as its number and
// exit code. What returns one must be looked at: a failure dropped unseen is data lost unseen.
enum class [[nodiscard]] DosError : int {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6,
    DiskReadError = 100,
    DiskWriteError = 101,
    DeviceWriteFault = 160,
    // not a DOS error but the run-time library's own: memory asked for that the heap cannot give
    HeapOverflow = 203,
};

struct RuntimeError {
    DosError code;
    std::string fileName;
};

struct ProgramExit {
    int code;
};

[[noreturn]] void runtimeError(DosError code, const std::string& fileName);
[[noreturn]] void exitProgram(int code);

class Machine;

// Runs a program's body under `m`: an exit or a run-time error anywhere inside ends here; the machine is
// shut down in every case. A run-time error prints "Runtime error N" with the file's name on standard
// output after the terminal is restored; an allocation that fails anywhere inside is run-time error 203,
// with no file. Returns the exit code.
int runProgramMain(Machine& m, const std::function<void()>& body);

// For a main whose allocation fails before runProgramMain takes over (its arguments, its machine):
// prints run-time error 203 and returns its exit code.
int outOfMemoryAtStart();

}  // namespace brondel
