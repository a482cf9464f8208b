/*
 * Draws text cell by cell through the machine's video. say, writeMarkedLine and drawLine share one
 * path: WithLineEnd adds the CR LF, placeChar puts down the characters, and lineEnd closes the
 * line at the first CR. screenState keeps the speaking colour, the echo hook and the saved cells
 * between calls, so saveScreen has to run before restoreScreen.
 */
#include "console/screen.h"

#include <cstring>

#include "console/random.h"
#include "platform/machine.h"
#include "settings/settings.h"

namespace brondel {

namespace {

Video& video() { return machine().video(); }

std::uint8_t attrOf(std::uint8_t text) { return makeAttr(settings.backgroundColour, text); }

// A text with its line end. Appended to a ShortStr, a CR LF would be cut from a text of 254 or 255
// characters, and the line would never end: the next prompt on the screen, and the next line of the
// log and the printer, would run into it.
class WithLineEnd {
public:
    explicit WithLineEnd(const ShortStr& text) : size_(text.size() + 2) {
        std::memcpy(bytes_.data(), text.view().data(), text.size());
        bytes_[text.size()] = '\r';
        bytes_[text.size() + 1] = '\n';
    }
    // Borrows the object's own bytes, so the object must outlive the view; the callers keep both
    // as locals.
    std::string_view view() const { return {bytes_.data(), size_}; }

private:
    std::array<char, ShortStr::Capacity + 2> bytes_;
    std::size_t size_;
};

void echo(std::string_view line) {
    if (screenState.echo != nullptr) screenState.echo(line);
}

// The typing rhythm after the character at position i (counted from 1, LF included).
void typingStep(std::size_t i) {
    randomize();
    // Position 12 is a multiple of both 6 and 4: it waits 65,636 and then 65,546 microseconds,
    // preceded by another 65,546 on an even chance when extraPauses is 1.
    if (settings.extraPauses == 1 && i % 6 == 0) {
        randomize();
        if (random(2) == 0) pause(10);
    }
    if (i % 6 == 0) pause(100);
    if (i % 4 == 0) pause(10);
}

}  // namespace

void placeChar(std::uint8_t ch, std::uint8_t attr, std::uint8_t scrollAttr) {
    Video& v = video();
    const int column = v.cursorColumn();
    const int row = v.cursorRow();
    // The corner cell is not filled from here: its character goes to column 0 of the row just
    // scrolled in. Handling this case first also keeps the wrap below from leading past row 24.
    if (column == Video::Columns - 1 && row == Video::Rows - 1) {
        v.scrollUp(1, scrollAttr);
        v.setCursor(0, Video::Rows - 1);
        v.writeAtCursor(ch, attr);
        v.setCursor(1, Video::Rows - 1);
        return;
    }
    v.writeAtCursor(ch, attr);
    if (column + 1 >= Video::Columns)
        v.setCursor(0, row + 1);
    else
        v.setCursor(column + 1, row);
}

void lineEnd(std::uint8_t scrollAttr) {
    Video& v = video();
    if (v.cursorRow() == Video::Rows - 1) {
        v.scrollUp(1, scrollAttr);
        v.setCursor(0, Video::Rows - 1);
    } else {
        v.setCursor(0, v.cursorRow() + 1);
    }
}

void say(const ShortStr& text) {
    const WithLineEnd ended(text);
    const std::string_view line = ended.view();
    echo(line);
    machine().lineSaid(text.view());
    const std::uint8_t textAttr = attrOf(screenState.sayColour);
    const std::uint8_t scrollAttr = attrOf(settings.patientColour);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\r') {
            lineEnd(scrollAttr);
            // An earlier CR inside the text ends the drawn line here too, although echo has been
            // given the whole text.
            break;
        }
        if (c != '\n') placeChar(static_cast<std::uint8_t>(c), textAttr, scrollAttr);
        typingStep(i + 1);
    }
}

void writeMarkedLine(const ShortStr& text) {
    const WithLineEnd ended(text);
    const std::string_view line = ended.view();
    echo(line);
    // Each line starts plain, so a mark left open colours the rest of its own line and the row
    // scrolled in at its end, but not the next line's text.
    bool highlight = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::uint8_t attr = attrOf(highlight ? settings.dufoColour : settings.patientColour);
        const char c = line[i];
        if (c == '#') {
            highlight = !highlight;
        } else if (c == '\r') {
            lineEnd(attr);
            break;
        } else if (c != '\n') {
            placeChar(static_cast<std::uint8_t>(c), attr, attr);
        }
    }
}

void drawLine(const ShortStr& text, std::uint8_t attr, std::uint8_t scrollAttr) {
    const WithLineEnd ended(text);
    const std::string_view line = ended.view();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\r') {
            lineEnd(scrollAttr);
            break;
        }
        if (c != '\n') placeChar(static_cast<std::uint8_t>(c), attr, scrollAttr);
    }
}

void setSayColour(std::uint8_t colour) { screenState.sayColour = colour; }

void clearScreen() {
    video().scrollUp(0, attrOf(settings.patientColour));
    video().setCursor(0, 0);
}

// One copy is held, so a second save replaces the first. The cursor's position is not kept.
void saveScreen() {
    Video& v = video();
    for (int row = 0; row < Video::Rows; ++row)
        for (int column = 0; column < Video::Columns; ++column) {
            v.setCursor(column, row);
            screenState.savedScreen[static_cast<std::size_t>(row * Video::Columns + column)] = v.readAtCursor();
        }
}

void restoreScreen() {
    Video& v = video();
    for (int row = 0; row < Video::Rows; ++row)
        for (int column = 0; column < Video::Columns; ++column) {
            v.setCursor(column, row);
            const Cell c = screenState.savedScreen[static_cast<std::size_t>(row * Video::Columns + column)];
            // Written straight to the cell, because placeChar would scroll the screen at the
            // bottom-right corner. The cursor is left in that corner; readLine sets it again on
            // its next pass.
            v.writeAtCursor(c.ch, c.attr);
        }
}

int cursorColumn() { return video().cursorColumn(); }
int cursorRow() { return video().cursorRow(); }
void setCursor(int column, int row) { video().setCursor(column, row); }

// n only adds to a fixed 65,536, so pause(0) still waits that long and pause(8) makes 65,544; the
// sum is taken in a wider type than n and cannot wrap.
void pause(std::uint16_t n) { machine().wait(65536u + n); }

void setCursorShape(std::uint8_t start, std::uint8_t end) { video().setCursorShape(start, end); }
void hideCursor() { setCursorShape(32, 32); }
void showCursor() { setCursorShape(6, 7); }

}  // namespace brondel
