// A terminal for the renderer's tests: it replays the bytes the renderer sent, the way a terminal of the
// type it was told would (ECMA-48 cursor addressing and erasing, scroll regions, SGR colours, automatic
// margins with or without the newline glitch, background colour erase), and keeps what each cell then
// shows. A byte it does not know is a finding, not something to skip: the renderer must send only what
// the terminal's terminfo entry says.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp895.h"

namespace brondel::test {

class ReplayTerminal {
public:
    // What a cell shows: its character, and the pen it was written or erased with (-1 the terminal's own
    // colour).
    struct Shown {
        char32_t ch = U' ';
        int fg = -1;
        int bg = -1;
        bool bold = false;
        bool reverse = false;
    };

    struct Type {
        bool autoMargins = true;    // am
        bool newlineGlitch = true;  // xenl: a character in the last column waits there for the next one
        bool bce = true;            // erased cells take the current background
    };

    ReplayTerminal(int columns, int lines, Type type) : columns_(columns), lines_(lines), type_(type) {
        cells_.assign(static_cast<std::size_t>(columns * lines), Shown{});
        bottom_ = lines - 1;
    }

    // The window changes size: what fits stays, the scroll region is the whole window again.
    void resize(int columns, int lines) {
        std::vector<Shown> cells(static_cast<std::size_t>(columns * lines), Shown{});
        for (int line = 0; line < std::min(lines, lines_); ++line)
            for (int column = 0; column < std::min(columns, columns_); ++column)
                cells[static_cast<std::size_t>(line * columns + column)] = at(column, line);
        cells_ = std::move(cells);
        columns_ = columns;
        lines_ = lines;
        top_ = 0;
        bottom_ = lines - 1;
        column_ = std::min(column_, columns - 1);
        line_ = std::min(line_, lines - 1);
        pending_ = false;
    }

    // The bytes as the terminal receives them. False, with `problem` set, at the first it cannot take.
    bool replay(std::string_view bytes) {
        std::string_view in = bytes;
        while (!in.empty() && problem.empty()) {
            const auto b = static_cast<unsigned char>(in.front());
            if (b == 0x1B) {
                escape(in);
            } else if (b < 0x20 || b == 0x7F) {
                in.remove_prefix(1);
                control(b);
            } else {
                const auto c = cp895::nextCodePoint(in);
                if (!c) return fail("malformed UTF-8");
                print(*c);
            }
        }
        return problem.empty();
    }

    const Shown& at(int column, int line) const { return cells_[index(column, line)]; }
    int cursorColumn() const { return column_; }
    int cursorLine() const { return line_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool autoWrap() const { return autoWrap_; }
    Shown pen() const { return pen_; }
    std::string problem;

private:
    std::size_t index(int column, int line) const { return static_cast<std::size_t>(line * columns_ + column); }

    bool fail(std::string what) {
        problem = std::move(what);
        return false;
    }

    Shown blank() const {
        Shown s;
        if (type_.bce) s.bg = pen_.bg;
        return s;
    }

    void control(unsigned char b) {
        switch (b) {
        case 0x00: break;  // padding
        case 0x0F: break;  // SI: the character set the programs use anyway
        case '\r':
            column_ = 0;
            pending_ = false;
            break;
        case '\n': lineFeed(); break;
        case '\b':
            if (column_ > 0) --column_;
            pending_ = false;
            break;
        default: fail("control code " + std::to_string(b));
        }
    }

    void lineFeed() {
        pending_ = false;
        if (line_ == bottom_) {
            scrollUp();
        } else if (line_ < lines_ - 1) {
            ++line_;
        }
    }

    void scrollUp() {
        for (int line = top_; line < bottom_; ++line)
            for (int column = 0; column < columns_; ++column) cells_[index(column, line)] = at(column, line + 1);
        for (int column = 0; column < columns_; ++column) cells_[index(column, bottom_)] = blank();
    }

    void print(char32_t c) {
        if (pending_ && autoWrap_) {
            column_ = 0;
            lineFeed();
        }
        pending_ = false;
        Shown s = pen_;
        s.ch = c;
        cells_[index(column_, line_)] = s;
        if (column_ + 1 < columns_) {
            ++column_;
        } else if (autoWrap_ && type_.autoMargins) {
            if (type_.newlineGlitch) {
                pending_ = true;
            } else {
                column_ = 0;
                lineFeed();
            }
        }
    }

    void erase(int fromColumn, int line, int toColumn) {
        for (int column = fromColumn; column < toColumn; ++column) cells_[index(column, line)] = blank();
    }

    void escape(std::string_view& in) {
        if (in.size() < 2) return void(fail("a lone ESC at the end"));
        const char kind = in[1];
        if (kind == '(' || kind == ')') {  // a character set: the programs use the one they find
            if (in.size() < 3) return void(fail("a cut character-set choice"));
            in.remove_prefix(3);
            return;
        }
        if (kind == '>') {  // the keypad in its normal mode
            in.remove_prefix(2);
            return;
        }
        if (kind != '[') return void(fail(std::string("ESC ") + kind));
        std::size_t i = 2;
        const bool priv = i < in.size() && in[i] == '?';
        if (priv) ++i;
        std::vector<int> params;
        int value = -1;
        for (; i < in.size() && ((in[i] >= '0' && in[i] <= '9') || in[i] == ';'); ++i) {
            if (in[i] == ';') {
                params.push_back(value);
                value = -1;
            } else {
                value = (value < 0 ? 0 : value) * 10 + (in[i] - '0');
            }
        }
        params.push_back(value);
        if (i >= in.size()) return void(fail("a cut control sequence"));
        const char final = in[i];
        in.remove_prefix(i + 1);
        const auto param = [&](std::size_t k, int fallback) {
            return k < params.size() && params[k] >= 0 ? params[k] : fallback;
        };
        if (priv) return privateMode(final, param(0, -1));
        switch (final) {
        case 'H':
            line_ = std::clamp(param(0, 1), 1, lines_) - 1;
            column_ = std::clamp(param(1, 1), 1, columns_) - 1;
            pending_ = false;
            break;
        case 'J':
            if (param(0, 0) == 2) {
                for (int line = 0; line < lines_; ++line) erase(0, line, columns_);
            } else if (param(0, 0) == 0) {
                erase(column_, line_, columns_);
                for (int line = line_ + 1; line < lines_; ++line) erase(0, line, columns_);
            } else {
                fail("ED " + std::to_string(param(0, 0)));
            }
            break;
        case 'K':
            if (param(0, 0) != 0) return void(fail("EL " + std::to_string(param(0, 0))));
            erase(column_, line_, columns_);
            pending_ = false;
            break;
        case 'r':
            top_ = std::clamp(param(0, 1), 1, lines_) - 1;
            bottom_ = std::clamp(param(1, lines_), 1, lines_) - 1;
            line_ = column_ = 0;
            pending_ = false;
            break;
        case 'm': sgr(params); break;
        case 'h':
            if (param(0, -1) != 34) fail("SM " + std::to_string(param(0, -1)));  // screen's "very visible"
            break;
        case 'l':
            if (param(0, -1) != 4) fail("RM " + std::to_string(param(0, -1)));  // insert mode off
            break;
        default: fail(std::string("CSI ") + final);
        }
    }

    void privateMode(char final, int mode) {
        if (final == 'c') return;  // the Linux console's cursor size
        if (final != 'h' && final != 'l') return void(fail(std::string("CSI ? ") + final));
        const bool on = final == 'h';
        switch (mode) {
        case 7: autoWrap_ = on; break;
        case 25: cursorVisible_ = on; break;
        case 12: break;  // blinking
        // the modes a plugin may leave on, which the programs switch off: this screen never turns
        // them on, so switching them off changes nothing it shows
        case 1: case 5: case 6: case 9: case 1000: case 1002: case 1003: case 1004: case 1005:
        case 1006: case 1015: case 1049: case 2004:
            if (on) fail("DEC mode " + std::to_string(mode) + " on");
            break;
        default: fail("DEC mode " + std::to_string(mode));
        }
    }

    void sgr(const std::vector<int>& params) {
        for (std::size_t k = 0; k < params.size(); ++k) {
            const int p = params[k] < 0 ? 0 : params[k];
            if (p == 0) {
                pen_ = Shown{};
            } else if (p == 1) {
                pen_.bold = true;
            } else if (p == 7) {
                pen_.reverse = true;
            } else if (p == 10) {  // the primary font
            } else if (p >= 30 && p <= 37) {
                pen_.fg = p - 30;
            } else if (p == 39) {
                pen_.fg = -1;
            } else if (p >= 40 && p <= 47) {
                pen_.bg = p - 40;
            } else if (p == 49) {
                pen_.bg = -1;
            } else if (p >= 90 && p <= 97) {
                pen_.fg = p - 90 + 8;
            } else if (p >= 100 && p <= 107) {
                pen_.bg = p - 100 + 8;
            } else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == 5) {
                (p == 38 ? pen_.fg : pen_.bg) = params[k + 2];
                k += 2;
            } else {
                fail("SGR " + std::to_string(p));
            }
        }
    }

    int columns_;
    int lines_;
    Type type_;
    std::vector<Shown> cells_;
    Shown pen_;
    int column_ = 0;
    int line_ = 0;
    int top_ = 0;
    int bottom_ = 0;
    bool pending_ = false;
    bool autoWrap_ = true;
    bool cursorVisible_ = true;
};

}  // namespace brondel::test
