#include "platform/posix/terminal_screen.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/cp895.h"
#include "platform/posix/terminal_signals.h"
#include "platform/posix/terminal_writes.h"

// Last: it defines a macro for every capability name.
#include <term.h>

namespace brondel {

namespace {

// one phrase a line, each short enough for any window that can still be read
constexpr std::string_view TooSmallText[] = {"Okno terminalu je prilis male.",
                                             "BRONDEL potrebuje aspon 80 x 25 znakov."};

// A full-screen scroll pays off only when it saves this many cells over drawing them.
constexpr int ScrollSaving = 40;
// A blank end of a row goes out as one erase when at least this many of its cells changed.
constexpr int EraseAtLeast = 8;

// Once a signal has asked the program to end, a terminal that takes no bytes is given this long for
// the rest of an update and for the restore, and then no more.
constexpr std::chrono::milliseconds EndingGrace{1000};

// The modes a child program (or anything else that wrote to the terminal) may have left switched on,
// each back to what a shell expects. Terminals ignore the ones they do not know. The normal screen
// comes first: leaving the alternate one restores the cursor saved with it, and with the cursor its
// attributes, its character set and origin mode, which the rest then set right.
constexpr std::string_view ModeResets =
    "\x1B[?1049l"  // the normal screen
    "\x1B[?9l\x1B[?1000l\x1B[?1002l\x1B[?1003l\x1B[?1005l\x1B[?1006l\x1B[?1015l"  // no mouse reports
    "\x1B[?1004l\x1B[?2004l"   // no focus reports, no brackets around pasted text
    "\x1B[?1l\x1B>"            // the cursor keys and the keypad in their normal mode
    "\x1B[?6l\x1B[4l\x1B[?5l"  // no origin mode, no insert mode, no reverse screen
    "\x1B(B\x0F";              // the ASCII character set

constexpr int TerminfoOk = 0;  // curses' OK, which term.h alone does not define

bool available(const char* s) { return s != nullptr && s != reinterpret_cast<const char*>(-1); }

// tputs hands its output to a function of one character; it goes into this string.
std::string* sink = nullptr;
int putToSink(int c) {
    sink->push_back(static_cast<char>(c));
    return c;
}

void append(std::string& out, const char* s) {
    if (!available(s)) return;
    sink = &out;
    tputs(s, 1, putToSink);
    sink = nullptr;
}

std::string capability(const char* name) {
    std::string out;
    append(out, tigetstr(name));
    return out;
}

const char* parametrized(const char* name) {
    const char* s = tigetstr(name);
    return available(s) ? s : nullptr;
}

bool blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

// Two cells look the same on the terminal.
bool same(Cell a, Cell b) { return a.attr == b.attr && (a.ch == b.ch || (blank(a.ch) && blank(b.ch))); }

std::size_t at(int column, int row) { return static_cast<std::size_t>(row * Video::Columns + column); }

std::vector<std::string> wrapWords(std::string_view text, std::size_t width) {
    std::vector<std::string> out;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(start, end - start);
        start = end + 1;
        while (word.size() > width) {  // a word wider than the window is cut
            if (!line.empty()) out.push_back(std::move(line));
            line.clear();
            out.emplace_back(word.substr(0, width));
            word.remove_prefix(width);
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) out.push_back(std::move(line));
    return out;
}

}  // namespace

bool TerminalScreen::start(int fd) {
    if (started_) return true;
    if (::tcgetattr(fd, &found_) != 0) return false;
    int error = 0;
    const char* type = std::getenv("TERM");
    bool known = type != nullptr && *type != '\0' && setupterm(type, fd, &error) == TerminfoOk &&
                 parametrized("cup") != nullptr;
    // an unknown type: most terminals understand xterm's language
    if (!known) known = setupterm("xterm", fd, &error) == TerminfoOk && parametrized("cup") != nullptr;
    if (!known) return false;
    fd_ = fd;

    caps_.sgr0 = capability("sgr0");
    caps_.op = capability("op");
    caps_.bold = capability("bold");
    caps_.reverse = capability("rev");
    caps_.civis = capability("civis");
    caps_.cnorm = capability("cnorm");
    caps_.clear = capability("clear");
    caps_.el = capability("el");
    caps_.ind = capability("ind");
    if (caps_.ind.empty()) caps_.ind.assign(1, '\n');
    caps_.rmam = capability("rmam");
    caps_.smam = capability("smam");
    caps_.cup = parametrized("cup");
    caps_.csr = parametrized("csr");
    caps_.setaf = parametrized("setaf");
    caps_.setab = parametrized("setab");
    caps_.bce = tigetflag("bce") > 0;
    caps_.autoMargins = tigetflag("am") > 0;
    caps_.newlineGlitch = tigetflag("xenl") > 0;
    caps_.colours = std::max(tigetnum("colors"), 0);
    if (caps_.setaf == nullptr || caps_.setab == nullptr) caps_.colours = 0;
    for (int b = 0; b < 256; ++b)
        glyphs_[static_cast<std::size_t>(b)] = cp895::utf8(cp895::glyph(static_cast<std::uint8_t>(b)));

    // before the modes change, so that a signal from here on finds the terminal restorable
    terminal_signals::install();
    started_ = true;
    foundFlags_ = ::fcntl(fd_, F_GETFL);
    takeModes();
    forget();
    resize();
    return true;
}

// Every byte as typed: no echo, no line editing, no CR/LF changes, no flow control, and no signals
// from the keyboard (Ctrl-C is a key the programs read).
void TerminalScreen::takeModes() {
    own_ = found_;
    own_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                           IXOFF | INPCK);
    own_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    own_.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
    own_.c_cflag |= CS8;
    own_.c_cc[VMIN] = 1;
    own_.c_cc[VTIME] = 0;
    ::tcsetattr(fd_, TCSANOW, &own_);
    // a terminal that stops taking bytes must not hold the program in a write (flush waits instead)
    if (foundFlags_ >= 0) ::fcntl(fd_, F_SETFL, foundFlags_ | O_NONBLOCK);
}

// The terminal as it was found; a child program and the shell get it blocking again.
void TerminalScreen::giveModesBack() {
    if (foundFlags_ >= 0) ::fcntl(fd_, F_SETFL, foundFlags_);
    ::tcsetattr(fd_, TCSANOW, &found_);
}

void TerminalScreen::forget() {
    penKnown_ = false;
    cursorColumn_ = cursorRow_ = -1;
    cursorShown_ = -1;
    fullRedraw_ = true;
    unknown_.set();
}

TerminalScreen::Pen TerminalScreen::penOf(std::uint8_t attr) const {
    Pen p;
    if (caps_.colours >= 8) {
        const TerminalColour text = terminalColour(attr & 0x0F, caps_.colours);
        p.fg = text.colour;
        p.bold = text.bold;
        p.bg = terminalColour((attr >> 4) & 0x07, caps_.colours).colour;  // the top bit is blink
    } else {
        // without colours: bright as bold, a coloured background as reverse
        p.bold = (attr & 0x08) != 0;
        p.reverse = (attr & 0x70) != 0;
    }
    return p;
}

void TerminalScreen::setPen(const Pen& pen) {
    if (penKnown_ && pen_ == pen) return;
    if (!penKnown_ || (pen_.bold && !pen.bold) || (pen_.reverse && !pen.reverse) ||
        (pen.fg < 0 && pen_.fg >= 0) || (pen.bg < 0 && pen_.bg >= 0)) {
        out_ += caps_.op;
        out_ += caps_.sgr0;
        pen_ = Pen{};
        penKnown_ = true;
    }
    if (pen.bold && !pen_.bold) out_ += caps_.bold;
    if (pen.reverse && !pen_.reverse) out_ += caps_.reverse;
    if (pen.fg >= 0 && pen.fg != pen_.fg) append(out_, tiparm(caps_.setaf, pen.fg));
    if (pen.bg >= 0 && pen.bg != pen_.bg) append(out_, tiparm(caps_.setab, pen.bg));
    pen_ = pen;
}

void TerminalScreen::moveTo(int column, int row) {
    if (cursorColumn_ == column && cursorRow_ == row) return;
    append(out_, tiparm(caps_.cup, row, column));
    cursorColumn_ = column;
    cursorRow_ = row;
}

void TerminalScreen::put(int column, int row, Cell c) {
    const bool lastCell = column == columns_ - 1 && row == lines_ - 1;
    // The bottom-right cell of a terminal that scrolls when it is written, and cannot be told not to,
    // is left alone.
    if (lastCell && caps_.autoMargins && !caps_.newlineGlitch && caps_.rmam.empty()) return;
    moveTo(column, row);
    setPen(penOf(c.attr));
    out_ += glyphs_[c.ch];
    shown_[at(column, row)] = c;
    unknown_.reset(at(column, row));
    if (column + 1 >= columns_) {
        cursorColumn_ = cursorRow_ = -1;  // at the margin terminals differ in where the cursor stays
    } else {
        ++cursorColumn_;
    }
}

void TerminalScreen::fullDraw(const Video&) {
    setPen(Pen{});
    out_ += caps_.rmam;  // no automatic wrap: a cell written in the last column stays where it is
    out_ += caps_.clear;
    cursorColumn_ = cursorRow_ = 0;
    unknown_.set();
}

bool TerminalScreen::scrollIfCheaper(const Video& video) {
    const bool region = lines_ > Video::Rows;
    if (region && caps_.csr == nullptr) return false;
    const auto& cells = video.cells();
    int unchanged = 0;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!unknown_[i] && same(shown_[i], cells[i])) ++unchanged;
    const int direct = static_cast<int>(cells.size()) - unchanged;
    if (direct < 2 * Video::Columns) return false;
    for (int k = 1; k <= 3; ++k) {
        int cost = k * Video::Columns;
        for (int row = 0; row + k < Video::Rows; ++row)
            for (int column = 0; column < Video::Columns; ++column) {
                const std::size_t from = at(column, row + k);
                if (unknown_[from] || !same(shown_[from], cells[at(column, row)])) ++cost;
            }
        if (cost + ScrollSaving >= direct) continue;

        // the lines scrolled in take the colours of the new bottom row (where the terminal paints
        // erased cells with the current background)
        const std::uint8_t fill = cells[at(0, Video::Rows - 1)].attr;
        setPen(penOf(fill));
        if (region) append(out_, tiparm(caps_.csr, 0, Video::Rows - 1));
        cursorColumn_ = cursorRow_ = -1;
        moveTo(0, Video::Rows - 1);
        for (int i = 0; i < k; ++i) out_ += caps_.ind;
        if (region) append(out_, tiparm(caps_.csr, 0, lines_ - 1));
        cursorColumn_ = cursorRow_ = -1;
        for (int row = 0; row < Video::Rows; ++row)
            for (int column = 0; column < Video::Columns; ++column) {
                const std::size_t to = at(column, row);
                if (row + k < Video::Rows) {
                    shown_[to] = shown_[at(column, row + k)];
                    unknown_[to] = unknown_[at(column, row + k)];
                } else {
                    shown_[to] = Cell{' ', fill};
                    unknown_[to] = !caps_.bce;
                }
            }
        return true;
    }
    return false;
}

void TerminalScreen::drawRow(const Video& video, int row) {
    const auto differs = [&](int column) {
        const std::size_t i = at(column, row);
        return unknown_[i] || !same(shown_[i], video.cell(column, row));
    };
    // the blank end of the row, in one attribute
    const std::uint8_t tailAttr = video.cell(Video::Columns - 1, row).attr;
    int tail = Video::Columns;
    while (tail > 0 && blank(video.cell(tail - 1, row).ch) && video.cell(tail - 1, row).attr == tailAttr) --tail;

    for (int column = 0; column < tail; ++column)
        if (differs(column)) put(column, row, video.cell(column, row));
    int stale = 0;
    for (int column = tail; column < Video::Columns; ++column)
        if (differs(column)) ++stale;
    if (stale == 0) return;
    // an erase paints with the current background only where the terminal says so (bce), and it
    // runs to the window's edge, so only where the window is as wide as the screen
    if (stale >= EraseAtLeast && caps_.bce && !caps_.el.empty() && columns_ == Video::Columns) {
        moveTo(tail, row);
        setPen(penOf(tailAttr));
        out_ += caps_.el;
        for (int column = tail; column < Video::Columns; ++column) {
            shown_[at(column, row)] = Cell{' ', tailAttr};
            unknown_.reset(at(column, row));
        }
        return;
    }
    for (int column = tail; column < Video::Columns; ++column)
        if (differs(column)) put(column, row, video.cell(column, row));
}

void TerminalScreen::drawCursor(const Video& video) {
    if (video.cursorVisible() && video.cursorOnScreen()) {
        moveTo(video.cursorColumn(), video.cursorRow());
        if (cursorShown_ != 1) {
            out_ += caps_.cnorm;
            cursorShown_ = 1;
        }
    } else if (cursorShown_ != 0) {
        out_ += caps_.civis;
        cursorShown_ = 0;
    }
}

void TerminalScreen::draw(const Video& video) {
    if (!started_) return;
    if (tooSmall_) {
        if (!tooSmallShown_) drawTooSmall();
        return;
    }
    if (!fullRedraw_ && video.generation() == drawnGeneration_) return;
    if (fullRedraw_)
        fullDraw(video);
    else
        scrollIfCheaper(video);
    for (int row = 0; row < Video::Rows; ++row) drawRow(video, row);
    drawCursor(video);
    flush();
    fullRedraw_ = false;
    drawnGeneration_ = video.generation();
}

void TerminalScreen::drawTooSmall() {
    setPen(Pen{});
    out_ += caps_.clear;
    const auto width = static_cast<std::size_t>(std::max(columns_, 1));
    const std::string size = "Teraz ma " + std::to_string(columns_) + " x " + std::to_string(lines_) + ".";
    std::vector<std::string> text;
    for (std::string_view phrase : {TooSmallText[0], TooSmallText[1], std::string_view(size),
                                    std::string_view("Zvacsite ho, prosim.")})
        for (auto& line : wrapWords(phrase, width)) text.push_back(std::move(line));
    for (std::size_t r = 0; r < text.size() && static_cast<int>(r) < lines_; ++r) {
        append(out_, tiparm(caps_.cup, static_cast<int>(r), 0));
        out_ += text[r];
    }
    out_ += caps_.civis;
    flush();
    forget();
    cursorShown_ = 0;
    tooSmallShown_ = true;
}

bool TerminalScreen::windowTooSmall(int fd) {
    winsize ws {};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    return ws.ws_row < Video::Rows || ws.ws_col < Video::Columns;
}

void TerminalScreen::resize() {
    if (!started_) return;
    winsize ws {};
    if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        lines_ = ws.ws_row;
        columns_ = ws.ws_col;
    }
    tooSmall_ = lines_ < Video::Rows || columns_ < Video::Columns;
    tooSmallShown_ = false;
    fullRedraw_ = true;
    arm();
}

void TerminalScreen::suspend(const Video& video) {
    if (!started_) return;
    terminal_signals::disarm();
    out_ += resetBytes(rowBelow(video));
    flush();
    giveModesBack();
    forget();
}

// What the terminal shows is not known any more, nor which modes it is in: they are set back before
// the whole screen is drawn again from the video memory.
void TerminalScreen::resume() {
    if (!started_) return;
    takeModes();
    forget();
    resize();
    out_ += ModeResets;
    out_ += scrollRegionReset();
}

void TerminalScreen::leave(const Video& video, bool hungUp) {
    if (!started_) return;
    terminal_signals::disarm();
    if (!hungUp) {
        out_ += resetBytes(rowBelow(video));
        flush();
    }
    out_.clear();
    giveModesBack();
    started_ = false;
}

void TerminalScreen::arm() { terminal_signals::arm(fd_, found_, own_, foundFlags_, resetBytes(Video::Rows)); }

// Where the shell goes on: the row of the cursor (the next one when the cursor is inside a line), or
// the row below the screen when the cursor is off it.
int TerminalScreen::rowBelow(const Video& video) {
    if (!video.cursorOnScreen()) return Video::Rows;
    return video.cursorRow() + (video.cursorColumn() > 0 ? 1 : 0);
}

// The whole window as the scroll region (which also homes the cursor).
std::string TerminalScreen::scrollRegionReset() const {
    if (caps_.csr == nullptr) return "\x1B[r";
    std::string out;
    append(out, tiparm(caps_.csr, 0, lines_ - 1));
    return out;
}

std::string TerminalScreen::resetBytes(int row) const {
    std::string out(ModeResets);
    out += scrollRegionReset();
    out += caps_.op + caps_.sgr0 + caps_.cnorm + caps_.smam;
    const int last = lines_ - 1;
    append(out, tiparm(caps_.cup, std::min(row, last), 0));
    if (row > last) out += "\r\n";  // below the window: the terminal scrolls up one line
    return out;
}

void TerminalScreen::flush() {
    std::string_view rest = out_;
    // A terminal may stop taking bytes (a window not read, a connection that stalls): the update waits
    // for it, but a signal that ends the program ends the wait, and what is left is sent only if the
    // terminal takes it soon. After a hang-up nothing is sent.
    if (writeWaiting(fd_, rest, NoTimeLimit, true) == WriteEnd::Ended && !terminal_signals::hungUp())
        writeWaiting(fd_, rest, EndingGrace, false);
    out_.clear();
}

}  // namespace brondel
