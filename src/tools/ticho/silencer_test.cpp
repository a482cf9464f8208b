/*
 * Runs runTicho on a headless machine that records what is printed and what is written to the
 * speaker port. The tests cover which first argument keeps the program silent, that one write
 * clears the two gate bits and leaves the rest, and that printing comes before the port is read.
 */
#include "tools/ticho/silencer.h"

#include <gtest/gtest.h>

#include "launch_tokens.h"
#include "support/headless_test.h"

namespace brondel {
namespace {

class TichoTest : public test::HeadlessTest {
protected:
    TichoTest() { m.stdoutIsTerminal = false; }
};

// Raises ASCII small letters by subtracting 32 ('a' 97 becomes 'A' 65). The case built on it needs
// a token with at least one small letter; otherwise the result would equal the token.
std::string otherCase(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

TEST_F(TichoTest, PrintsItsLineUnlessStartedWithItsToken) {
    struct Case {
        std::vector<std::string> args;
        bool prints;
    };
    const Case cases[] = {
        {{}, true},
        {{TichoToken}, false},
        {{TichoToken, "more"}, false},
        {{otherCase(TichoToken)}, true},
        {{std::string(TichoToken) + " "}, true},
        {{"", TichoToken}, true},
        {{"nieco"}, true},
    };
    for (const Case& c : cases) {
        m.stdoutText.clear();
        m.speakerWrites.clear();
        m.speakerPort = 0xFF;
        runTicho(c.args);
        EXPECT_EQ(m.stdoutText, c.prints ? "A bud uz konecne ticho!\r\n" : "")
            << "first argument: " << (c.args.empty() ? "(none)" : c.args[0]);
        ASSERT_EQ(m.speakerWrites.size(), 1u);
        EXPECT_EQ(m.speakerWrites[0], 0xFC);
    }
}

TEST_F(TichoTest, ClosesTheSpeakerGateAndKeepsTheOtherBits) {
    for (int port : {0x00, 0x01, 0x02, 0x03, 0x4F, 0xA6, 0xFD, 0xFF}) {
        m.speakerWrites.clear();
        m.speakerPort = static_cast<std::uint8_t>(port);
        runTicho({TichoToken});
        ASSERT_EQ(m.speakerWrites.size(), 1u);
        EXPECT_EQ(m.speakerWrites[0], port & 0xFC) << "port was " << port;
    }
}

// The line must be out before the port is touched: on the terminal the screen library is started
// only by what comes later, so the line reaches the shell as plain output.
struct OrderWatchingMachine : HeadlessMachine {
    // npos until the port is read, so a run that skips the read cannot pass for one that printed
    // first.
    std::size_t printedWhenPortRead = std::string::npos;
    std::uint8_t readSpeakerPort() override {
        printedWhenPortRead = stdoutText.size();
        return HeadlessMachine::readSpeakerPort();
    }
};

TEST_F(TichoTest, ItsLineGoesOutBeforeThePortIsTouched) {
    OrderWatchingMachine watcher;
    watcher.speakerPort = 0x03;
    setMachine(&watcher);
    runTicho({});
    // Puts the fixture's machine back before `watcher`, a local object, is destroyed.
    setMachine(&m);
    // The 2 is the CR LF behind the message.
    EXPECT_EQ(watcher.printedWhenPortRead, SilencerMessage.size() + 2);
    EXPECT_EQ(watcher.rowText(0), "A bud uz konecne ticho!");
    EXPECT_EQ(watcher.video().cursorRow(), 1);
    EXPECT_EQ(watcher.video().cursorColumn(), 0);
    EXPECT_EQ(watcher.speakerPort, 0x00);
}

}  // namespace
}  // namespace brondel
