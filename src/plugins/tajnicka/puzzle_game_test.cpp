/*
 * Drives the whole puzzle program on a headless machine: a test queues keys, runs the program
 * until it returns or the keys give out, then checks screen cells and puzzleState. The fixture
 * writes a settings file, and most tests add a puzzle file of a single line so that the random
 * pick is fixed. A false result from run() is usually the expected one: it leaves a round, or the
 * question after it, waiting for a key, with everything on the screen to be examined.
 */
#include "plugins/tajnicka/puzzle_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <set>

#include "engine/response_file.h"
#include "platform/files.h"
#include "settings/settings.h"
#include "support/headless_test.h"
#include "support/scrambled.h"

namespace brondel {
namespace {

using test::scrambled;

// Appending value by value keeps zero bytes in the string, where a plain literal would end at the
// first one.
std::string bytesOf(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

class PuzzleGameTest : public test::HeadlessTest {
protected:
    PuzzleGameTest() {
        // The global outlives each test. The run without a parameter returns before its own reset,
        // so its check of an empty base depends on this one.
        puzzleState = PuzzleState{};
        // dufo 10, patient 2, background 1 (blue), role 1
        writeFile(PluginSettingsFileName, bytesOf({10, 2, 1, 1, 1, 1}));
    }
    // The lines are stored scrambled, the form in which the game reads them, and each ends in CR
    // LF.
    void puzzles(std::initializer_list<std::string_view> lines) {
        std::string bytes;
        for (auto l : lines) bytes += scrambled(l) + "\r\n";
        writeFile(PuzzleFileName, bytes);
    }
    // Runs the program with the test's folder as its parameter, until it ends or the keys run out.
    bool run() {
        try {
            runTajnicka({programDir});
            return true;
        } catch (const KeysExhausted&) {
            // The screen and puzzleState stay as the unfinished round left them; the next run()
            // resets the state itself.
            return false;
        }
    }
    // No phrase in these tests contains "#", so each press is a miss and costs 10.
    void misses(int n) {
        for (int i = 0; i < n; ++i) m.typeKey('#');
    }
    std::string textAt(int column, int row, std::size_t length) const {
        return m.row(row).substr(static_cast<std::size_t>(column), length);
    }
    // Sixteen cells hold the 15 characters of the first display and one beyond; an untouched cell,
    // character 0, reads as a blank in the row's text.
    std::string healthRow() const { return m.row(HealthRow).substr(0, 16); }
};

TEST_F(PuzzleGameTest, WithoutAParameterItEndsAtOnceDrawingAndReadingNothing) {
    m.video().fill('?', 0x1F);
    // The generation tells whether the screen has changed, so an equal value after the call means
    // that nothing was drawn.
    const auto generation = m.video().generation();
    m.typeKey('a');
    runTajnicka({});
    EXPECT_EQ(m.video().generation(), generation);
    EXPECT_EQ(m.keys.size(), 1u);
    EXPECT_TRUE(puzzleState.base.empty());
}

TEST_F(PuzzleGameTest, TheScreenOfANewGame) {
    puzzles({"Stav mysle:Dobre, vdaka."});
    EXPECT_FALSE(run());
    // clue 10, phrase 13: (10 + 13 + 3) / 2 = 13, so the line starts at column 27
    EXPECT_EQ(puzzleState.puzzleColumn, 27);
    // The clue takes columns 27 to 36, ": " 37 and 38, and the 13 characters of the mask 39 to 51.
    // The comma, the blank and the full stop show from the start.
    EXPECT_EQ(m.row(PuzzleRow).substr(27, 25), "Stav mysle: _____, _____.");
    EXPECT_EQ(m.at(26, PuzzleRow), (Cell{0, 0x12}));
    // The background is the high hex digit and the text colour the low one: 1 and 10 make 0x1A, 1
    // and 2 make 0x12.
    EXPECT_EQ(m.at(27, PuzzleRow).attr, 0x1A);  // the clue in the program's colour
    EXPECT_EQ(m.at(38, PuzzleRow).attr, 0x1A);  // and its ": "
    EXPECT_EQ(m.at(39, PuzzleRow).attr, 0x12);  // the mask in the user's
    EXPECT_EQ(m.at(51, PuzzleRow).attr, 0x12);
    // The first blank is the untouched cell in column 0; the second belongs to the title, which is
    // drawn from column 1.
    EXPECT_EQ(m.row(TitleRow).substr(0, 20), "  Psychicke zdravie ");
    EXPECT_EQ(m.at(2, TitleRow).attr, 0x1A);
    EXPECT_EQ(healthRow(), "       100%     ");
    EXPECT_EQ(m.at(8, HealthRow).attr, 0x12);
    // every other cell holds character 0 in the user's colour on the background
    EXPECT_EQ(m.at(0, 0), (Cell{0, 0x12}));
    EXPECT_EQ(m.at(79, 24), (Cell{0, 0x12}));
    EXPECT_EQ(m.at(40, PromptRow), (Cell{0, 0x12}));
    EXPECT_FALSE(m.video().cursorVisible());
}

TEST_F(PuzzleGameTest, TheHealthFigureMovesOneColumnAfterTheFirstMiss) {
    puzzles({"Slovo:abc"});
    const struct {
        int misses;
        std::string row;
    } cases[] = {
        {0, "       100%     "},
        {1, "        90%     "},
        {9, "        10%     "},
        {10, "        0%      "},
    };
    for (const auto& c : cases) {
        m.keys.clear();
        misses(c.misses);
        // False even after ten misses: the round is lost by then, but the question still waits for
        // an answer.
        EXPECT_FALSE(run());
        EXPECT_EQ(healthRow(), c.row) << c.misses << " misses";
        EXPECT_EQ(puzzleState.health, 100 - 10 * c.misses);
    }
}

// One "a" uncovers all four places that hold "A" or "a", each shown as the phrase has it.
TEST_F(PuzzleGameTest, LettersAreUncoveredInTheirOwnCaseAndCostNothing) {
    puzzles({"Zvieratko:Aha, mAcka \xA0\x8F"});
    // each run is a game of its own from the first key: the keys so far, and what the row shows then
    const struct {
        std::string keys;
        std::string shown;
    } steps[] = {
        {"a", "A_a, _A__a __"},
        {"aA h", "Aha, _A__a __"},   // already uncovered, a blank, then a new letter: no cost
        {"aA h\xA0", "Aha, _A__a \xA0_"},  // the letters with diacritics compare exactly
        {"aA h\xA0\x8Fmck", "Aha, mAcka \xA0\x8F"},
    };
    for (const auto& step : steps) {
        m.keys.clear();
        m.typeText(step.keys);
        EXPECT_FALSE(run());
        // The 9 letters of the clue and ": " put the mask 11 columns in. The 14 cells compared are
        // the phrase's 13 and the one after it, which must stay blank.
        const int at = puzzleState.puzzleColumn + 11;
        EXPECT_EQ(m.row(PuzzleRow).substr(static_cast<std::size_t>(at), 14), step.shown + " ") << step.keys;
        EXPECT_EQ(m.at(at, PuzzleRow).attr, 0x12);
        EXPECT_EQ(puzzleState.health, 100) << step.keys;
    }
    // The last step uncovers everything, so that round is solved and its question stands
    // unanswered.
    EXPECT_EQ(puzzleState.mask, puzzleState.phrase);
    EXPECT_EQ(textAt(1, PromptRow, 32), "Super! Zahras si este raz? (a/n)");
}

TEST_F(PuzzleGameTest, ExtendedKeysAreMissesAndTheirScanCodesAreDropped) {
    // The phrase is spelled with characters whose codes are arrow scan codes, 72 for "H" and 80
    // for "P", so a scan code let through would uncover a letter.
    puzzles({"Smer:HPKM"});
    m.typeExtended(72);  // up: scan code "H"
    m.typeExtended(80);  // down: "P"
    m.typeExtended(59);  // F1
    EXPECT_FALSE(run());
    EXPECT_EQ(puzzleState.health, 70);
    EXPECT_EQ(puzzleState.mask, "____");
}

TEST_F(PuzzleGameTest, TenMissesLoseAndUncoverTheRest) {
    puzzles({"Liek:Pokoj"});
    // A hit before the misses, so that the finished row mixes letters uncovered in play with those
    // filled in by the loss.
    m.typeKey('o');
    misses(10);
    // A capital answers as well as a small letter.
    m.typeKey('N');
    EXPECT_TRUE(run());
    const int at = puzzleState.puzzleColumn + 6;
    EXPECT_EQ(m.row(PuzzleRow).substr(static_cast<std::size_t>(at), 6), "Pokoj ");
    EXPECT_EQ(textAt(1, PromptRow, 40), "Smola, pacient moj! Hras este raz? (a/n)");
    EXPECT_EQ(m.at(1, PromptRow).attr, 0x1A);
    // the cursor stays hidden after a lost game
    EXPECT_FALSE(m.video().cursorVisible());
}

TEST_F(PuzzleGameTest, ThePromptWaitsForAOrNAndFlushesTheKeyboardFirst) {
    puzzles({"X:ab"});
    m.typeText("ab");
    // None of these is an answer, so the question reads past them all to the "n".
    m.typeText("xyz1 ");
    m.typeExtended(30);  // Alt+A: its scan code is no "A"
    m.typeKey('n');
    const int flushes = m.flushes;
    EXPECT_TRUE(run());
    // Only the count can show the flush: this machine keeps its queue, or the "n" typed in advance
    // would be gone and run() would return false.
    EXPECT_EQ(m.flushes, flushes + 1);
    EXPECT_EQ(textAt(1, PromptRow, 33), "Super! Zahras si este raz? (a/n) ");
    EXPECT_TRUE(m.video().cursorVisible());
}

TEST_F(PuzzleGameTest, AStartsANewGameFromAFreshScreen) {
    puzzles({"X:ab"});
    m.typeText("#ab");
    m.typeKey('a');
    m.typeText("##");
    EXPECT_FALSE(run());
    // The first round ended at 90. Had its health been carried over, two more misses would leave
    // 70.
    EXPECT_EQ(puzzleState.health, 80);
    EXPECT_EQ(puzzleState.mask, "__");
    // The old question is gone because each round starts by filling the screen.
    EXPECT_EQ(m.rowText(PromptRow), "");
    EXPECT_EQ(healthRow(), "        80%     ");
}

TEST_F(PuzzleGameTest, APhraseOfBlanksCommasAndFullStopsIsSolvedByTheFirstKey) {
    puzzles({"Ticho: ,. ."});
    m.typeKey('q');
    m.typeKey('n');
    EXPECT_TRUE(run());
    // The mask equals the phrase from the start, but the round ends only after a key, and "q"
    // matches nothing: solved, at the cost of one miss.
    EXPECT_EQ(puzzleState.health, 90);
    EXPECT_EQ(textAt(1, PromptRow, 32), "Super! Zahras si este raz? (a/n)");
}

TEST_F(PuzzleGameTest, AMissingPuzzleFileGivesAnEmptyPuzzleSolvedByTheFirstKey) {
    EXPECT_FALSE(run());
    EXPECT_TRUE(puzzleState.clue.empty());
    EXPECT_TRUE(puzzleState.phrase.empty());
    // 40 - (0 + 0 + 3) / 2 = 39, and ": " is all that is drawn there.
    EXPECT_EQ(puzzleState.puzzleColumn, 39);
    EXPECT_EQ(textAt(39, PuzzleRow, 2), ": ");
    m.typeKey('x');
    m.typeKey('n');
    EXPECT_TRUE(run());
    EXPECT_EQ(healthRow(), "        90%     ");
    EXPECT_EQ(textAt(1, PromptRow, 32), "Super! Zahras si este raz? (a/n)");
}

TEST_F(PuzzleGameTest, ALineWithoutAColonIsAllClue) {
    puzzles({"Len otazka"});
    EXPECT_FALSE(run());
    EXPECT_EQ(puzzleState.clue, "Len otazka");
    EXPECT_TRUE(puzzleState.phrase.empty());
    // A third field is ignored: the phrase ends at the second colon.
    puzzles({"Otazka:odpoved:nic"});
    EXPECT_FALSE(run());
    EXPECT_EQ(puzzleState.phrase, "odpoved");
    EXPECT_EQ(puzzleState.mask, "_______");
}

TEST_F(PuzzleGameTest, AMissingSettingsFileMeansBlackOnBlackInPatientMode) {
    std::filesystem::remove(dir / PluginSettingsFileName);
    puzzles({"X:a"});
    // Ten misses lose the round, which brings up the patient mode's wording for a loss.
    m.typeText("##########");
    m.typeKey('n');
    EXPECT_TRUE(run());
    EXPECT_FALSE(puzzleState.normalMode);
    EXPECT_EQ(m.at(0, 0), (Cell{0, 0x00}));
    EXPECT_EQ(m.at(1, TitleRow).attr, 0x00);
    EXPECT_EQ(textAt(1, PromptRow, 36), "smola, doktor! hrate este raz? (a/n)");
}

TEST_F(PuzzleGameTest, AShortSettingsFileKeepsItsBytes) {
    writeFile(PluginSettingsFileName, bytesOf({12, 3}));
    puzzles({"X:a"});
    EXPECT_FALSE(run());
    // role 0 there: the colours change places
    EXPECT_EQ(puzzleState.programColour, 3);
    EXPECT_EQ(puzzleState.userColour, 12);
    // The background byte is missing too and counts as 0, so the attribute is the user's 12 alone.
    EXPECT_EQ(m.at(0, 0), (Cell{0, 0x0C}));
}

TEST_F(PuzzleGameTest, InPatientModeTheColoursChangePlacesAndThePromptsTheirVoice) {
    writeFile(PluginSettingsFileName, bytesOf({10, 2, 0, 0, 1, 1}));
    puzzles({"Mudry:ok"});
    m.typeText("ok");
    m.typeKey('n');
    EXPECT_TRUE(run());
    // Colour 2 now belongs to the program and 10 to the user, both on background 0.
    EXPECT_EQ(m.at(1, TitleRow).attr, 0x02);
    EXPECT_EQ(m.at(0, 0).attr, 0x0A);
    EXPECT_EQ(textAt(1, PromptRow, 57), "ste nejaky mudry, dufo! zahrali by ste si este raz? (a/n)");
    EXPECT_EQ(m.at(1, PromptRow).attr, 0x02);
}

TEST_F(PuzzleGameTest, ALineTooLongForTheRowStartsAtColumnZeroAndIsCutAtItsEnd) {
    const std::string clue(50, 'k');
    const std::string phrase = std::string(40, 'p') + "z";
    puzzles({clue + ":" + phrase});
    // Position 41 falls on column 0 + 50 + 1 + 41 = 92.
    m.typeKey('z');  // the last letter stands beyond the row's end: uncovered, but not drawn
    EXPECT_FALSE(run());
    EXPECT_EQ(puzzleState.puzzleColumn, 0);
    // The mask starts at column 52, which leaves room for 28 of its 41 characters.
    EXPECT_EQ(m.row(PuzzleRow), clue + ": " + std::string(28, '_'));
    EXPECT_EQ(m.rowText(PuzzleRow + 1), "");
    EXPECT_EQ(puzzleState.mask.back(), 'z');
    EXPECT_EQ(puzzleState.health, 100);
    // A new run starts with a fresh mask, so "z" is needed again; "p" uncovers the other forty and
    // "n" answers the question.
    m.typeText("zpn");
    EXPECT_TRUE(run());
    EXPECT_EQ(m.row(PuzzleRow), clue + ": " + std::string(28, 'p'));
    EXPECT_EQ(m.rowText(PuzzleRow + 1), "");
}

TEST_F(PuzzleGameTest, ThePuzzlesArePickedAtRandom) {
    puzzles({"A:jeden", "B:dva", "C:tri"});
    std::set<std::string> clues;
    for (int i = 0; i < 30; ++i) {
        // Each run calls randomize again, so the clock is moved to a different time before it.
        m.setTime(10, i, i % 60, i * 3 % 100);
        EXPECT_FALSE(run());
        clues.insert(puzzleState.clue.str());
    }
    EXPECT_EQ(clues, (std::set<std::string>{"A", "B", "C"}));
}

}  // namespace
}  // namespace brondel
