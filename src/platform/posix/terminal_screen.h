// The one place that draws on the terminal: the 80 x 25 video memory at the top-left of the window,
// a message instead while the window is too small, and the way back on every way out through one
// restore (the modes the terminal had, plain attributes, a visible cursor below what the program left).
//
// The terminal's control strings come from its terminfo entry (ncursesw's terminfo layer); the drawing
// itself is done here, because only the drawing knows what the terminal shows: each update sends just
// the cells that changed, keeps the current attributes from one update to the next (a line of `say` is
// drawn a few characters per typing pause, and each pause must cost next to nothing), sends a scroll
// of the whole screen as a scroll, and never switches to the alternate screen, so the closing lines of
// a visit are still there in the shell afterwards.
#pragma once

#include <termios.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "platform/posix/terminal_colours.h"
#include "platform/video.h"

namespace brondel {

class TerminalScreen {
public:
    // Takes the terminal on `fd` over (its modes; what it shows only at the first draw). False when its
    // type is unknown to terminfo; the terminal is then left as it was.
    bool start(int fd);
    bool started() const { return started_; }
    // The window cannot hold the 80 x 25 screen: the notice stands instead of it.
    bool tooSmall() const { return started_ && tooSmall_; }

    // Brings the terminal up to date with the video memory.
    void draw(const Video& video);
    // The window may have a new size; everything is drawn again.
    void resize();

    // A child program takes the terminal over: it gets it as the program found it; and back.
    void suspend(const Video& video);
    void resume();
    // For good. After a hang-up nothing is written, only the modes are restored.
    void leave(const Video& video, bool hungUp);

    // The attribute state the terminal is in, as far as this side knows.
    struct Pen {
        int fg = -1;  // terminal colour; -1 the terminal's own
        int bg = -1;
        bool bold = false;
        bool reverse = false;
        friend bool operator==(const Pen&, const Pen&) = default;
    };

    // Whether the window of the terminal on `fd` is too small for the 80 x 25 screen (a window of
    // unknown size is taken to hold it).
    static bool windowTooSmall(int fd);

private:
    struct Strings {
        std::string sgr0, bold, reverse, civis, cnorm, clear, el, ind, rmam, smam, op;
        const char* cup = nullptr;
        const char* csr = nullptr;
        const char* setaf = nullptr;
        const char* setab = nullptr;
        bool bce = false;
        bool autoMargins = false;
        bool newlineGlitch = false;
        int colours = 0;
    };

    Pen penOf(std::uint8_t attr) const;
    void setPen(const Pen& pen);
    void moveTo(int column, int row);
    void put(int column, int row, Cell c);
    void fullDraw(const Video& video);
    bool scrollIfCheaper(const Video& video);
    void drawRow(const Video& video, int row);
    void drawCursor(const Video& video);
    void drawTooSmall();
    void flush();
    void forget();
    void takeModes();
    void giveModesBack();
    void arm();
    std::string scrollRegionReset() const;
    std::string resetBytes(int row) const;
    static int rowBelow(const Video& video);

    bool started_ = false;
    int fd_ = -1;
    termios found_{};
    termios own_{};
    int foundFlags_ = -1;  // the descriptor's status flags as found (the program's own add O_NONBLOCK)
    Strings caps_;
    std::array<std::string, 256> glyphs_;
    int lines_ = 25;
    int columns_ = 80;
    bool tooSmall_ = false;
    bool tooSmallShown_ = false;

    // what the terminal shows, as far as this side knows
    std::array<Cell, Video::Columns * Video::Rows> shown_{};
    std::bitset<Video::Columns * Video::Rows> unknown_;
    bool fullRedraw_ = true;
    std::uint64_t drawnGeneration_ = ~0ull;
    Pen pen_;
    bool penKnown_ = false;
    int cursorColumn_ = -1;  // -1: not known
    int cursorRow_ = -1;
    int cursorShown_ = -1;  // 1 visible, 0 hidden, -1 not known

    std::string out_;  // the bytes of the update being built
};

}  // namespace brondel
