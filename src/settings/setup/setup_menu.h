// setup, the settings editor: one screen of fourteen menu lines, stepped with the arrow keys and
// Enter; leaving through the last line writes brondel.cfg and plugins/0brondel.pfg together.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace brondel {

struct SetupState {
    Settings values;   // the twelve settings as the menu shows and edits them
    int selected = 1;  // the selected menu line, 1 to 14
    bool redraw = true;
};

inline SetupState setupState;

// The whole program: without its launch token as the first parameter it ends at once, drawing and
// reading nothing; otherwise it takes the current directory as the program directory and runs the menu.
void runSetup(const std::vector<std::string>& args);
bool setupTokenAccepted(const std::vector<std::string>& args);

// Read the settings under programDir, run the menu until Enter on its last line, write both files.
void runSetupMenu();

// The editor's screen: every cell a blank in green on black, the cursor home.
void clearSetupScreen();
void drawMenu();                       // the title and the fourteen labels
void drawValues(const Settings& s);    // the value column of lines 1 to 12
void drawMarker(int selected);         // the marker on the selected line, erased above and below

// The rights notice that completes the title line to 80 characters.
inline constexpr std::string_view SetupTitle = " BRONDEL verzia 2.00 SETUP";
inline constexpr std::string_view SetupRightsNotice = "(c) 1997-2026 Jozko Mrkva a Psychosoft v.o.s.";
static_assert(SetupTitle.size() + 9 + SetupRightsNotice.size() == 80);

}  // namespace brondel
