// The printer port of the terminal machine: the file `lpt1` as a plain file, a pipe to a spooler, or
// something that is no printer at all.
#include "platform/posix/terminal_machine.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/headless_test.h"

namespace brondel {
namespace {

class PrinterTest : public test::HeadlessTest {
protected:
    std::string lpt1() const { return (dir / "lpt1").string(); }
    TerminalMachine terminal;
};

TEST_F(PrinterTest, NoFileIsNoPrinter) {
    terminal.openPrinter(lpt1());
    EXPECT_FALSE(terminal.printerWrite("x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "lpt1"));  // nothing is created
}

TEST_F(PrinterTest, APlainFileCollectsTheStreamAfterWhatItHeld) {
    writeFile("lpt1", "before\n");
    terminal.openPrinter(lpt1());
    EXPECT_TRUE(terminal.printerWrite("\x1B@"));
    EXPECT_TRUE(terminal.printerWrite("riadok\r\n"));
    EXPECT_EQ(readFile("lpt1"), "before\n\x1B@riadok\r\n");
}

TEST_F(PrinterTest, WhatCannotBeWrittenIsNoPrinter) {
    std::filesystem::create_symlink(dir / "nowhere", dir / "lpt1");  // a dangling link
    terminal.openPrinter(lpt1());
    EXPECT_FALSE(terminal.printerWrite("x"));

    std::filesystem::remove(dir / "lpt1");
    std::filesystem::create_directory(dir / "lpt1");
    terminal.openPrinter(lpt1());
    EXPECT_FALSE(terminal.printerWrite("x"));
}

TEST_F(PrinterTest, AReadOnlyFileIsNoPrinterEvenForTheSuperuser) {
    writeFile("lpt1", "");
    ::chmod(lpt1().c_str(), 0444);
    terminal.openPrinter(lpt1());
    EXPECT_FALSE(terminal.printerWrite("x"));
    EXPECT_EQ(readFile("lpt1"), "");
}

TEST_F(PrinterTest, APipeWithoutAReaderIsNoPrinterAndDoesNotHang) {
    ASSERT_EQ(::mkfifo(lpt1().c_str(), 0600), 0);
    terminal.openPrinter(lpt1());
    EXPECT_FALSE(terminal.printerWrite("x"));
}

TEST_F(PrinterTest, APipeTakesEverythingItsReaderReadsAndFailsWhenTheReaderGoes) {
    ASSERT_EQ(::mkfifo(lpt1().c_str(), 0600), 0);
    const int reader = ::open(lpt1().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ::fcntl(reader, F_SETFL, 0);
    terminal.openPrinter(lpt1());

    // more than a pipe holds, to a slow reader: the writes wait instead of failing
    const std::string page(256 * 1024, 'p');
    std::string received;
    std::thread spooler([&] {
        char buf[4096];
        while (received.size() < page.size()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const ssize_t n = ::read(reader, buf, sizeof buf);
            if (n <= 0) break;
            received.append(buf, static_cast<std::size_t>(n));
        }
    });
    EXPECT_TRUE(terminal.printerWrite(page));
    spooler.join();
    EXPECT_EQ(received.size(), page.size());

    ::close(reader);  // the spooler went away: a failed write, and the program lives on
    EXPECT_FALSE(terminal.printerWrite("x"));
    EXPECT_FALSE(terminal.printerWrite("y"));
}

// A reader that stops reading: the printer is not ready. The write that finds it so fails after a
// short wait instead of holding the program; the ones after it fail without waiting again, until the
// reader reads again and the printer takes lines as before.
TEST_F(PrinterTest, APipeWhoseReaderStopsReadingFailsTheWriteInsteadOfHolding) {
    ASSERT_EQ(::mkfifo(lpt1().c_str(), 0600), 0);
    const int reader = ::open(lpt1().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    terminal.openPrinter(lpt1());

    // should a write hang for good, the reader goes away after a while, so that it fails and the
    // test ends and reports it
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && !finished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!finished) ::close(reader);
    });
    const std::string line(1000, 'x');
    int taken = 0;
    const auto stalled = [&] {
        while (terminal.printerWrite(line))
            if (++taken > 10000) return false;  // a pipe holds far less
        return true;
    };
    EXPECT_TRUE(stalled());
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(terminal.printerWrite(line));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));  // no second wait
    finished = true;
    watchdog.join();

    char buf[65536];
    while (::read(reader, buf, sizeof buf) > 0) {
    }
    EXPECT_TRUE(terminal.printerWrite(" \b"));
    EXPECT_TRUE(terminal.printerWrite("riadok\r\n"));
    ::close(reader);
}

}  // namespace
}  // namespace brondel
