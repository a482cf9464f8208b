#include "platform/posix/terminal_colours.h"

#include <gtest/gtest.h>

namespace brondel {
namespace {

struct ColourCase {
    int pc;
    TerminalColour with256, with16, with8;
};

// PC order 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey; ANSI has red at 1,
// green 2, yellow (brown) 3, blue 4, magenta 5, cyan 6, white 7.
const ColourCase Cases[] = {
    {0, {0, false}, {0, false}, {0, false}},    {1, {4, false}, {4, false}, {4, false}},
    {2, {2, false}, {2, false}, {2, false}},    {3, {6, false}, {6, false}, {6, false}},
    {4, {1, false}, {1, false}, {1, false}},    {5, {5, false}, {5, false}, {5, false}},
    {6, {3, false}, {3, false}, {3, false}},    {7, {7, false}, {7, false}, {7, false}},
    {8, {8, false}, {8, false}, {0, true}},     {9, {12, false}, {12, false}, {4, true}},
    {10, {10, false}, {10, false}, {2, true}},  {11, {14, false}, {14, false}, {6, true}},
    {12, {9, false}, {9, false}, {1, true}},    {13, {13, false}, {13, false}, {5, true}},
    {14, {11, false}, {11, false}, {3, true}},  {15, {15, false}, {15, false}, {7, true}},
};

TEST(TerminalColour, MapsEveryPcColour) {
    for (const ColourCase& c : Cases) {
        EXPECT_EQ(terminalColour(c.pc, 256), c.with256) << "PC colour " << c.pc;
        EXPECT_EQ(terminalColour(c.pc, 16), c.with16) << "PC colour " << c.pc;
        EXPECT_EQ(terminalColour(c.pc, 8), c.with8) << "PC colour " << c.pc;
    }
}

TEST(TerminalColour, TakesOnlyTheColourNibble) {
    // an attribute's text colour may come with the background still in the byte
    EXPECT_EQ(terminalColour(0x1A, 256), terminalColour(10, 256));
    EXPECT_EQ(terminalColour(0xF4, 8), terminalColour(4, 8));
}

}  // namespace
}  // namespace brondel
