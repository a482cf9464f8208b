// The screen writer: `say`, the one routine for a line of dialogue, drawn character by character in the
// speaking colour with the typing pauses; `writeMarkedLine`, a plain line writer whose "#" marks switch
// a highlight; and the small screen and cursor services the rest of the programs use.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/short_str.h"
#include "platform/video.h"

namespace brondel {

// The transcript echo: every text that `say` and `writeMarkedLine` draw is handed over first,
// CR LF included (so a line of 255 characters comes with 257 bytes). The conversation program sets
// it; the other programs leave it empty.
using EchoHook = void (*)(std::string_view line);

struct ScreenState {
    std::uint8_t sayColour = 0;
    std::array<Cell, Video::Columns * Video::Rows> savedScreen{};
    EchoHook echo = nullptr;
};

inline ScreenState screenState;

// The CR LF that `say`, `writeMarkedLine` and `drawLine` append comes on top of the text's 255
// characters at most, never in place of its last ones: every line ends, whatever its length, on the
// screen as in the transcript.
void say(const ShortStr& text);
void writeMarkedLine(const ShortStr& text);
void setSayColour(std::uint8_t colour);

void clearScreen();
void saveScreen();
void restoreScreen();

int cursorColumn();
int cursorRow();
void setCursor(int column, int row);

// Waits 65,536 + n microseconds.
void pause(std::uint16_t n);

void setCursorShape(std::uint8_t start, std::uint8_t end);
void hideCursor();
void showCursor();

// Places one character at the cursor as `say` does: the bottom-right cell scrolls the screen first
// (the new line in `scrollAttr`), every other cell advances the cursor, wrapping after column 79.
void placeChar(std::uint8_t ch, std::uint8_t attr, std::uint8_t scrollAttr);
// The line end of `say`: on row 24 the screen scrolls (new line in `scrollAttr`); the cursor goes to
// column 0 of the next row.
void lineEnd(std::uint8_t scrollAttr);
// A line drawn the way `say` draws it, without echo and without pauses (the settings editor, the
// puzzle and the credits draw this way): CR LF appended, LF ignored, the first CR ends the line.
void drawLine(const ShortStr& text, std::uint8_t attr, std::uint8_t scrollAttr);

}  // namespace brondel
