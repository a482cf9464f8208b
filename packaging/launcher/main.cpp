// One installed command; the build makes brondel, brondel-setup and brondel-kredity of this file,
// each told by BRONDEL_COMMAND which program it starts.
#include "launch.h"

int main(int argc, char** argv) {
    return brondel::launcher::runCommand(brondel::launcher::Program::BRONDEL_COMMAND, argc, argv);
}
