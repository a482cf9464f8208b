/*
 * Checks the emulated screen through its public calls: scrolling, console output, off-screen
 * positions, cursor shape and the generation counter. Most tests start from a screen whose rows
 * carry their own numbers, so a row that moved can be recognised by its text. Attributes are
 * compared separately, since the row text leaves them out.
 */
#include "platform/video.h"

#include <gtest/gtest.h>

#include <string>

namespace brondel {
namespace {

constexpr std::uint8_t Grey = makeAttr(0, 7);
constexpr std::uint8_t Green = makeAttr(0, 2);
constexpr std::uint8_t BlueBack = makeAttr(1, 14);

// Trailing blanks are cut off, so a blanked row gives an empty string, whatever its attribute.
std::string rowText(const Video& v, int row) {
    std::string s;
    for (int c = 0; c < Video::Columns; ++c) s += static_cast<char>(v.cell(c, row).ch);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Each test starts with "row0" to "row24" at the left edge, all in grey on black. The cursor is
// left on row 24 after the last text, so tests that depend on its place set it themselves.
class VideoTest : public ::testing::Test {
protected:
    VideoTest() {
        v.setMode3();
        for (int r = 0; r < Video::Rows; ++r) {
            v.setCursor(0, r);
            v.consoleWrite("row" + std::to_string(r));
        }
    }
    Video v;
};

TEST_F(VideoTest, Mode3BlanksEveryCellInGreyOnBlackAndShowsTheCursorHome) {
    Video fresh;
    fresh.setMode3();
    for (int r = 0; r < Video::Rows; ++r)
        for (int c = 0; c < Video::Columns; ++c) ASSERT_EQ(fresh.cell(c, r), (Cell{' ', Grey}));
    EXPECT_EQ(fresh.cursorColumn(), 0);
    EXPECT_EQ(fresh.cursorRow(), 0);
    EXPECT_TRUE(fresh.cursorVisible());
}

TEST_F(VideoTest, ScrollMovesTheWindowUpAndFillsTheNewLines) {
    v.scrollUp(2, Green);
    EXPECT_EQ(rowText(v, 0), "row2");
    EXPECT_EQ(rowText(v, 22), "row24");
    EXPECT_EQ(rowText(v, 23), "");
    EXPECT_EQ(v.cell(0, 24), (Cell{' ', Green}));
}

TEST_F(VideoTest, ScrollOfAWindowLeavesTheRestAlone) {
    // The Q stands in column 4, just right of the window, so it must stay in row 6 while "row7"
    // moves up beside it.
    v.setCell(4, 6, Cell{'Q', Grey});
    v.scrollUp(1, BlueBack, 0, 5, 3, 7);  // columns 0-3 of rows 5-7
    EXPECT_EQ(rowText(v, 5), "row6");
    EXPECT_EQ(rowText(v, 6), "row7Q");
    EXPECT_EQ(v.cell(0, 7), (Cell{' ', BlueBack}));
    EXPECT_EQ(v.cell(3, 7), (Cell{' ', BlueBack}));
    EXPECT_EQ(v.cell(4, 7), (Cell{' ', Grey}));  // outside the window
    EXPECT_EQ(rowText(v, 4), "row4");
    EXPECT_EQ(rowText(v, 8), "row8");
}

TEST_F(VideoTest, ScrollByNoLinesOrMoreThanTheWindowBlanksIt) {
    // 0 is the request to blank, 25 is exactly the height of the screen and 40 is more than it;
    // all three must end alike.
    for (int lines : {0, 25, 40}) {
        Video w = v;
        w.scrollUp(lines, Green);
        for (int r = 0; r < Video::Rows; ++r) ASSERT_EQ(w.cell(10, r), (Cell{' ', Green})) << lines;
        // Column 10 held no text before the scroll, so column 0 is looked at too, where the "r" of
        // "row0" must be gone.
        ASSERT_EQ(w.cell(0, 0), (Cell{' ', Green})) << lines;
    }
}

TEST_F(VideoTest, ConsoleOutputKeepsTheCellsAttributes) {
    v.setCell(5, 3, Cell{'x', BlueBack});
    v.setCursor(5, 3);
    v.consoleWrite("ab");
    EXPECT_EQ(v.cell(5, 3), (Cell{'a', BlueBack}));
    EXPECT_EQ(v.cell(6, 3), (Cell{'b', Grey}));
    EXPECT_EQ(v.cursorColumn(), 7);
}

// Each case writes over the numbered rows, so what is left of the old text shows where the cursor
// went. In the first, "ab" from column 4 turns "row10" into "row1ab", then CR and X make it
// "Xow1ab".
TEST_F(VideoTest, ConsoleOutputOfCrLfAndBackspace) {
    struct Case {
        const char* name;
        int column, row;
        const char* text;
        int endColumn, endRow;
        const char* row0, *row1;  // rows `row` and `row` + 1 afterwards
    };
    const Case cases[] = {
        {"CR goes to column 0", 4, 10, "ab\rX", 1, 10, "Xow1ab", "row11"},
        {"LF goes a row down in the same column", 0, 10, "ab\ncd", 4, 11, "abw10", "rocd1"},
        {"BS goes back without erasing", 0, 10, "abc\b\bX", 2, 10, "aXc10", "row11"},
        {"BS stops at column 0", 0, 10, "\b\bX", 1, 10, "Xow10", "row11"},
        {"BEL writes nothing", 0, 10, "a\ab", 2, 10, "abw10", "row11"},
    };
    for (const Case& c : cases) {
        Video w = v;
        w.setCursor(c.column, c.row);
        w.consoleWrite(c.text);
        EXPECT_EQ(w.cursorColumn(), c.endColumn) << c.name;
        EXPECT_EQ(w.cursorRow(), c.endRow) << c.name;
        // The row written to is compared only as far as the expected text reaches, the row below
        // it as a whole.
        EXPECT_EQ(rowText(w, c.row).substr(0, std::string(c.row0).size()), c.row0) << c.name;
        EXPECT_EQ(rowText(w, c.row + 1), c.row1) << c.name;
    }
}

TEST_F(VideoTest, LineFeedOnTheBottomRowScrollsInTheAttributeUnderTheCursor) {
    // The q replaces the 2 of "row24" and gives the cell under the cursor a colour of its own,
    // which the new bottom row must take over.
    v.setCell(3, 24, Cell{'q', BlueBack});
    v.setCursor(3, 24);
    v.consoleWrite("\n");
    EXPECT_EQ(v.cursorRow(), 24);
    EXPECT_EQ(v.cursorColumn(), 3);
    // Only three characters are compared, because the moved row now reads "rowq4".
    EXPECT_EQ(rowText(v, 23).substr(0, 3), "row");
    EXPECT_EQ(v.cell(3, 23).ch, 'q');
    EXPECT_EQ(rowText(v, 0), "row1");
    EXPECT_EQ(v.cell(0, 24), (Cell{' ', BlueBack}));
}

TEST_F(VideoTest, OutputWrapsAfterColumn79AndScrollsAtTheBottomRight) {
    v.setCursor(79, 10);
    v.consoleWrite("ab");
    EXPECT_EQ(v.cell(79, 10).ch, 'a');
    EXPECT_EQ(v.cell(0, 11).ch, 'b');
    EXPECT_EQ(v.cursorRow(), 11);

    // The corner cell alone is green, so a green new row shows that its colour came from there and
    // not from column 0, where the cursor stands after the wrap.
    v.setCell(79, 24, Cell{' ', Green});
    v.setCursor(79, 24);
    v.consoleWrite("yz");
    EXPECT_EQ(v.cell(79, 23).ch, 'y');  // written, then scrolled up with the line
    EXPECT_EQ(v.cell(0, 24), (Cell{'z', Green}));
    EXPECT_EQ(v.cell(1, 24), (Cell{' ', Green}));
    EXPECT_EQ(v.cursorColumn(), 1);
    EXPECT_EQ(v.cursorRow(), 24);
}

TEST_F(VideoTest, NothingWrittenOffTheScreenIsSeen) {
    const Video before = v;
    v.setCursor(20, 30);  // where the line editor parks the cursor
    EXPECT_FALSE(v.cursorOnScreen());
    v.consoleWrite("hidden\r\n");
    v.writeAtCursor('x', Green);
    v.setCell(-1, 0, Cell{'x', Green});
    v.setCell(80, 0, Cell{'x', Green});
    // The cells are compared and not the generation, which moves with the cursor even when nothing
    // visible changes.
    EXPECT_EQ(v.cells(), before.cells());
    EXPECT_EQ(v.readAtCursor(), Cell{});
    v.setCursor(20, 24);
    EXPECT_TRUE(v.cursorOnScreen());
}

TEST_F(VideoTest, CursorShapeFromLine32IsHidden) {
    v.setCursorShape(31, 31);
    EXPECT_TRUE(v.cursorVisible());
    v.setCursorShape(32, 32);
    EXPECT_FALSE(v.cursorVisible());
    // The start line alone decides: an end line of 7 does not bring the cursor back.
    v.setCursorShape(0x20, 0x07);
    EXPECT_FALSE(v.cursorVisible());
    v.setCursorShape(6, 7);
    EXPECT_TRUE(v.cursorVisible());
}

TEST_F(VideoTest, EveryChangeMovesTheGeneration) {
    std::uint64_t last = v.generation();
    // Takes over the new value each time, so that each check covers only the call just before it.
    const auto changed = [&]() {
        const bool moved = v.generation() != last;
        last = v.generation();
        return moved;
    };
    v.setCell(1, 1, Cell{'a', Grey});
    EXPECT_TRUE(changed());
    v.setCursor(2, 2);
    EXPECT_TRUE(changed());
    v.setCursorShape(32, 32);
    EXPECT_TRUE(changed());
    v.scrollUp(1, Grey);
    EXPECT_TRUE(changed());
    v.consoleWrite("x");
    EXPECT_TRUE(changed());
    v.writeAtCursor('y', Green);
    EXPECT_TRUE(changed());
}

}  // namespace
}  // namespace brondel
