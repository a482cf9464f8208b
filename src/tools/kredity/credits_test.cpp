/*
 * Runs the credits viewer on a headless machine and checks screen cells, attributes, recorded
 * waits and leftover keys. A test writes a credits file from plain text, queues key presses, calls
 * the viewer and then reads the screen. Keys must be queued before the call; when they run out,
 * KeysExhausted stands for a viewer still waiting. Expected rows follow from one rule: a line is
 * drawn on row 24 and scrolls up when it ends, so the last line finishes on row 23.
 */
#include "tools/kredity/credits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/response_file.h"
#include "platform/files.h"
#include "support/headless_test.h"
#include "support/scrambled.h"

namespace brondel {
namespace {

using test::scrambled;

// Every line gets a CR LF, so a test that needs a last line without one appends scrambled text
// itself. An empty string becomes a bare CR LF.
std::string creditsFile(const std::vector<std::string>& plainLines) {
    std::string bytes;
    for (const auto& l : plainLines) bytes += scrambled(l) + "\r\n";
    return bytes;
}

class CreditsTest : public test::HeadlessTest {
protected:
    void writeCredits(const std::string& bytes) { writeFile(CreditsFileName, bytes); }
    void show() { showCredits(programDir + CreditsFileName); }
    static std::vector<std::string> numbered(int count) {
        std::vector<std::string> lines;
        for (int i = 1; i <= count; ++i) lines.push_back("#riadok " + std::to_string(i));
        return lines;
    }
};

TEST_F(CreditsTest, StopsForAKeyAfterEvery24LinesAndAtTheEnd) {
    struct Case {
        int lines;
        int keys;
        bool finishes;
        std::size_t pausesDone;
    };
    const Case cases[] = {
        {24, 0, false, 23},  // waiting after line 24, before its pause
        {24, 1, false, 24},  // waiting at the end
        {24, 2, true, 24},
        {25, 0, false, 23},
        {25, 1, false, 25},
        {25, 2, true, 25},
        {23, 1, true, 23},
        {48, 2, false, 48},
        {48, 3, true, 48},
    };
    for (const Case& c : cases) {
        // The cases share one machine, so waits left by the previous run would falsify the next
        // count.
        m.waits.clear();
        m.keys.clear();
        writeCredits(creditsFile(numbered(c.lines)));
        for (int k = 0; k < c.keys; ++k) m.typeKey('x');
        bool finished = true;
        try {
            show();
        } catch (const KeysExhausted&) {
            finished = false;
        }
        EXPECT_EQ(finished, c.finishes) << c.lines << " lines, " << c.keys << " keys";
        EXPECT_EQ(m.waits.size(), c.pausesDone) << c.lines << " lines, " << c.keys << " keys";
        EXPECT_TRUE(m.keys.empty());
    }
}

TEST_F(CreditsTest, EveryLineIsFollowedByThePause) {
    writeCredits(creditsFile(numbered(5)));
    m.typeKey(' ');
    show();
    // A pause of 300 is recorded as 65836, that is 65536 + 300.
    EXPECT_EQ(m.waits, std::vector<std::uint32_t>(5, 65836u));
}

TEST_F(CreditsTest, LinesScrollUpFromColumnOneOfTheBottomRowInTheirMarkersColour) {
    // Five lines are drawn, so the first has scrolled five times and stands on row 24 - 5 = 19.
    // The markers x and - both give green, as anything but $ does.
    writeCredits(creditsFile({"$Dufo", "xnapisal", "$", ""}) + scrambled("-koniec"));
    m.typeKey(13);
    show();
    // each line stands on row 24 from column 1 and moves up a row with every later line
    EXPECT_EQ(m.rowText(18), "");
    EXPECT_EQ(m.rowText(19), " Dufo");
    EXPECT_EQ(m.rowText(20), " napisal");
    EXPECT_EQ(m.rowText(21), "");  // the marker alone: a row with no text
    EXPECT_EQ(m.rowText(22), "");  // the empty line's filler, black on black
    EXPECT_EQ(m.rowText(23), " koniec");
    EXPECT_EQ(m.rowText(24), "");
    EXPECT_EQ(m.at(1, 19).attr, 0x0A);
    EXPECT_EQ(m.at(4, 19).attr, 0x0A);
    EXPECT_EQ(m.at(1, 20).attr, 0x02);
    EXPECT_EQ(m.at(1, 23).attr, 0x02);
    EXPECT_EQ(m.at(0, 19), (Cell{0, 0x00}));  // the marker itself is never shown
    for (int c = 0; c < 80; ++c) EXPECT_EQ(m.at(c, 22).attr, 0x00) << "column " << c;
    EXPECT_EQ(m.waits.size(), 5u);
}

TEST_F(CreditsTest, TheLastLineWithoutALineEndCounts) {
    writeCredits(creditsFile({"xprvy"}) + scrambled("$posledny"));
    m.typeKey(13);
    show();
    EXPECT_EQ(m.rowText(22), " prvy");
    EXPECT_EQ(m.rowText(23), " posledny");
    EXPECT_EQ(m.at(1, 23).attr, 0x0A);
}

TEST_F(CreditsTest, ATextLongerThan79CharactersWrapsAtTheBottomRightCorner) {
    std::string text;
    for (int i = 0; i < 85; ++i) text += static_cast<char>('A' + i % 26);
    writeCredits(creditsFile({"x" + text}));
    m.typeKey(13);
    show();
    // characters 1 to 78 fill columns 1 to 78; the 79th meets the corner: the screen scrolls first
    // and it lands in column 0 of the bottom row; then the line end scrolls once more
    EXPECT_EQ(m.row(22), " " + text.substr(0, 78) + " ");
    EXPECT_EQ(m.row(23).substr(0, 7), text.substr(78));
    EXPECT_EQ(m.rowText(24), "");
    EXPECT_EQ(m.at(0, 23).attr, 0x02);
}

TEST_F(CreditsTest, AStoredLineIsCutAt255BytesAndTheRestSkipped) {
    std::string lng(300, 'z');
    // Marker and text make 301 bytes, so 46 are dropped. Were they taken for a line of their own,
    // a third pause would be recorded.
    writeCredits(creditsFile({"x" + lng, "$dalsi"}));
    m.typeKey(13);
    show();
    EXPECT_EQ(m.rowText(23), " dalsi");
    EXPECT_EQ(m.waits.size(), 2u);
}

TEST_F(CreditsTest, OnlyStoredBytesAboveTheThresholdAreFiller) {
    std::string line = scrambled("xab");
    // Inserting at index 2 first keeps index 1 valid for the second insertion; the stored order
    // becomes marker, dropped byte, a, kept byte, b.
    line.insert(2, 1, static_cast<char>(FillerThreshold));      // kept: decodes like any other byte
    line.insert(1, 1, static_cast<char>(FillerThreshold + 1));  // dropped
    writeCredits(line + "\r\n");
    m.typeKey(13);
    show();
    const auto kept = static_cast<std::uint8_t>(FillerThreshold - ScrambleOffset);
    EXPECT_EQ(m.row(23).substr(0, 5), std::string(" a") + static_cast<char>(kept) + "b ");
}

TEST_F(CreditsTest, TheEndOfFileMarkEndsTheCredits) {
    writeCredits(creditsFile({"xjeden"}) + "\x1A" + creditsFile({"xdva"}));
    m.typeKey(13);
    show();
    EXPECT_EQ(m.rowText(23), " jeden");
    EXPECT_EQ(m.waits.size(), 1u);
}

TEST_F(CreditsTest, AMissingFileLeavesABlackScreenForOneKey) {
    // Dirties the screen first, so that the black cells must come from the viewer's own clearing.
    m.video().fill('?', 0x1F);
    m.typeKey('q');
    show();
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) ASSERT_EQ(m.at(c, r), (Cell{0, 0x00})) << c << "," << r;
    EXPECT_TRUE(m.waits.empty());
    EXPECT_TRUE(m.keys.empty());
    EXPECT_TRUE(m.video().cursorVisible());
}

TEST_F(CreditsTest, TheCursorIsHiddenWhileTheCreditsRunAndShownAtTheEnd) {
    writeCredits(creditsFile(numbered(24)));
    EXPECT_THROW(show(), KeysExhausted);
    EXPECT_FALSE(m.video().cursorVisible());
    m.typeKey(1);
    m.typeKey(2);
    show();
    EXPECT_TRUE(m.video().cursorVisible());
    // the last screen stays standing: lines 1 to 24 on rows 0 to 23
    EXPECT_EQ(m.rowText(0), " riadok 1");
    EXPECT_EQ(m.rowText(23), " riadok 24");
}

TEST_F(CreditsTest, AnExtendedKeyIsOnePress) {
    writeCredits(creditsFile(numbered(24)));
    // Two presses serve the two waits. A scan code left in the queue would satisfy the end wait,
    // and the second press would remain.
    m.typeExtended(72);
    m.typeExtended(59);
    show();
    EXPECT_TRUE(m.keys.empty());
}

TEST_F(CreditsTest, TheProgramReadsTheFileRelativeToTheCurrentDirectory) {
    writeCredits(creditsFile({"$Ahoj"}));
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    programDir = "/nonexistent/";
    m.typeKey(13);
    runKredity();
    std::filesystem::current_path(before);
    EXPECT_EQ(m.rowText(23), " Ahoj");
}

}  // namespace
}  // namespace brondel
