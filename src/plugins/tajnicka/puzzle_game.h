// tajnicka, the word puzzle that brondel starts from an answer line. Its only parameter is the
// program directory with its trailing separator, the prefix of both files it reads: the colours and
// role from plugins/0brondel.pfg and the puzzles from plugins/data/tajnicka/tajnicka.pdr.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/short_str.h"
#include "plugins/tajnicka/puzzle_rules.h"

namespace brondel {

inline constexpr const char* PuzzleFileName = "plugins/data/tajnicka/tajnicka.pdr";

inline constexpr int TitleRow = 1;
inline constexpr int HealthRow = 2;
inline constexpr int PuzzleRow = 7;
inline constexpr int PromptRow = 18;

struct PuzzleState {
    std::string base;  // the command line's prefix
    std::uint8_t programColour = 0;  // title, clue and prompts
    std::uint8_t userColour = 0;     // mask, letters, health and the filled screen
    std::uint8_t backgroundColour = 0;
    bool normalMode = false;  // role 1: the user is the patient
    ShortStr clue;
    ShortStr phrase;
    ShortStr mask;
    std::uint8_t health = FullHealth;
    int puzzleColumn = 0;
};

inline PuzzleState puzzleState;

// The whole program: `args` without the program's name. With no parameter it returns at once.
void runTajnicka(const std::vector<std::string>& args);

// The first five bytes of base + plugins/0brondel.pfg; what cannot be read is 0.
void readPuzzleSettings();
// One game, from the filled screen to its end.
Outcome playGame();
// The question after a game; true for another game.
bool playAgain(Outcome outcome);

// One key press as the game sees it: an extended key is its 0 (its scan code is read and dropped).
std::uint8_t readPuzzleKey();

}  // namespace brondel
