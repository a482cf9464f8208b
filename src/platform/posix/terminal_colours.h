// The PC's 16 text colours on a terminal. The PC numbers them 0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey and 8-15 their bright forms; ANSI terminals number red 1 and blue 4,
// and not every terminal has the bright ones as colours of their own.
#pragma once

namespace brondel {

// A terminal colour (ANSI numbering, as terminfo's setaf and setab take it) and whether the brightness
// has to come from bold because the terminal has fewer than 16 colours.
struct TerminalColour {
    int colour = 0;
    bool bold = false;
    friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

// `terminalColours` is the terminal's number of colours (terminfo's "colors").
TerminalColour terminalColour(int pcColour, int terminalColours);

}  // namespace brondel
