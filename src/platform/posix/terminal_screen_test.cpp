// The renderer against terminals of several terminfo types: it draws on a pseudo-terminal, a small
// terminal emulator replays what came out, and what the emulator shows must be the video memory, cell
// by cell, after every one of many random changes of the screen. A few tests more look at the bytes:
// only what changed is sent, a scroll goes out as a scroll, a blank end of a row as an erase, and the
// pen is not set again when it is already right.
#include "platform/posix/terminal_screen.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/cp895.h"
#include "platform/posix/replay_terminal.h"
#include "platform/posix/terminal_colours.h"

namespace brondel {
namespace {

using test::ReplayTerminal;

// A pseudo-terminal whose far side is read all the time, so that the renderer never waits on a full
// buffer; sync() hands over everything written up to now.
class Pty {
public:
    Pty(int columns, int lines) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        resize(columns, lines);
        reader_ = std::thread([this] { read(); });
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    ~Pty() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }

    int slave() const { return slave_; }

    void resize(int columns, int lines) const {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(columns);
        ws.ws_row = static_cast<unsigned short>(lines);
        ::ioctl(master_, TIOCSWINSZ, &ws);
    }

    // What the terminal received since the last call: a mark is written behind it and awaited.
    std::string sync() {
        const std::string mark = "\x1B]sync-" + std::to_string(++marks_) + "\x07";
        if (::write(slave_, mark.data(), mark.size()) != static_cast<ssize_t>(mark.size())) return "<no mark>";
        for (int waited = 0; waited < 5000; ++waited) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                const auto at = received_.find(mark);
                if (at != std::string::npos) {
                    std::string bytes = received_.substr(0, at);
                    received_.erase(0, at + mark.size());
                    return bytes;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return "<the mark never came>";
    }

private:
    void read() {
        char buf[4096];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) continue;
            const std::lock_guard<std::mutex> lock(mutex_);
            received_.append(buf, static_cast<std::size_t>(n));
        }
    }

    int master_ = -1;
    int slave_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::string received_;
    std::atomic<bool> stop_{false};
    int marks_ = 0;
};

// A terminal type as its terminfo entry describes it.
struct TermType {
    const char* name;
    ReplayTerminal::Type type;
    int colours;
    bool canHideCursor;
    bool canStopWrapping;  // rmam
    friend void PrintTo(const TermType& t, std::ostream* os) { *os << t.name; }
};

const TermType Types[] = {
    {"xterm-256color", {true, true, true}, 256, true, true},
    {"xterm", {true, true, true}, 8, true, true},
    {"linux", {true, true, true}, 8, true, true},
    {"screen", {true, true, false}, 8, true, false},
    {"vt100", {true, true, false}, 0, false, true},
    {"ansi", {true, false, false}, 8, false, false},
};

bool blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

class TerminalScreenTest : public ::testing::TestWithParam<TermType> {
protected:
    void start(int columns = Video::Columns, int lines = Video::Rows) {
        columns_ = columns;
        lines_ = lines;
        pty_ = std::make_unique<Pty>(columns, lines);
        ::setenv("TERM", GetParam().name, 1);
        ASSERT_TRUE(screen_.start(pty_->slave())) << GetParam().name;
        replay_ = std::make_unique<ReplayTerminal>(columns, lines, GetParam().type);
        video_.setMode3();
    }

    void TearDown() override {
        if (screen_.started()) screen_.leave(video_, false);
        if (original_) ::setenv("TERM", original_->c_str(), 1);
    }

    // Draws, replays what was sent, and returns it without the padding some terminals want after a
    // control sequence.
    std::string draw() {
        screen_.draw(video_);
        std::string bytes = pty_->sync();
        EXPECT_TRUE(replay_->replay(bytes)) << replay_->problem << " in " << printable(bytes);
        std::erase(bytes, '\0');
        return bytes;
    }

    void resize(int columns, int lines) {
        columns_ = columns;
        lines_ = lines;
        pty_->resize(columns, lines);
        replay_->resize(columns, lines);
        screen_.resize();
    }

    // The cell as the terminal must show it, and what of it can be seen.
    void expectCell(int column, int row, const std::string& when) const {
        const Cell c = video_.cell(column, row);
        const ReplayTerminal::Shown& s = replay_->at(column, row);
        const auto where = [&] {
            return when + ": cell " + std::to_string(column) + "," + std::to_string(row) + " of " + GetParam().name;
        };
        EXPECT_EQ(s.ch, blank(c.ch) ? U' ' : cp895::glyph(c.ch)) << where();
        const int colours = GetParam().colours;
        if (colours >= 8) {
            EXPECT_EQ(s.bg, terminalColour((c.attr >> 4) & 0x07, colours).colour) << where();
            if (blank(c.ch)) return;
            const TerminalColour fg = terminalColour(c.attr & 0x0F, colours);
            EXPECT_EQ(s.fg, fg.colour) << where();
            EXPECT_EQ(s.bold, fg.bold) << where();
        } else {
            EXPECT_EQ(s.reverse, (c.attr & 0x70) != 0) << where();
            if (!blank(c.ch)) {
                EXPECT_EQ(s.bold, (c.attr & 0x08) != 0) << where();
            }
        }
    }

    // The whole screen, the cursor, and nothing drawn outside the 80 x 25 cells.
    void expectShown(const std::string& when) const {
        const bool lastCellLeftAlone = GetParam().type.autoMargins && !GetParam().type.newlineGlitch &&
                                       !GetParam().canStopWrapping && columns_ == Video::Columns &&
                                       lines_ == Video::Rows;
        for (int row = 0; row < Video::Rows; ++row)
            for (int column = 0; column < Video::Columns; ++column) {
                if (lastCellLeftAlone && column == Video::Columns - 1 && row == Video::Rows - 1) continue;
                expectCell(column, row, when);
                if (HasFailure()) return;
            }
        for (int row = 0; row < lines_; ++row)
            for (int column = 0; column < columns_; ++column)
                if (row >= Video::Rows || column >= Video::Columns) {
                    ASSERT_EQ(replay_->at(column, row).ch, U' ') << when << ": drawn outside at " << column << ","
                                                                << row;
                }
        if (video_.cursorVisible() && video_.cursorOnScreen()) {
            EXPECT_TRUE(replay_->cursorVisible()) << when;
            EXPECT_EQ(replay_->cursorColumn(), video_.cursorColumn()) << when;
            EXPECT_EQ(replay_->cursorLine(), video_.cursorRow()) << when;
        } else if (GetParam().canHideCursor) {
            EXPECT_FALSE(replay_->cursorVisible()) << when;
        }
    }

    static std::string printable(std::string_view bytes) {
        std::string s;
        for (const char c : bytes.substr(0, 400)) {
            if (c == 0x1B) {
                s += "\\E";
            } else if (static_cast<unsigned char>(c) < 0x20) {
                s += '^';
                s += static_cast<char>(c + 64);
            } else {
                s += c;
            }
        }
        return s;
    }

    // A screen that changes the way the programs change it: cells, lines of one colour, blank ends of
    // rows, scrolls of the whole screen and of windows, fills, console output, the cursor.
    void change(std::mt19937& rng) {
        const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        static constexpr std::uint8_t Chars[] = {'a', 'Z', '5', ' ', ' ', 0,    0xFF, 0x87, 0xA8, 0x9C,
                                                 0xB3, 0xC4, 0xDB, 0xE1, 0x01, 0x10, 0x1B, 0x7F, '#', '~'};
        const auto ch = [&] { return Chars[pick(static_cast<int>(std::size(Chars)))]; };
        const auto attr = [&] { return static_cast<std::uint8_t>(pick(256)); };
        switch (pick(9)) {
        case 0:
            for (int i = 0, n = 1 + pick(30); i < n; ++i)
                video_.setCell(pick(Video::Columns), pick(Video::Rows), Cell{ch(), attr()});
            break;
        case 1: {  // a line said in one colour
            const int row = pick(Video::Rows);
            const int from = pick(Video::Columns);
            const std::uint8_t a = attr();
            for (int column = from; column < std::min(Video::Columns, from + 1 + pick(60)); ++column)
                video_.setCell(column, row, Cell{ch(), a});
            break;
        }
        case 2: {  // the blank end of a row
            const int row = pick(Video::Rows);
            const std::uint8_t a = pick(2) == 0 ? video_.cell(Video::Columns - 1, row).attr : attr();
            for (int column = pick(Video::Columns); column < Video::Columns; ++column)
                video_.setCell(column, row, Cell{' ', a});
            break;
        }
        case 3: {  // the conversation scrolls: new bottom lines
            const int lines = 1 + pick(3);
            const std::uint8_t a = attr();
            video_.scrollUp(lines, a);
            for (int column = 0; column < pick(Video::Columns); ++column)
                video_.setCell(column, Video::Rows - 1, Cell{ch(), a});
            break;
        }
        case 4: {
            const int left = pick(Video::Columns), top = pick(Video::Rows);
            video_.scrollUp(pick(4), attr(), left, top, left + pick(Video::Columns - left),
                            top + pick(Video::Rows - top));
            break;
        }
        case 5:
            if (pick(2) == 0)
                video_.fill(ch(), attr());
            else
                video_.setMode3();
            break;
        case 6:
            video_.consoleWrite(pick(2) == 0 ? "Dobry den\r\n" : "> ahoj \x87\xA8");
            break;
        case 7:
            video_.setCursor(pick(Video::Columns + 10) - 5, pick(Video::Rows + 10) - 5);
            break;
        default:
            video_.setCursorShape(pick(2) == 0 ? 6 : 32, 7);
            break;
        }
    }

    int columns_ = Video::Columns;
    int lines_ = Video::Rows;
    Video video_;
    std::unique_ptr<Pty> pty_;
    TerminalScreen screen_;
    std::unique_ptr<ReplayTerminal> replay_;
    std::optional<std::string> original_ =
        std::getenv("TERM") ? std::optional<std::string>(std::getenv("TERM")) : std::nullopt;
};

TEST_P(TerminalScreenTest, ShowsTheVideoMemoryAfterEveryChange) {
    start();
    std::mt19937 rng(0xB2u);
    draw();
    expectShown("the first draw");
    // a window of the screen's size, and one larger, where the screen takes the top-left corner and a
    // scroll needs a scroll region
    for (const auto& [columns, lines] : {std::pair{80, 25}, std::pair{100, 30}}) {
        if (columns != columns_) resize(columns, lines);
        for (int step = 0; step < 400 && !HasFailure(); ++step) {
            for (int k = 0, n = 1 + static_cast<int>(rng() % 4); k < n; ++k) change(rng);
            draw();
            expectShown("step " + std::to_string(step) + " in " + std::to_string(columns) + " x " +
                        std::to_string(lines));
        }
    }
}

TEST_P(TerminalScreenTest, DrawsAgainWholeAfterAResizeAndSaysWhenTheWindowIsTooSmall) {
    start();
    std::mt19937 rng(7);
    for (int i = 0; i < 20; ++i) change(rng);
    draw();
    resize(60, 20);
    draw();
    std::u32string top;
    for (int column = 0; column < 30; ++column) top += replay_->at(column, 0).ch;
    EXPECT_EQ(top, U"Okno terminalu je prilis male.");
    resize(90, 28);
    for (int i = 0; i < 20; ++i) change(rng);
    draw();
    expectShown("after the window grew again");
}

TEST_P(TerminalScreenTest, LeavesTheScreenAsItWasAndTheTerminalAsItFoundIt) {
    start();
    video_.fill(' ', makeAttr(1, 14));
    video_.setCell(0, 3, Cell{'x', makeAttr(4, 15)});
    video_.setCursor(5, 10);
    video_.setCursorShape(32, 32);
    draw();
    screen_.leave(video_, false);
    EXPECT_TRUE(replay_->replay(pty_->sync())) << replay_->problem;
    expectCell(0, 3, "after leaving");
    EXPECT_TRUE(replay_->cursorVisible());
    EXPECT_TRUE(replay_->autoWrap());
    EXPECT_EQ(replay_->pen().fg, -1);
    EXPECT_EQ(replay_->pen().bg, -1);
    EXPECT_FALSE(replay_->pen().bold);
    EXPECT_EQ(replay_->cursorLine(), 11);  // the row below the cursor's
    EXPECT_EQ(replay_->cursorColumn(), 0);
}

TEST_P(TerminalScreenTest, SendsOnlyWhatChanged) {
    start();
    video_.fill('.', makeAttr(0, 2));
    const std::size_t whole = draw().size();
    EXPECT_EQ(draw(), "") << "nothing changed";
    video_.setCell(40, 12, Cell{'A', makeAttr(0, 2)});
    const std::string one = draw();
    EXPECT_NE(one.find('A'), std::string::npos);
    EXPECT_LT(one.size(), 20u) << printable(one);
    EXPECT_GT(whole, 2000u);
    expectShown("one cell changed");
}

TEST_P(TerminalScreenTest, KeepsThePenAndTheCursorFromOneDrawToTheNext) {
    start();
    video_.setCursorShape(32, 32);
    draw();
    video_.setCell(10, 5, Cell{'a', makeAttr(1, 14)});
    draw();
    // `say` draws a line a character or a few at a time: the next one needs neither a move nor a colour
    video_.setCell(11, 5, Cell{'b', makeAttr(1, 14)});
    EXPECT_EQ(printable(draw()), "b");
    expectShown("a character in the same colour");
}

TEST_P(TerminalScreenTest, ScrollsTheScreenWhenThatIsCheaper) {
    start();
    video_.setCursorShape(32, 32);
    std::mt19937 rng(3);
    for (int row = 0; row < Video::Rows; ++row)
        for (int column = 0; column < Video::Columns; ++column)
            video_.setCell(column, row, Cell{static_cast<std::uint8_t>('a' + rng() % 26), makeAttr(0, 2)});
    const std::size_t whole = draw().size();
    video_.scrollUp(1, makeAttr(0, 2));
    const std::string scrolled = draw();
    EXPECT_NE(scrolled.find('\n'), std::string::npos) << printable(scrolled);
    EXPECT_LT(scrolled.size() * 4, whole);
    expectShown("after a scroll");
}

TEST_P(TerminalScreenTest, ErasesTheBlankEndOfARowWhereTheTerminalPaintsErasedCells) {
    start();
    video_.setCursorShape(32, 32);
    video_.fill('x', makeAttr(3, 0));
    draw();
    for (int column = 20; column < Video::Columns; ++column) video_.setCell(column, 7, Cell{' ', makeAttr(3, 0)});
    const std::string bytes = draw();
    EXPECT_EQ(bytes.find("\x1B[K") != std::string::npos, GetParam().type.bce) << printable(bytes);
    expectShown("a blank end of a row");
}

std::string typeName(const ::testing::TestParamInfo<TermType>& type) {
    std::string n = type.param.name;
    for (char& c : n)
        if (c == '-') c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Types, TerminalScreenTest, ::testing::ValuesIn(Types), typeName);

}  // namespace
}  // namespace brondel
