// pdr, the data tool: encodes, decodes and checks the data set of a program directory.
#include <iostream>
#include <string>
#include <vector>

#include "tools/pdr/commands.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return brondel::pdr::runPdr(args, std::cout, std::cerr);
}
