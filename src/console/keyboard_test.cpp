#include "console/keyboard.h"

#include <gtest/gtest.h>

#include "console/help_text.h"
#include "console/screen.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "settings/settings.h"
#include "support/headless_test.h"

namespace brondel {
namespace {

using test::cp;

KeyLayout layoutOf(std::initializer_list<std::pair<int, int>> pairs) {
    KeyLayout l{};
    std::size_t k = 0;
    for (auto [from, to] : pairs) {
        l[k++] = static_cast<std::uint8_t>(from);
        l[k++] = static_cast<std::uint8_t>(to);
    }
    return l;
}

TEST(TranslateKeyTest, FollowsTheLayoutRules) {
    const KeyLayout l = layoutOf({{'2', 0x8C}, {'y', 'z'}, {'z', 'y'}, {'q', 'a'}, {'q', 'b'},
                                  {9, 'x'}, {27, 'x'}, {32, 'x'}, {19, 'x'}, {20, 'x'}});
    struct Case {
        int in;
        int out;
    };
    const Case cases[] = {
        {'2', 0x8C}, {'y', 'z'}, {'z', 'y'},  // a swap: always against the code read, never a replacement
        {'q', 'b'},                           // of two pairs the last one wins
        {9, 9},      {27, 27},   {32, 32}, {19, 19}, {0, 0}, {13, 13}, {8, 8},  // never translated
        {20, 'x'},   {'a', 'a'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(translateKey(static_cast<std::uint8_t>(c.in), l), c.out) << c.in;
    const KeyLayout zeros{};
    EXPECT_EQ(translateKey('a', zeros), 'a');
}

class KeyboardTest : public test::HeadlessTest {
protected:
    KeyboardTest() {
        clearScreen();
        setCursor(0, 24);
        machine().video().consoleWrite("> ");
    }
};

TEST_F(KeyboardTest, LoadKeyLayoutReadsThe184BytesOfTheChosenFile) {
    std::string bytes(200, '\0');
    bytes[0] = 'a';
    bytes[1] = 'b';
    bytes[184] = 'c';  // after the table: not read
    writeFile("keybs/svktz.key", bytes);
    settings.keyboardLayout = 3;
    loadKeyLayout();
    EXPECT_EQ(keyboardState.layout[0], 'a');
    EXPECT_EQ(keyboardState.layout[1], 'b');
    EXPECT_EQ(translateKey('a', keyboardState.layout), 'b');
}

TEST_F(KeyboardTest, LoadKeyLayoutStopsOnAMissingShortOrUnnamedFile) {
    struct Case {
        int layout;
        std::size_t size;  // 0: no file
        DosError code;
    };
    const Case cases[] = {{1, 0, DosError::FileNotFound},
                          {1, 100, DosError::DiskReadError},
                          {9, 184, DosError::FileNotFound},
                          {0, 184, DosError::FileNotFound}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir / "keybs");
        std::filesystem::create_directories(dir / "keybs");
        if (c.size > 0) writeFile("keybs/ibm.key", std::string(c.size, '\0'));
        settings.keyboardLayout = static_cast<std::uint8_t>(c.layout);
        try {
            loadKeyLayout();
            ADD_FAILURE() << "no stop for layout " << c.layout;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, c.code) << c.layout;
            EXPECT_NE(e.fileName.find("keybs/"), std::string::npos);
        }
    }
    std::filesystem::remove_all(dir / "keybs");
    settings.keyboardLayout = 1;
    try {
        loadKeyLayout();
        ADD_FAILURE();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, DosError::PathNotFound);  // no keybs folder at all
    }
}

TEST_F(KeyboardTest, ReadLineCollectsTheLineAndShowsTheCaret) {
    m.typeText("ahoj");
    m.typeKey(13);
    readLine();
    EXPECT_EQ(currentInput, "ahoj");
    // the caret was erased; the typed text stays after the prompt, the cursor on the next row
    EXPECT_EQ(m.rowText(23), "> ahoj");
    EXPECT_EQ(m.at(2, 23).attr, makeAttr(settings.backgroundColour, settings.patientColour));
    EXPECT_EQ(cursorColumn(), 0);
    EXPECT_EQ(cursorRow(), 24);
}

TEST_F(KeyboardTest, TheCaretFollowsTheText) {
    m.typeText("ab");
    try {
        readLine();
    } catch (const KeysExhausted&) {
    }
    EXPECT_EQ(m.row(24).substr(0, 5), "> ab\x1b");
}

TEST_F(KeyboardTest, EditingRules) {
    struct Case {
        std::vector<int> keys;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{13}, ""},
        {{8, 8, 'a', 13}, "a"},                // backspace with nothing typed does nothing
        {{'a', 'b', 8, 'c', 13}, "ac"},
        {{'a', 27, 'b', 13}, "ab"},            // ESC is never inserted and cancels nothing
        {{'a', 9, 'b', 13}, "a\tb"},           // control codes go in as they come
        {{'a', 254, 13}, "a"},                 // 254 can never be inserted
        {{'a', 0, 72, 0, 60, 'b', 13}, "ab"},  // extended keys other than F1 are consumed
        {{' ', 'x', ' ', 13}, " x "},          // nothing is trimmed here
    };
    for (const Case& c : cases) {
        for (int k : c.keys) m.typeKey(k);
        readLine();
        EXPECT_EQ(currentInput, c.expected);
    }
}

TEST_F(KeyboardTest, The75thCharacterIsIgnored) {
    m.typeText(std::string(80, 'x'));
    m.typeKey(8);
    m.typeText("yz");
    m.typeKey(13);
    readLine();
    EXPECT_EQ(currentInput, std::string(73, 'x') + "y");
}

TEST_F(KeyboardTest, LayoutReplacementsZeroThirteenAndEight) {
    keyboardState.layout = layoutOf({{'#', 13}, {'!', 8}, {'~', 0}, {'2', 0x8C}});
    m.typeText("a2b!c~x~");
    m.typeKey(59);  // ~ made an extended prefix: 59 opens the help
    m.typeKey(27);
    m.typeText("#");
    readLine();
    EXPECT_EQ(currentInput, std::string("a") + '\x8C' + "c");
}

TEST_F(KeyboardTest, F1ShowsTheHelpAndEscRestoresTheScreenAndTheLine) {
    setCursor(0, 20);
    writeMarkedLine("stary riadok");
    setCursor(0, 24);
    machine().video().consoleWrite("> ");
    m.typeText("text");
    m.typeExtended(59);
    m.typeText("q");  // ignored on the help screen
    m.typeKey(27);
    m.typeKey(13);
    readLine();
    EXPECT_EQ(currentInput, "text");
    EXPECT_EQ(m.rowText(19), "stary riadok");  // the line end scrolled it up one row
    EXPECT_EQ(m.rowText(23), "> text");
    // 24 help lines, each followed by pause(8)
    std::size_t helpPauses = 0;
    for (auto w : m.waits) helpPauses += w == 65544 ? 1 : 0;
    EXPECT_EQ(helpPauses, HelpLines.size());
}

TEST_F(KeyboardTest, TheHelpScreenRollsUpFromTheBottom) {
    m.typeText("x");  // not ESC: the screen stays open until the keys run out
    try {
        showHelp();
    } catch (const KeysExhausted&) {
    }
    // the last line scrolled up to row 23, the first to row 0
    EXPECT_EQ(m.rowText(0), "BRONDEL 2: NAVRAT DO OVELA HLBSEJ KRIZY                                 POMOC");
    EXPECT_EQ(m.at(0, 0).attr, makeAttr(settings.backgroundColour, settings.dufoColour));
    EXPECT_EQ(m.rowText(1), std::string(79, '-'));
    EXPECT_EQ(m.rowText(23), "Teraz mozete stlacit ESC.");
    EXPECT_EQ(m.at(21, 23).attr, makeAttr(settings.backgroundColour, settings.dufoColour));
    EXPECT_EQ(m.at(0, 23).attr, makeAttr(settings.backgroundColour, settings.patientColour));
    EXPECT_FALSE(m.video().cursorVisible());
}

TEST_F(KeyboardTest, CtrlCAtTheDosReadEndsWith255) {
    m.typeText("ab");
    m.typeKey(3);
    try {
        readLine();
        ADD_FAILURE();
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 255);
    }
}

TEST_F(KeyboardTest, ReadKeyParksTheCursorAndPutsItBack) {
    setCursor(7, 9);
    m.typeText("k");
    EXPECT_EQ(readKey(true), 'k');
    EXPECT_EQ(cursorColumn(), 7);
    EXPECT_EQ(cursorRow(), 9);
}

}  // namespace
}  // namespace brondel
