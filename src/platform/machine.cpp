/*
 * Keeps a non-owning pointer to the installed backend; setMachine must run before machine(), which
 * otherwise aborts.
 */
#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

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

Date localDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, while its weekday already has Sunday as 0.
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

}  // namespace brondel
