/*
 * Drives the whole editor without a terminal: keys are queued on the machine m, the menu is run,
 * and the screen cells, setupState and the files are compared. A run usually ends in one of two
 * ways. With saveFrom the menu leaves through its last line, writes both files and clears the
 * screen; with runUntilKeysRunOut the queue runs dry, KeysExhausted ends the loop before any
 * writing, and the last screen can still be read. SetupProgramTest adds the launch token and the
 * current directory.
 */
#include "settings/setup/setup_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

#include "launch_tokens.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "settings/setup/menu_items.h"
#include "support/headless_test.h"

namespace brondel {
namespace {

// Scan codes, the second byte of an extended key; runSetupMenu compares them with scan::Up and
// scan::Down.
constexpr int Up = 72;
constexpr int Down = 80;

std::string bytesOf(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// The defaults in file order; the plugin file repeats bytes 0, 1, 2, 5, 6 and 10.
const std::string DefaultCfg = bytesOf({0x0A, 0x02, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x02, 0x01, 0x07});
const std::string DefaultPfg = bytesOf({0x0A, 0x02, 0x00, 0x01, 0x01, 0x01});

class SetupMenuTest : public test::HeadlessTest {
protected:
    SetupMenuTest() {
        // setupState is a global that outlives a test, so each one starts from a fresh copy.
        setupState = SetupState{};
        std::filesystem::create_directories(dir / "plugins");
    }

    void down(int times) {
        for (int i = 0; i < times; ++i) m.typeExtended(Down);
    }
    // From line `from`, down to the last line and Enter there.
    void saveFrom(int from) {
        down(SaveLine - from);
        m.typeKey(13);
    }
    // Runs the menu until its keys run out, leaving the screen as the user last saw it.
    void runUntilKeysRunOut() { EXPECT_THROW(runSetupMenu(), KeysExhausted); }

    std::string textAt(int column, int row, std::size_t length) const {
        return m.row(row).substr(static_cast<std::size_t>(column), length);
    }
};

TEST_F(SetupMenuTest, OriginalSettingsThenLeavingWritesTheDefaults) {
    writeFile("brondel.cfg", bytesOf({3, 4, 5, 1, 1, 0, 0, 6, 11, 11, 6, 15}));
    down(12);
    m.typeKey(13);  // line 13
    saveFrom(13);
    runSetupMenu();
    EXPECT_EQ(readFile("brondel.cfg"), DefaultCfg);
    EXPECT_EQ(readFile("plugins/0brondel.pfg"), DefaultPfg);
    // left on a cleared screen
    EXPECT_EQ(m.rowText(0), "");
    // Cleared cells hold character 0 in green on black, unlike drawn blanks, which are spaces.
    EXPECT_EQ(m.at(40, 12), (Cell{0, 0x02}));
}

TEST_F(SetupMenuTest, TheNotesColourChangesOnlyTheLastByte) {
    writeFile("brondel.cfg", DefaultCfg);
    down(2);
    m.typeKey(13);  // line 3: 7 -> 8
    saveFrom(3);
    runSetupMenu();
    std::string expected = DefaultCfg;
    expected[11] = 8;
    EXPECT_EQ(readFile("brondel.cfg"), expected);
    EXPECT_EQ(readFile("plugins/0brondel.pfg"), DefaultPfg);
}

TEST_F(SetupMenuTest, FifteenEntersOnTheFirstLineComeBackToTen) {
    writeFile("brondel.cfg", DefaultCfg);
    // From 10 up to 15 is five steps, then 1 to 10 is ten more.
    for (int i = 0; i < 15; ++i) m.typeKey(13);
    saveFrom(1);
    runSetupMenu();
    EXPECT_EQ(readFile("brondel.cfg"), DefaultCfg);
}

TEST_F(SetupMenuTest, BackgroundSevenStepsToBlackShownAsCierna) {
    std::string cfg = DefaultCfg;
    cfg[2] = 7;
    writeFile("brondel.cfg", cfg);
    down(3);
    runUntilKeysRunOut();
    const int row = menuRow(4);
    EXPECT_EQ(textAt(ValueColumn, row, 6), "\xDB\xDB\xDB   ");
    for (int c = 0; c < 3; ++c) EXPECT_EQ(m.at(ValueColumn + c, row).attr, 0x07);

    // The first run wrote nothing, so the file still holds 7 and the same keys start over.
    setupState = SetupState{};
    down(3);
    m.typeKey(13);
    runUntilKeysRunOut();
    EXPECT_EQ(textAt(ValueColumn, row, 6), "cierna");
    for (int c = 0; c < 6; ++c) EXPECT_EQ(m.at(ValueColumn + c, row).attr, 0x02);
    EXPECT_EQ(setupState.values.backgroundColour, 0);
}

TEST_F(SetupMenuTest, TheSelectionStopsAtBothEnds) {
    writeFile("brondel.cfg", DefaultCfg);
    m.typeExtended(Up);
    m.typeExtended(Up);
    runUntilKeysRunOut();
    EXPECT_EQ(setupState.selected, 1);
    EXPECT_EQ(m.at(MarkerColumn, menuRow(1)).ch, 0x11);

    down(20);
    m.typeKey(13);  // on line 14 after all: leaves and saves
    runSetupMenu();
    EXPECT_EQ(setupState.selected, 14);
    EXPECT_EQ(readFile("brondel.cfg"), DefaultCfg);
}

TEST_F(SetupMenuTest, TheMarkerSpellsItsWordAndErasesWhereItWas) {
    writeFile("brondel.cfg", DefaultCfg);
    std::string spelled;
    for (int line = 1; line <= MenuLineCount; ++line) {
        down(line - 1);
        runUntilKeysRunOut();
        const int row = menuRow(line);
        const std::string marker = textAt(MarkerColumn, row, 5);
        EXPECT_EQ(marker[0], '\x11');
        EXPECT_EQ(marker[2], '\x10');
        EXPECT_EQ(marker.substr(3), "  ");
        spelled += marker[1];
        // the marker keeps the colour of the cleared screen
        for (int c = 0; c < 5; ++c) EXPECT_EQ(m.at(MarkerColumn + c, row).attr, 0x02);
        if (line > 1) {
            EXPECT_EQ(textAt(MarkerColumn, row - 1, 5), "     ");
        }
        if (line < MenuLineCount) {
            EXPECT_EQ(textAt(MarkerColumn, row + 1, 5), "     ");
        }
    }
    EXPECT_EQ(spelled, "NEOPODSTATNENE");
}

TEST_F(SetupMenuTest, MovingUpErasesTheMarkerBelow) {
    writeFile("brondel.cfg", DefaultCfg);
    down(5);
    m.typeExtended(Up);
    runUntilKeysRunOut();
    EXPECT_EQ(m.at(MarkerColumn + 1, menuRow(5)).ch, 'O');
    EXPECT_EQ(textAt(MarkerColumn, menuRow(6), 5), "     ");
}

TEST_F(SetupMenuTest, AMissingFileGivesZerosShownAndWrittenAsSuch) {
    runUntilKeysRunOut();
    for (int line = 1; line <= 3; ++line) {
        EXPECT_EQ(textAt(ValueColumn, menuRow(line), 3), "\xDB\xDB\xDB");
        EXPECT_EQ(m.at(ValueColumn, menuRow(line)).attr, 0x00);  // black on black
    }
    EXPECT_EQ(textAt(ValueColumn, menuRow(4), 6), "cierna");
    for (int line = 5; line <= 7; ++line) EXPECT_EQ(textAt(ValueColumn, menuRow(line), 3), "nie");
    EXPECT_EQ(textAt(ValueColumn, menuRow(8), 11), "Dufo       ");
    for (int line = 9; line <= 12; ++line) {
        // Value 0 has no text in the lists, so the cell is still as the clearing left it.
        EXPECT_EQ(m.at(ValueColumn, menuRow(line)), (Cell{0, 0x02})) << "line " << line;
    }

    // Keys queued anew; runSetupMenu sets the selection, the values and the redraw flag itself, so
    // setupState needs no reset.
    saveFrom(1);
    runSetupMenu();
    EXPECT_EQ(readFile("brondel.cfg"), std::string(12, '\0'));
    EXPECT_EQ(readFile("plugins/0brondel.pfg"), std::string(6, '\0'));
}

TEST_F(SetupMenuTest, AShortFileKeepsWhatItHasAndZerosTheRest) {
    writeFile("brondel.cfg", bytesOf({9, 3, 1}));
    saveFrom(1);
    runSetupMenu();
    EXPECT_EQ(readFile("brondel.cfg"), bytesOf({9, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SetupMenuTest, EscapeLettersAndOtherKeysChangeNothing) {
    const std::string cfg = bytesOf({3, 4, 5, 1, 0, 0, 1, 6, 11, 3, 2, 15});
    writeFile("brondel.cfg", cfg);
    m.typeKey(27);
    m.typeText("aXn q");
    m.typeExtended(59);  // F1
    m.typeExtended(77);  // right arrow
    m.typeKey(8);
    runUntilKeysRunOut();
    EXPECT_EQ(setupState.selected, 1);
    saveFrom(1);
    runSetupMenu();
    EXPECT_EQ(readFile("brondel.cfg"), cfg);
}

TEST_F(SetupMenuTest, CtrlCEndsWithoutWriting) {
    writeFile("brondel.cfg", DefaultCfg);
    // Steps the first colour from 10 to 11, in memory only: the file must still hold 10
    // afterwards.
    m.typeKey(13);
    m.typeKey(3);
    try {
        runSetupMenu();
        ADD_FAILURE() << "Ctrl-C did not end the program";
    } catch (const ProgramExit& e) {
        // Ctrl-C, key 3, comes out of the menu as an exception, so the writing after the loop is
        // passed over.
        EXPECT_EQ(e.code, 255);
    }
    EXPECT_EQ(readFile("brondel.cfg"), DefaultCfg);
    EXPECT_FALSE(fileExists(programDir + "plugins/0brondel.pfg"));
}

TEST_F(SetupMenuTest, AMissingPluginsFolderStillWritesTheMainFile) {
    std::filesystem::remove(dir / "plugins");
    down(12);
    m.typeKey(13);
    saveFrom(13);
    runSetupMenu();
    EXPECT_EQ(readFile("brondel.cfg"), DefaultCfg);
    EXPECT_FALSE(std::filesystem::exists(dir / "plugins"));
}

TEST_F(SetupMenuTest, TheMenuStandsInItsRowsColumnsAndColours) {
    std::string cfg = DefaultCfg;
    cfg[2] = 4;   // background red
    cfg[3] = 1;   // printing on
    cfg[8] = 9;   // S4 KVARTETO 64-
    cfg[11] = 14; // notes yellow
    writeFile("brondel.cfg", cfg);
    runUntilKeysRunOut();

    // 26 characters of title, nine blanks and 45 of notice fill the 80 columns.
    EXPECT_EQ(m.row(0), " BRONDEL verzia 2.00 SETUP         " + std::string(SetupRightsNotice));
    for (int c = 0; c < 80; ++c) EXPECT_EQ(m.at(c, 0).attr, 0x0A) << "title column " << c;

    for (int line = 1; line <= MenuLineCount; ++line) {
        const std::string label(menuLabel(line));
        const int row = menuRow(line);
        EXPECT_EQ(textAt(LabelColumn, row, label.size()), label) << "line " << line;
        EXPECT_EQ(m.at(LabelColumn, row).attr, 0x0A);
        EXPECT_EQ(m.at(LabelColumn + static_cast<int>(label.size()) - 1, row).attr, 0x0A);
        // Column 23 is the last of the marker's five cells, and the label must not colour it.
        EXPECT_EQ(m.at(LabelColumn - 1, row).attr, 0x02) << "line " << line;
    }
    // 19 blanks, 5 for the marker, 31 of label, one blank, 3 blocks and 21 more make 80.
    EXPECT_EQ(m.row(menuRow(1)), std::string(19, ' ') + "\x11N\x10  " + std::string(menuLabel(1)) + " \xDB\xDB\xDB" +
                                     std::string(21, ' '));
    EXPECT_EQ(m.at(ValueColumn, menuRow(1)).attr, 0x0A);
    EXPECT_EQ(m.at(ValueColumn, menuRow(2)).attr, 0x02);
    EXPECT_EQ(m.at(ValueColumn + 2, menuRow(3)).attr, 0x0E);
    // Text colours have no trailing blanks, so the cell behind the blocks was never drawn.
    EXPECT_EQ(m.at(ValueColumn + 3, menuRow(3)), (Cell{0, 0x02}));
    EXPECT_EQ(m.at(ValueColumn, menuRow(4)).attr, 0x04);
    EXPECT_EQ(textAt(ValueColumn, menuRow(5), 4), "hej ");
    EXPECT_EQ(m.at(ValueColumn, menuRow(5)).attr, 0x02);
    EXPECT_EQ(textAt(ValueColumn, menuRow(6), 3), "nie");
    EXPECT_EQ(textAt(ValueColumn, menuRow(7), 3), "hej");
    EXPECT_EQ(textAt(ValueColumn, menuRow(8), 11), "pacient    ");
    EXPECT_EQ(textAt(ValueColumn, menuRow(9), 19), "PC Vykecavac       ");
    EXPECT_EQ(textAt(ValueColumn, menuRow(10), 17), "S4 KVARTETO 64-  ");
    EXPECT_EQ(textAt(ValueColumn, menuRow(11), 13), "madarcina    ");
    EXPECT_EQ(textAt(ValueColumn, menuRow(12), 16), "IBM             ");
    EXPECT_EQ(m.at(ValueColumn + 15, menuRow(12)).attr, 0x02);
    // nothing else on the screen: the rows between and below are blank green-on-black cells
    for (int row : {1, 2, 3, 4, 5, 20, 21, 24}) EXPECT_EQ(m.rowText(row), "") << "row " << row;
    EXPECT_EQ(m.at(79, 24), (Cell{0, 0x02}));
    EXPECT_FALSE(m.video().cursorVisible());
    // The parking place lies outside the 80 by 25 screen; the machine keeps it as given.
    EXPECT_EQ(m.video().cursorColumn(), 100);
    EXPECT_EQ(m.video().cursorRow(), 100);
}

TEST_F(SetupMenuTest, AListValueOutsideItsRangeShowsNothingUntilStepped) {
    std::string cfg = DefaultCfg;
    cfg[7] = 0;  // sound card 0: no text
    writeFile("brondel.cfg", cfg);
    down(8);
    runUntilKeysRunOut();
    EXPECT_EQ(m.at(ValueColumn, menuRow(9)), (Cell{0, 0x02}));

    setupState = SetupState{};
    down(8);
    m.typeKey(13);
    runUntilKeysRunOut();
    EXPECT_EQ(textAt(ValueColumn, menuRow(9), 19), "PC Vykecavac       ");
}

class SetupProgramTest : public SetupMenuTest {
protected:
    // The current directory belongs to the whole process, so the old one is kept and put back by
    // the destructor.
    SetupProgramTest() : before(std::filesystem::current_path()) { std::filesystem::current_path(dir); }
    ~SetupProgramTest() override { std::filesystem::current_path(before); }
    std::filesystem::path before;
};

TEST_F(SetupProgramTest, WithoutItsTokenItEndsBeforeDrawingOrReading) {
    // Taking 32 from a lower-case ASCII letter gives its capital; a token in other case must be
    // refused.
    const std::string upper = [] {
        std::string t = SetupToken;
        for (char& c : t) c = static_cast<char>(c - 32);
        return t;
    }();
    // No parameter, a wrong one, the token in other case, and the token in second place.
    const std::vector<std::vector<std::string>> refused = {{}, {"x"}, {upper}, {"", SetupToken}};
    for (const auto& args : refused) {
        m.video().fill('?', 0x1F);
        // Compared after runSetup: an unchanged generation stands for a screen nobody drew on.
        const auto generation = m.video().generation();
        m.typeKey(13);
        runSetup(args);
        EXPECT_EQ(m.video().generation(), generation);
        // The queued Enter is still there, so no key was read.
        EXPECT_EQ(m.keys.size(), 1u);
        m.keys.clear();
    }
    EXPECT_FALSE(fileExists(programDir + "brondel.cfg"));
}

TEST_F(SetupProgramTest, WithItsTokenItEditsTheCurrentDirectory) {
    // Emptied so that the path checked below can only have come from runSetup.
    programDir.clear();
    down(12);
    m.typeKey(13);
    saveFrom(13);
    runSetup({SetupToken, "ignored"});
    EXPECT_EQ(programDir, std::filesystem::canonical(dir).string() + "/");
    EXPECT_EQ(readFile("brondel.cfg"), DefaultCfg);
    EXPECT_EQ(readFile("plugins/0brondel.pfg"), DefaultPfg);
}

}  // namespace
}  // namespace brondel
