// The start-up check for two memory-resident DOS viruses, IDEA.6128 and POJER, by the installation
// checks they answer their own copies with; a warning screen lets the user quit or go on.
#pragma once

namespace brondel {

// Returns when nothing was found or the user chose to go on; ESC ends the program (exit code 0).
void checkResidentViruses();

}  // namespace brondel
