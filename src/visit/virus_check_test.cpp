/*
 * Calls the resident-virus check on a simulated machine that answers the two probes as told and
 * hands out queued keys. When the queue is empty, reading a key throws KeysExhausted, which lets a
 * test stop at a warning and look at the screen. ProgramExit stands for the end chosen with
 * Escape.
 */
#include "visit/virus_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/exit.h"
#include "settings/settings.h"
#include "support/headless_test.h"

namespace brondel {
namespace {

class VirusCheckTest : public test::HeadlessTest {
protected:
    // Background 1 and foreground 14 make the attribute 0x1E checked below. The cursor is hidden,
    // so a visible one later comes from the code under test.
    VirusCheckTest() {
        settings.backgroundColour = 1;
        settings.patientColour = 14;
        clearScreen();
        hideCursor();
    }
    static constexpr const char* Intro = "Vbudovany antivirusovy test programu BRONDEL:\r\n";
    static constexpr const char* Choice = "\r\n (ESC) = koniec; (ENTER) = pokracovat\r\n";
    static std::string screenFor(const std::string& message) {
        // Choice starts with a line end too, which leaves row 2 empty between the message and the
        // keys.
        return std::string(Intro) + " (!) " + message + "\r\n" + Choice;
    }
    bool blank() const {
        for (int r = 0; r < 25; ++r)
            if (!m.rowText(r).empty()) return false;
        return true;
    }
};

TEST_F(VirusCheckTest, NothingResidentLeavesNoTrace) {
    m.video().setCell(5, 5, Cell{'x', 0x1E});
    // Read after the cell is set, so that a change could only come from the check.
    const auto generation = m.video().generation();
    checkResidentViruses();
    EXPECT_EQ(m.ideaProbes, 1);
    EXPECT_EQ(m.pojerProbes, 1);
    EXPECT_EQ(m.stdoutText, "");
    EXPECT_EQ(m.video().generation(), generation);
}

TEST_F(VirusCheckTest, EachVirusAloneShowsItsWarningAndEnterGoesOn) {
    const struct {
        bool idea, pojer;
        const char* message;
    } cases[] = {
        {true, false, "Virus IDEA.6128 najdeny v RAM!"},
        {false, true, "Virus POJER najdeny v RAM!"},
    };
    for (const auto& c : cases) {
        m.idea = c.idea;
        m.pojer = c.pojer;
        // Two calls per case: the first ends for want of a key with the warning still up, the
        // second shows it again and gets its Enter.
        m.stdoutText.clear();
        // the warning screen as it stands while the key is awaited
        EXPECT_THROW(checkResidentViruses(), KeysExhausted);
        EXPECT_EQ(m.stdoutText, screenFor(c.message));
        EXPECT_EQ(m.rowText(0), "Vbudovany antivirusovy test programu BRONDEL:");
        EXPECT_EQ(m.rowText(1), std::string(" (!) ") + c.message);
        EXPECT_EQ(m.rowText(2), "");
        EXPECT_EQ(m.rowText(3), " (ESC) = koniec; (ENTER) = pokracovat");
        EXPECT_EQ(m.at(1, 0).attr, 0x1E);  // the colours the clearing left
        EXPECT_EQ(m.at(3, 1).attr, 0x1E);

        m.typeKey(13);
        checkResidentViruses();
        EXPECT_TRUE(blank());
        EXPECT_EQ(m.at(0, 0).attr, 0x1E);
        EXPECT_EQ(m.video().cursorColumn(), 0);
        EXPECT_EQ(m.video().cursorRow(), 0);
        EXPECT_TRUE(m.keys.empty());
    }
}

TEST_F(VirusCheckTest, BothResidentGiveTwoScreensIdeaFirst) {
    m.idea = m.pojer = true;
    m.typeKey(13);
    m.typeKey(13);
    checkResidentViruses();
    EXPECT_EQ(m.stdoutText, screenFor("Virus IDEA.6128 najdeny v RAM!") + screenFor("Virus POJER najdeny v RAM!"));
    EXPECT_TRUE(blank());
    // Going on leaves the cursor hidden; only Escape shows it.
    EXPECT_FALSE(m.video().cursorVisible());
}

TEST_F(VirusCheckTest, EscapeOnTheFirstWarningEndsWithoutAskingForPojer) {
    m.idea = m.pojer = true;
    m.typeKey(27);
    // This Enter must stay in the queue, which shows that no second warning asked for a key.
    m.typeKey(13);
    try {
        checkResidentViruses();
        ADD_FAILURE() << "ESC did not end the program";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(m.pojerProbes, 0);
    EXPECT_EQ(m.keys.size(), 1u);
    EXPECT_TRUE(blank());
    EXPECT_TRUE(m.video().cursorVisible());
}

TEST_F(VirusCheckTest, OtherKeysDoNothing) {
    m.pojer = true;
    m.typeText("a9 q");
    m.typeExtended(59);  // F1
    m.typeExtended(72);  // up arrow
    m.typeKey(8);
    // The loop reads past the letters, function key, arrow and backspace until the queue is empty.
    EXPECT_THROW(checkResidentViruses(), KeysExhausted);
    EXPECT_EQ(m.rowText(1), " (!) Virus POJER najdeny v RAM!");
    EXPECT_EQ(m.rowText(4), "");  // no echo of the keys
    m.typeKey(27);
    EXPECT_THROW(checkResidentViruses(), ProgramExit);
}

TEST_F(VirusCheckTest, KeysGoThroughTheLayoutButEscapeAndEnterAreNeverTranslated) {
    keyboardState.layout = {};
    // Pairs of key and replacement: Enter to a, Escape to b, w to Enter. The first two must have
    // no effect, while w counts as Enter.
    const std::uint8_t pairs[] = {13, 'a', 27, 'b', 'w', 13};
    std::copy(std::begin(pairs), std::end(pairs), keyboardState.layout.begin());
    m.pojer = true;
    m.typeKey(13);
    checkResidentViruses();
    m.typeKey('w');  // the layout's Enter
    checkResidentViruses();
    EXPECT_TRUE(m.keys.empty());
    m.typeKey(27);
    EXPECT_THROW(checkResidentViruses(), ProgramExit);
}

}  // namespace
}  // namespace brondel
