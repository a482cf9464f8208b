/*
 * Plays rounds of the word puzzle on the machine's text screen until the player declines another.
 * runTajnicka resets the shared puzzleState and loads the colours, then alternates playGame and
 * playAgain. Colours, texts and the puzzle's column come from puzzleState, so the settings must be
 * read and a puzzle picked before the puzzle is drawn. Progress lives in the mask and the health
 * figure, and the screen is updated along with them.
 */
#include "plugins/tajnicka/puzzle_game.h"

#include "console/random.h"
#include "console/screen.h"
#include "console/text.h"
#include "engine/response_file.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "settings/settings.h"

namespace brondel {

namespace {

constexpr std::string_view Title = " Psychicke zdravie";

std::uint8_t attrOf(std::uint8_t colour) { return makeAttr(puzzleState.backgroundColour, colour); }

// A text the way `say` draws a line, without echo or pauses, cut at the row's end: a puzzle line too
// long for the row is not wrapped onto the next one.
void drawText(int column, int row, std::string_view text, std::uint8_t colour) {
    // Past the edge the subtraction below would go negative and turn into a huge size: a clue of
    // 80 characters puts the mask at column 82.
    if (column >= Video::Columns) return;
    const auto room = static_cast<std::size_t>(Video::Columns - column);
    if (text.size() > room) text = text.substr(0, room);
    setCursor(column, row);
    drawLine(ShortStr(text), attrOf(colour), attrOf(colour));
}

// Letters and the health figure land on cells that keep their colours.
void writeKeepingColours(int column, int row, std::string_view text) {
    Video& v = machine().video();
    for (char c : text) {
        if (column < Video::Columns) {
            Cell cell = v.cell(column, row);
            cell.ch = static_cast<std::uint8_t>(c);
            v.setCell(column, row, cell);
        }
        ++column;
    }
    v.setCursor(column, row);
}

// j counts from 1. The character comes from the phrase, not the key, so it shows in the phrase's
// own case.
void writeLetter(std::size_t j) {
    const PuzzleState& st = puzzleState;
    const char letter = st.phrase[j - 1];
    writeKeepingColours(phraseColumn(st.puzzleColumn, st.clue.size(), j), PuzzleRow, std::string_view(&letter, 1));
}

void pickPuzzle() {
    PuzzleState& st = puzzleState;
    ShortStr line;
    try {
        line = randomLineAt(st.base + PuzzleFileName);
    } catch (const RuntimeError&) {
        // nothing is reported: a puzzle file that cannot be read gives an empty puzzle
        line.clear();
    }
    // "A:b:c" gives the clue A and the phrase b; a line without a colon is all clue, with an empty
    // phrase.
    st.clue = nthField(':', line, 1);
    st.phrase = nthField(':', line, 2);
}

void drawPuzzle() {
    const PuzzleState& st = puzzleState;
    drawText(st.puzzleColumn, PuzzleRow, (st.clue + ": ").view(), st.programColour);
    // The 2 steps over ": " and lands where phraseColumn puts j = 1, so uncovered letters fall on
    // their own places in the mask.
    drawText(st.puzzleColumn + static_cast<int>(st.clue.size()) + 2, PuzzleRow, st.mask, st.userColour);
}

}  // namespace

std::uint8_t readPuzzleKey() {
    const std::uint8_t code = machine().biosReadKey();
    // Left in the queue, the scan code would count as another key: up (72) would uncover an H.
    if (code == key::Extended) (void)machine().biosReadKey();
    return code;
}

void readPuzzleSettings() {
    PuzzleState& st = puzzleState;
    std::string bytes;
    if (readFilePrefix(st.base + PluginSettingsFileName, 5, bytes) != DosError::None) bytes.clear();
    const PluginSettings p = pluginSettingsFromBytes(bytes);
    st.backgroundColour = p.backgroundColour;
    st.normalMode = p.role != Role::PatientMode;
    // Bytes 10 and 2 give the program 10 and the user 2 in normal mode, and the reverse in patient
    // mode.
    st.programColour = st.normalMode ? p.dufoColour : p.patientColour;
    st.userColour = st.normalMode ? p.patientColour : p.dufoColour;
}

Outcome playGame() {
    PuzzleState& st = puzzleState;
    Video& v = machine().video();
    v.setMode3();
    // This sets the colours that writeKeepingColours later leaves alone; the health figure has no
    // other source for its own.
    v.fill(0, attrOf(st.userColour));

    pickPuzzle();
    st.health = FullHealth;
    st.mask = initialMask(st.phrase);
    st.puzzleColumn = puzzleColumn(st.clue.size(), st.phrase.size());
    drawPuzzle();
    drawText(1, TitleRow, Title, st.programColour);
    writeKeepingColours(0, HealthRow, healthDisplay(st.health));

    while (true) {
        hideCursor();
        const std::uint8_t key = readPuzzleKey();
        bool matched = false;
        // uncovered letters, blanks, commas and full stops match again and change nothing
        for (std::size_t j = 1; j <= st.phrase.size(); ++j) {
            if (!uncovers(key, st.phrase[j - 1])) continue;
            writeLetter(j);
            st.mask[j - 1] = st.phrase[j - 1];
            matched = true;
        }
        if (!matched) {
            // Steps of 10 from 100 reach 0 exactly at the tenth miss. A cost that does not divide
            // the full health would step over the test for 0 and wrap.
            st.health = static_cast<std::uint8_t>(st.health - MissCost);
            // One column right of the first figure: the blanks wipe the 1 of "100%" and the "%" of
            // "90%" stays in column 10.
            writeKeepingColours(1, HealthRow, healthDisplay(st.health));
        }
        if (st.health == 0) {
            for (std::size_t j = 1; j <= st.phrase.size(); ++j)
                if (st.mask[j - 1] == Hidden) writeLetter(j);
            return Outcome::Lost;
        }
        // Tested only after a key, so even an empty phrase needs one key press.
        if (st.mask == st.phrase) return Outcome::Solved;
    }
}

bool playAgain(Outcome outcome) {
    const PuzzleState& st = puzzleState;
    drawText(1, PromptRow, againPrompt(outcome, st.normalMode), st.programColour);
    // Keys typed ahead during the game are dropped, so a leftover "a" or "n" does not answer the
    // question.
    machine().flushKeys();
    while (true) {
        const std::uint8_t key = puzzleUpper(readPuzzleKey());
        if (key == 'A') return true;
        if (key == 'N') return false;
    }
}

void runTajnicka(const std::vector<std::string>& args) {
    if (args.empty()) return;
    // The state is global and may hold an earlier run. base must be set before readPuzzleSettings,
    // which builds its path from it.
    puzzleState = PuzzleState{};
    puzzleState.base = args[0];
    readPuzzleSettings();
    randomize();
    while (true) {
        const Outcome outcome = playGame();
        if (playAgain(outcome)) continue;
        // after a lost game the cursor stays hidden; brondel hides it on return either way
        if (outcome == Outcome::Solved) showCursor();
        return;
    }
}

}  // namespace brondel
