// The fourteen lines of the settings editor's menu: their labels, the value texts of the twelve
// settings, and what Enter does to each. Pure functions over a Settings record, so the rules can be
// checked without a screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "settings/settings.h"

namespace brondel {

inline constexpr int MenuLineCount = 14;
inline constexpr int DefaultsLine = 13;  // "ORIGINALNE NASTAVENIE"
inline constexpr int SaveLine = 14;      // "KONIEC + ULOZENIE ZMIEN"

// Line k stands on row k + 5; labels from column 24, values from column 56, the marker from 19.
constexpr int menuRow(int line) { return line + 5; }
inline constexpr int LabelColumn = 24;
inline constexpr int ValueColumn = 56;
inline constexpr int MarkerColumn = 19;

// One letter a line, so that moving down the menu spells the word.
inline constexpr std::string_view MarkerLetters = "NEOPODSTATNENE";

std::string_view menuLabel(int line);

// The setting that lines 1 to 12 show and step; nullptr for lines 13 and 14.
const SettingsField* menuField(int line);

// Enter on a line: the next value of its setting (line 13 sets the defaults, line 14 nothing).
void stepMenuLine(Settings& s, int line);

// What the value column of lines 1 to 12 shows.
struct ValueView {
    enum Kind { Nothing, Text, Swatch } kind = Nothing;
    std::string_view text;     // Text: already padded to the line's width
    std::uint8_t colour = 0;   // Text: its colour; Swatch: the colour of the three blocks
    int trailingBlanks = 0;    // Swatch: blanks drawn behind the blocks
};
ValueView menuValueView(const Settings& s, int line);

}  // namespace brondel
