#include "platform/exit.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/headless/headless_machine.h"

namespace brondel {
namespace {

struct EndCase {
    const char* name;
    void (*body)();
    int code;
    const char* printed;
};

// Every early end unwinds to the program's main: the machine is shut down (the terminal restored)
// before the run-time error is printed, and memory that runs out is no exception to that.
TEST(ProgramMain, EveryEarlyEndShutsTheMachineDownAndGivesItsCode) {
    const std::vector<EndCase> cases = {
        {"a plain end", [] {}, 0, ""},
        {"an exit with a code", [] { exitProgram(255); }, 255, ""},
        {"a run-time error", [] { runtimeError(DosError::FileNotFound, "C:\\ZASOBA\\X.PDR"); }, 2,
         "Runtime error 2: C:\\ZASOBA\\X.PDR\n"},
        {"an allocation that fails", [] { throw std::bad_alloc(); }, 203, "Runtime error 203\n"},
        {"an array too long to ask for", [] { throw std::bad_array_new_length(); }, 203, "Runtime error 203\n"},
    };
    for (const EndCase& c : cases) {
        HeadlessMachine m;
        testing::internal::CaptureStdout();
        const int code = runProgramMain(m, c.body);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_TRUE(m.shutDown) << c.name;
    }
}

}  // namespace
}  // namespace brondel
