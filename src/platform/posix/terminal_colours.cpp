#include "platform/posix/terminal_colours.h"

#include <array>

namespace brondel {

namespace {
// PC colour 0-7 -> ANSI colour: the PC has blue at 1 and red at 4, ANSI the other way round
constexpr std::array<int, 8> AnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

TerminalColour terminalColour(int pcColour, int terminalColours) {
    const int pc = pcColour & 0x0F;
    const int base = AnsiOfPc[static_cast<std::size_t>(pc & 7)];
    if (pc < 8) return {base, false};
    if (terminalColours >= 16) return {base + 8, false};
    return {base, true};
}

}  // namespace brondel
