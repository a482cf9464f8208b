/*
 * Checks the screen writers by the cells, colours, cursor position, echoed lines and waits they
 * leave behind. Coordinates are column first and counted from 0, so row 24 is the bottom one. Many
 * tests start there, where the line end scrolls the screen, and then look for their text on row
 * 23. The fixture resets the echo list, the pauses and the say colour and clears the screen, so a
 * test begins with blank cells and the cursor at the top left.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings.h"
#include "support/headless_test.h"

namespace brondel {
namespace {

// Kept outside the fixture because recordEcho is a free function with no fixture to write to. The
// constructor has to empty it, or lines of an earlier test would still be in it.
std::vector<std::string> echoed;
void recordEcho(std::string_view line) { echoed.emplace_back(line); }

class ScreenTest : public test::HeadlessTest {
protected:
    ScreenTest() {
        echoed.clear();
        screenState.echo = recordEcho;
        // With 0 no random waits are mixed in, so a test can compare the waits as an exact list.
        settings.extraPauses = 0;
        setSayColour(settings.dufoColour);
        clearScreen();
    }
    // Worked out from the settings at the moment of the call, so a test that changes a colour
    // changes the expected value too.
    std::uint8_t sayAttr() const { return makeAttr(settings.backgroundColour, settings.dufoColour); }
    std::uint8_t userAttr() const { return makeAttr(settings.backgroundColour, settings.patientColour); }
};

TEST_F(ScreenTest, SayEchoesThenDrawsInTheSayColour) {
    setCursor(0, 24);
    say("Ahoj");
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(echoed[0], "Ahoj\r\n");
    EXPECT_EQ(m.rowText(23), "Ahoj");
    EXPECT_EQ(m.at(0, 23).attr, sayAttr());
    // the line that scrolled in carries the user's colour
    EXPECT_EQ(m.at(0, 24).attr, userAttr());
    EXPECT_EQ(cursorColumn(), 0);
    EXPECT_EQ(cursorRow(), 24);
}

// A backend that also speaks the conversation (the browser's screen-reader region) gets each line of
// `say` before it is drawn, and nothing of the plain line writers.
TEST_F(ScreenTest, SayHandsItsLineToTheMachineBeforeDrawingIt) {
    setCursor(0, 24);
    say("Ahoj\r\nna obrazovke nie");
    writeMarkedLine("#Pomoc#");
    drawLine("menu", userAttr(), userAttr());
    say("Dovidenia");
    // The two plain writers ran in between and left nothing here. The text arrives whole, with its
    // inner CR LF but without the line end that the echo adds.
    EXPECT_EQ(m.saidLines, (std::vector<std::string>{"Ahoj\r\nna obrazovke nie", "Dovidenia"}));
    ASSERT_EQ(m.bottomRowWhenSaid.size(), 2u);
    EXPECT_EQ(m.bottomRowWhenSaid[0], "");
    EXPECT_EQ(m.bottomRowWhenSaid[1], "");
    EXPECT_EQ(m.rowText(23), "Dovidenia");
}

TEST_F(ScreenTest, SayOfAnEmptyTextMovesToTheNextRow) {
    setCursor(5, 3);
    say("");
    EXPECT_EQ(echoed.at(0), "\r\n");
    EXPECT_EQ(cursorColumn(), 0);
    EXPECT_EQ(cursorRow(), 4);
    // With its own line end x rises from row 24 to row 23; the line end of the empty say lifts it
    // to row 22.
    setCursor(0, 24);
    writeMarkedLine("x");
    say("");
    EXPECT_EQ(m.rowText(22), "x");  // scrolled once more
}

TEST_F(ScreenTest, SayDrawsOnlyUpToTheFirstCrButEchoesAll) {
    setCursor(0, 10);
    say("jeden\r\ndva");
    EXPECT_EQ(echoed.at(0), "jeden\r\ndva\r\n");
    EXPECT_EQ(m.rowText(10), "jeden");
    EXPECT_EQ(m.rowText(11), "");
    // One row below the start: the CR LF inside the text adds no row of its own.
    EXPECT_EQ(cursorRow(), 11);
}

TEST_F(ScreenTest, EightyCharactersWrapAndLeaveAnEmptyRow) {
    setCursor(0, 10);
    // The 80th character fills column 79 and the cursor wraps to row 11. The line end then moves
    // it on to row 12, which leaves row 11 blank.
    say(std::string(80, 'x'));
    EXPECT_EQ(m.rowText(10), std::string(80, 'x'));
    EXPECT_EQ(m.rowText(11), "");
    EXPECT_EQ(cursorColumn(), 0);
    EXPECT_EQ(cursorRow(), 12);
}

TEST_F(ScreenTest, TheBottomRightCellScrollsFirst) {
    // The line end after "top" reaches row 24 without scrolling, so the row where "top" ends up
    // counts the scrolls of say: two, from 23 to 21.
    setCursor(0, 23);
    writeMarkedLine("top");
    setCursor(79, 24);
    say("ab");
    EXPECT_EQ(m.rowText(21), "top");
    // scrolled before 'a'; 'a' at column 0 of row 24, 'b' at column 1; then the line end scrolled again
    EXPECT_EQ(m.rowText(23), "ab");
    EXPECT_EQ(m.at(0, 23).attr, sayAttr());
    EXPECT_EQ(m.at(2, 23).attr, userAttr());
}

TEST_F(ScreenTest, LongTextsStillEndTheirLine) {
    // the CR LF comes on top of the text, which is shown whole; the next line starts a row of its own
    struct Writer {
        const char* name;
        void (*write)(const ShortStr&);
        bool echoes;
    };
    const Writer writers[] = {{"say", say, true},
                              {"writeMarkedLine", writeMarkedLine, true},
                              {"drawLine", [](const ShortStr& t) { drawLine(t, 0x07, 0x07); }, false}};
    for (const Writer& w : writers) {
        // The lengths straddle the 255 characters of a ShortStr: 253 leaves room for CR and LF,
        // 254 for the CR alone, 255 for neither. A line end appended to the text itself would be
        // cut off.
        for (std::size_t length : {253u, 254u, 255u}) {
            echoed.clear();
            clearScreen();
            setCursor(0, 5);
            const std::string text(length, 'y');
            w.write(text);
            const auto echo = w.echoes ? std::vector<std::string>{text + "\r\n"} : std::vector<std::string>{};
            EXPECT_EQ(echoed, echo) << w.name << " " << length;
            // Three full rows take 240 characters, so row 8 holds the last 13 to 15 and the line
            // end leaves the cursor on row 9.
            EXPECT_EQ(m.rowText(5) + m.rowText(6) + m.rowText(7) + m.rowText(8), text) << w.name << " " << length;
            EXPECT_EQ(cursorColumn(), 0) << w.name << " " << length;
            EXPECT_EQ(cursorRow(), 9) << w.name << " " << length;
        }
    }
}

TEST_F(ScreenTest, TypingRhythmWithoutExtraPauses) {
    setCursor(0, 24);
    m.waits.clear();
    say("abcdefghijkl");  // 12 characters
    // after 4, 6, 8 and twice after 12; the CR LF appended (13, 14) brings none: 14 is LF, the CR stops
    const std::vector<std::uint32_t> expected = {65546, 65636, 65546, 65636, 65546};
    // Multiples of 4 bring 65546 and multiples of 6 bring 65636. 12 is both, and there the wait
    // for 6 comes first.
    EXPECT_EQ(m.waits, expected);
}

TEST_F(ScreenTest, ExtraPausesAddSomeWaitsOnMultiplesOfSix) {
    settings.extraPauses = 1;
    setCursor(0, 24);
    std::size_t most = 0;
    std::size_t least = 1000;
    // A single run proves little about random waits, so the smallest and largest counts over 40
    // runs are compared, with the clock set differently for each.
    for (int run = 0; run < 40; ++run) {
        m.waits.clear();
        m.setTime(10, 0, run % 60, run);
        say(std::string(60, 'a'));
        most = std::max(most, m.waits.size());
        least = std::min(least, m.waits.size());
    }
    // 60 characters + LF: 25 fixed pauses, up to 10 random ones
    EXPECT_GE(least, 25u);
    // Up to 60 there are 15 multiples of 4 and 10 multiples of 6, which make the 25 fixed waits;
    // the random ones can join only at those 10 multiples of 6.
    EXPECT_LE(most, 35u);
    EXPECT_GT(most, least);
}

TEST_F(ScreenTest, WriteMarkedLineHighlightsBetweenMarks) {
    setCursor(0, 24);
    // Marks take no cell: slovo fills columns 2 to 6 and b lands on column 8. The echo keeps the
    // marks.
    writeMarkedLine("a #slovo# b");
    EXPECT_EQ(echoed.at(0), "a #slovo# b\r\n");
    EXPECT_EQ(m.rowText(23), "a slovo b");
    const std::uint8_t high = makeAttr(settings.backgroundColour, settings.dufoColour);
    EXPECT_EQ(m.at(0, 23).attr, userAttr());
    EXPECT_EQ(m.at(2, 23).attr, high);
    EXPECT_EQ(m.at(6, 23).attr, high);
    EXPECT_EQ(m.at(8, 23).attr, userAttr());
    // a single mark switches for the rest of the line only
    writeMarkedLine("pred#po");
    EXPECT_EQ(m.rowText(23), "predpo");
    EXPECT_EQ(m.at(3, 23).attr, userAttr());
    EXPECT_EQ(m.at(4, 23).attr, high);
    writeMarkedLine("dalej");
    EXPECT_EQ(m.rowText(23), "dalej");
    EXPECT_EQ(m.at(0, 23).attr, userAttr());
    // The list was not cleared in this test, so neither the set-up nor the three marked lines made
    // a wait.
    EXPECT_TRUE(m.waits.empty());
}

TEST_F(ScreenTest, SayDrawsMarksAsCharacters) {
    setCursor(0, 24);
    say("#x#");
    EXPECT_EQ(m.rowText(23), "#x#");
    EXPECT_EQ(m.at(0, 23).attr, sayAttr());
}

TEST_F(ScreenTest, SaveAndRestoreBringBackEveryCell) {
    setCursor(0, 24);
    say("obsah");
    saveScreen();
    // The cursor stood at column 0 after say, so it is saveScreen that moves it to the last cell.
    EXPECT_EQ(cursorColumn(), 79);
    EXPECT_EQ(cursorRow(), 24);
    clearScreen();
    EXPECT_EQ(m.rowText(23), "");
    restoreScreen();
    EXPECT_EQ(m.rowText(23), "obsah");
    EXPECT_EQ(m.at(0, 23).attr, sayAttr());
}

TEST_F(ScreenTest, ClearScreenFillsWithTheUsersColourAndHomesTheCursor) {
    // Set after the fixture has cleared the screen, so the new colour shows only if clearScreen
    // reads the settings at each call. The cell checked below is the last one, which the fill must
    // reach too.
    settings.backgroundColour = 1;
    setCursor(10, 10);
    clearScreen();
    EXPECT_EQ(cursorColumn(), 0);
    EXPECT_EQ(cursorRow(), 0);
    EXPECT_EQ(m.at(79, 24).attr, makeAttr(1, settings.patientColour));
}

TEST_F(ScreenTest, CursorShapeAndPause) {
    hideCursor();
    EXPECT_FALSE(m.video().cursorVisible());
    showCursor();
    EXPECT_TRUE(m.video().cursorVisible());
    EXPECT_EQ(m.video().cursorStart(), 6);
    m.waits.clear();
    pause(8);
    // One call makes one wait, recorded as 65536 + 8.
    EXPECT_EQ(m.waits, std::vector<std::uint32_t>{65544});
}

}  // namespace
}  // namespace brondel
