// The rules of the word puzzle "Psychicke zdravie", apart from the screen: the hidden phrase's mask,
// where the puzzle line stands, which key uncovers what, and the texts the game shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/short_str.h"

namespace brondel {

inline constexpr char Hidden = '_';
inline constexpr std::uint8_t FullHealth = 100;
inline constexpr std::uint8_t MissCost = 10;

// Blanks, commas and full stops stand as they are; every other character of the phrase is hidden.
ShortStr initialMask(const ShortStr& phrase);

// The column the puzzle line (clue, ": ", mask) starts at, centred with a half dropped; a line too
// long for the row starts at column 0.
int puzzleColumn(std::size_t clueLength, std::size_t phraseLength);
// The column of phrase position j (counted from 1).
int phraseColumn(int puzzleColumn, std::size_t clueLength, std::size_t j);

// Keys and phrase characters are compared upper-cased in the ASCII range only; the letters of the
// code page's upper half compare exactly as they are.
std::uint8_t puzzleUpper(std::uint8_t c);
bool uncovers(std::uint8_t key, char phraseChar);

// Seven blanks, the figure, "%", four blanks.
std::string healthDisplay(std::uint8_t health);

enum class Outcome { Lost, Solved };
// The question after a game, in the speaker's voice of the role (1: the user is the patient).
std::string_view againPrompt(Outcome outcome, bool normalMode);

}  // namespace brondel
