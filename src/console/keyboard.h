// Keyboard layouts and the line editor. A `KeyLayout` (92 pairs: the code to replace, its replacement)
// is loaded once at start-up from keybs/; `readKey` translates through it; `readLine` is the editor the
// user types every line with, and F1 inside it opens the help screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/short_str.h"

namespace brondel {

using KeyLayout = std::array<std::uint8_t, 184>;

inline constexpr std::size_t MaxInputLength = 74;
// The editor's caret: the PC draws code 27 as a small arrow pointing left.
inline constexpr char Caret = 27;

struct KeyboardState {
    KeyLayout layout{};
};

inline KeyboardState keyboardState;

// The user's line, filled by readLine and normalised in place by the conversation loop.
inline ShortStr currentInput;

// The layout file's name for a `keyboardLayout` value; empty outside 1 to 6.
std::string keyLayoutFileName(int keyboardLayout);
// Reads programDir + "keybs/" + the file chosen by settings.keyboardLayout; a missing or short file
// (or a value that names none) stops the program with the run-time error.
void loadKeyLayout();
// Codes 0 to 19, 27 (ESC) and 32 (space) reach the program as they are, whatever the layout says.
bool neverTranslated(std::uint8_t code);
// The layout's replacement for a code: the last pair whose first byte is the code wins.
std::uint8_t translateKey(std::uint8_t code, const KeyLayout& layout);

std::uint8_t readKey(bool translate);
void readLine();
void showHelp();

}  // namespace brondel
