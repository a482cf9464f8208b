/*
 * Calls the rules directly, without a machine, screen or files, on values at their edges: lines
 * about as wide as the row, characters just outside the letters, and figures of three, two and one
 * digits.
 */
#include "plugins/tajnicka/puzzle_rules.h"

#include <gtest/gtest.h>

namespace brondel {
namespace {

TEST(PuzzleRules, TheLineIsCentredWithTheHalfDropped) {
    EXPECT_EQ(puzzleColumn(10, 20), 24);
    EXPECT_EQ(puzzleColumn(10, 21), 23);
    EXPECT_EQ(puzzleColumn(0, 0), 39);
    // (40 + 36 + 3) / 2 = 39 leaves column 1; one more character makes it 80 / 2 = 40 and column
    // 0.
    EXPECT_EQ(puzzleColumn(40, 36), 1);
    EXPECT_EQ(puzzleColumn(40, 37), 0);  // 77 characters and ": " fill the row exactly
    EXPECT_EQ(puzzleColumn(40, 39), 0);  // would be -1
    EXPECT_EQ(puzzleColumn(60, 60), 0);   // too long for the row: from column 0
    EXPECT_EQ(puzzleColumn(255, 255), 0);
    // the mask follows the clue and ": "
    EXPECT_EQ(phraseColumn(24, 10, 1), 36);
    // 24 + 10 + 1 + 20 = 55, the last column of a 20-character phrase that starts at 36.
    EXPECT_EQ(phraseColumn(24, 10, 20), 55);
}

TEST(PuzzleRules, TheMaskHidesAllButBlanksCommasAndFullStops) {
    EXPECT_EQ(initialMask("Ahoj, svet. Ty!"), "____, ____. ___");
    EXPECT_EQ(initialMask(" ,. ., "), " ,. ., ");
    // Other punctuation is hidden like letters are, and a "_" in the phrase looks the same hidden
    // or uncovered.
    EXPECT_EQ(initialMask("\xA0\x8F:_-"), "_____");
    EXPECT_EQ(initialMask(""), "");
}

TEST(PuzzleRules, KeysUncoverInTheAsciiRangeWithoutCase) {
    struct Case {
        std::uint8_t key;
        char phraseChar;
        bool uncovers;
    };
    // "@" and "`", like "[" and "{", are 32 apart as a capital and its small letter are, but lie
    // just outside the alphabet, so they must not match. Key 0 is what an extended key gives.
    const Case cases[] = {
        {'a', 'a', true},     {'a', 'A', true},      {'A', 'a', true},     {'Z', 'z', true},
        {'a', '\xA0', false},  // a key "a" leaves the "á" covered
        {0xA0, '\xA0', true},  {0xA0, '\x8F', false}, {0x8F, '\xA0', false},  // "á" and "Á" differ
        {' ', ' ', true},     {',', ',', true},      {'1', '1', true},     {'b', 'a', false},
        {0, 'a', false},      {'@', '`', false},     {'[', '{', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uncovers(c.key, c.phraseChar), c.uncovers)
            << "key " << int(c.key) << " phrase " << int(static_cast<std::uint8_t>(c.phraseChar));
}

// The padding is fixed, so the text shrinks with the figure: 15, 14 and 13 characters.
TEST(PuzzleRules, TheHealthDisplayIsPaddedAroundTheFigure) {
    EXPECT_EQ(healthDisplay(100), "       100%    ");
    EXPECT_EQ(healthDisplay(90), "       90%    ");
    EXPECT_EQ(healthDisplay(0), "       0%    ");
}

TEST(PuzzleRules, ThePromptsSpeakInTheRolesVoice) {
    EXPECT_EQ(againPrompt(Outcome::Lost, true), "Smola, pacient moj! Hras este raz? (a/n)");
    EXPECT_EQ(againPrompt(Outcome::Lost, false), "smola, doktor! hrate este raz? (a/n)");
    EXPECT_EQ(againPrompt(Outcome::Solved, true), "Super! Zahras si este raz? (a/n)");
    EXPECT_EQ(againPrompt(Outcome::Solved, false), "ste nejaky mudry, dufo! zahrali by ste si este raz? (a/n)");
}

}  // namespace
}  // namespace brondel
