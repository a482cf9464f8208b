#include "platform/machine.h"

#include <cstdlib>
#include <cstdio>

namespace brondel {

namespace {
Machine* current = nullptr;
}

Machine& machine() {
    if (current == nullptr) {
        std::fputs("no machine installed\n", stderr);
        std::abort();
    }
    return *current;
}

void setMachine(Machine* m) { current = m; }

}  // namespace brondel
