/*
 * Holds the puzzle's rules as functions of their arguments alone. playGame takes the mask and the
 * column once a round, then tries each key with uncovers on every character of the phrase.
 */
#include "plugins/tajnicka/puzzle_rules.h"

namespace brondel {

ShortStr initialMask(const ShortStr& phrase) {
    ShortStr mask = phrase;
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i] != ' ' && mask[i] != ',' && mask[i] != '.') mask[i] = Hidden;
    return mask;
}

int puzzleColumn(std::size_t clueLength, std::size_t phraseLength) {
    // The 3 is the ": " and one more to round an odd width's half up: 10 + 21 gives 34 / 2 = 17,
    // so column 23.
    const int column = 40 - static_cast<int>((clueLength + phraseLength + 3) / 2);
    return column < 0 ? 0 : column;
}

int phraseColumn(int puzzleColumn, std::size_t clueLength, std::size_t j) {
    // With j = 1 this is two columns past the clue's end, just after ": ".
    return puzzleColumn + static_cast<int>(clueLength) + 1 + static_cast<int>(j);
}

std::uint8_t puzzleUpper(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - ('a' - 'A')) : c;
}

bool uncovers(std::uint8_t key, char phraseChar) {
    return puzzleUpper(key) == puzzleUpper(static_cast<std::uint8_t>(phraseChar));
}

std::string healthDisplay(std::uint8_t health) {
    return std::string(7, ' ') + std::to_string(health) + "%" + std::string(4, ' ');
}

std::string_view againPrompt(Outcome outcome, bool normalMode) {
    if (outcome == Outcome::Lost)
        return normalMode ? "Smola, pacient moj! Hras este raz? (a/n)" : "smola, doktor! hrate este raz? (a/n)";
    return normalMode ? "Super! Zahras si este raz? (a/n)"
                      : "ste nejaky mudry, dufo! zahrali by ste si este raz? (a/n)";
}

}  // namespace brondel
