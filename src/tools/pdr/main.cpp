// pdr, the data tool: encodes, decodes and checks the data set of a program directory.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "tools/pdr/commands.h"

int main(int argc, char** argv) try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return brondel::pdr::runPdr(args, std::cout, std::cerr);
} catch (const std::bad_alloc&) {
    // a data file bigger than the memory there is
    std::cerr << "pdr: not enough memory\n";
    return brondel::pdr::UsageOrIoError;
}
