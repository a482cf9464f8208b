// The emulated PC text screen: 80 x 25 cells of {CP895 character, attribute}, a cursor that may stand
// off the screen, and the cursor shape. Both backends keep one of these; the terminal backend draws it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace brondel {

struct Cell {
    std::uint8_t ch = 0;
    std::uint8_t attr = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// background x 16 + text colour, PC palette numbers
constexpr std::uint8_t makeAttr(int background, int text) {
    return static_cast<std::uint8_t>(((background & 0x0F) << 4) | (text & 0x0F));
}

class Video {
public:
    static constexpr int Columns = 80;
    static constexpr int Rows = 25;

    // Text mode 3: every cell a blank in light grey on black, cursor home, underline cursor.
    void setMode3();
    void fill(std::uint8_t ch, std::uint8_t attr);

    Cell cell(int column, int row) const;
    void setCell(int column, int row, Cell c);

    int cursorColumn() const { return column_; }
    int cursorRow() const { return row_; }
    // Off-screen positions are allowed; what is written there is not visible.
    void setCursor(int column, int row);
    bool cursorOnScreen() const;

    void setCursorShape(std::uint8_t start, std::uint8_t end);
    std::uint8_t cursorStart() const { return shapeStart_; }
    std::uint8_t cursorEnd() const { return shapeEnd_; }
    // A start line of 32 or more hides the cursor.
    bool cursorVisible() const { return shapeStart_ < 32; }

    // Scroll the window up by `lines`, filling the new lines with blanks in `attr`; 0 lines blanks it.
    void scrollUp(int lines, std::uint8_t attr, int left = 0, int top = 0, int right = Columns - 1,
                  int bottom = Rows - 1);

    // The cell at the cursor, read and written without moving the cursor.
    Cell readAtCursor() const;
    void writeAtCursor(std::uint8_t ch, std::uint8_t attr);

    // Console output: characters land at the cursor and keep the attribute of their cell.
    // CR goes to column 0, LF down a row (scrolling at row 24), BS one column left, BEL nothing.
    void consoleWrite(std::string_view text);

    // Grows on every change, so a backend knows when to redraw.
    std::uint64_t generation() const { return generation_; }
    const std::array<Cell, Columns * Rows>& cells() const { return cells_; }

private:
    void consolePut(unsigned char ch);

    std::array<Cell, Columns * Rows> cells_{};
    int column_ = 0;
    int row_ = 0;
    std::uint8_t shapeStart_ = 6;
    std::uint8_t shapeEnd_ = 7;
    std::uint64_t generation_ = 0;
};

}  // namespace brondel
