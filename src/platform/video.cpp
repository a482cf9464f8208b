/*
 * Keeps the screen as one array of cells in row order, changed either directly by position or
 * through console output that moves the cursor as it goes. Both ways test positions against the
 * screen, so an off-screen read gives an empty cell and an off-screen write leaves the cells
 * alone. Console output falls back on the scrolling code when it runs past the bottom row.
 */
#include "platform/video.h"

#include <algorithm>

namespace brondel {

namespace {
bool onScreen(int column, int row) {
    return column >= 0 && column < Video::Columns && row >= 0 && row < Video::Rows;
}
}  // namespace

void Video::setMode3() {
    fill(' ', makeAttr(0, 7));
    setCursor(0, 0);
    setCursorShape(6, 7);
}

void Video::fill(std::uint8_t ch, std::uint8_t attr) {
    cells_.fill(Cell{ch, attr});
    ++generation_;
}

Cell Video::cell(int column, int row) const {
    if (!onScreen(column, row)) return Cell{};
    return cells_[static_cast<std::size_t>(row * Columns + column)];
}

void Video::setCell(int column, int row, Cell c) {
    if (!onScreen(column, row)) return;
    cells_[static_cast<std::size_t>(row * Columns + column)] = c;
    ++generation_;
}

void Video::setCursor(int column, int row) {
    column_ = column;
    row_ = row;
    ++generation_;
}

bool Video::cursorOnScreen() const { return onScreen(column_, row_); }

void Video::setCursorShape(std::uint8_t start, std::uint8_t end) {
    shapeStart_ = start;
    shapeEnd_ = end;
    ++generation_;
}

// The window's edges are inclusive and are clipped to the screen first; a window with nothing left
// returns before the generation moves.
void Video::scrollUp(int lines, std::uint8_t attr, int left, int top, int right, int bottom) {
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right >= Columns) right = Columns - 1;
    if (bottom >= Rows) bottom = Rows - 1;
    if (left > right || top > bottom) return;
    const int height = bottom - top + 1;
    // With `lines` equal to the height no row has a source inside the window, so the loop below
    // blanks them all.
    if (lines <= 0 || lines > height) lines = height;
    // a row of the window at a time: the conversation scrolls the whole screen with every line it says
    const auto width = static_cast<std::size_t>(right - left + 1);
    const auto rowAt = [&](int row) { return cells_.begin() + static_cast<std::ptrdiff_t>(row * Columns + left); };
    // Top to bottom, so that each row is copied up before it is overwritten itself.
    for (int row = top; row <= bottom; ++row) {
        if (row + lines <= bottom)
            std::copy_n(rowAt(row + lines), width, rowAt(row));
        else
            std::fill_n(rowAt(row), width, Cell{' ', attr});
    }
    ++generation_;
}

Cell Video::readAtCursor() const { return cell(column_, row_); }

void Video::writeAtCursor(std::uint8_t ch, std::uint8_t attr) { setCell(column_, row_, Cell{ch, attr}); }

void Video::consoleWrite(std::string_view text) {
    for (char c : text) consolePut(static_cast<unsigned char>(c));
}

void Video::consolePut(unsigned char ch) {
    switch (ch) {
    case '\r':
        column_ = 0;
        break;
    case '\n':
        if (row_ == Rows - 1) {
            // the new line keeps the attribute of the cell the cursor stood on
            scrollUp(1, readAtCursor().attr);
        } else {
            ++row_;
        }
        break;
    case 8:
        if (column_ > 0) --column_;
        break;
    case 7:
        break;
    default:
        // Off the screen the character is dropped, but the cursor still advances.
        if (onScreen(column_, row_)) {
            Cell& c = cells_[static_cast<std::size_t>(row_ * Columns + column_)];
            c.ch = ch;
        }
        ++column_;
        // Below the screen there is no wrap: the column just grows.
        if (column_ >= Columns && row_ < Rows) {
            column_ = 0;
            if (row_ == Rows - 1) {
                // The column is already 0 here, so the attribute is taken from the last cell of
                // the row by its position.
                scrollUp(1, cell(Columns - 1, row_).attr);
            } else {
                ++row_;
            }
        }
        break;
    }
    ++generation_;
}

}  // namespace brondel
