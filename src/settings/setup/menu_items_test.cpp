#include "settings/setup/menu_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brondel {
namespace {

// The other fields keep their initial 0. menuField must not return null, so line has to be 1 to
// 12.
std::uint8_t stepped(int line, std::uint8_t from) {
    Settings s;
    menuField(line)->byte.set(s, from);
    stepMenuLine(s, line);
    return menuField(line)->byte.get(s);
}

TEST(MenuItems, EnterStepsEachKindOfSetting) {
    struct Case {
        int line;
        std::uint8_t from, to;
    };
    const Case cases[] = {
        // text colours 1..15, never 0
        {1, 10, 11}, {1, 15, 1}, {1, 0, 1}, {1, 200, 1}, {2, 14, 15}, {3, 7, 8},
        // background 0..7
        {4, 0, 1}, {4, 6, 7}, {4, 7, 0}, {4, 9, 0},
        // switches: 1 becomes 0, anything else 1
        {5, 0, 1}, {5, 1, 0}, {6, 5, 1}, {7, 1, 0}, {8, 1, 0}, {8, 0, 1}, {8, 2, 1},
        // lists: the last value goes back to 1, anything else counts up (255 wraps to 0)
        {9, 6, 1}, {9, 0, 1}, {9, 7, 8}, {9, 255, 0}, {10, 11, 1}, {10, 10, 11},
        {11, 11, 1}, {11, 1, 2}, {12, 6, 1}, {12, 5, 6},
    };
    // int(...) makes the byte print as a number; streamed as it is, it would come out as a
    // character.
    for (const Case& c : cases)
        EXPECT_EQ(stepped(c.line, c.from), c.to) << "line " << c.line << " from " << int(c.from);
}

TEST(MenuItems, FifteenEntersBringADufoColourAllTheWayRound) {
    Settings s = defaultSettings();
    std::vector<int> seen;
    for (int i = 0; i < 15; ++i) {
        stepMenuLine(s, 1);
        seen.push_back(s.dufoColour);
    }
    // 10 is the default start; 15 goes to 1, so the fifteenth step lands on 10 again.
    EXPECT_EQ(seen, (std::vector<int>{11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(MenuItems, EachLineStepsOnlyItsOwnField) {
    for (int line = 1; line <= 12; ++line) {
        Settings s = defaultSettings();
        stepMenuLine(s, line);
        const auto before = settingsBytes(defaultSettings());
        const auto after = settingsBytes(s);
        int changed = 0;
        // Each differing byte adds 1, since true converts to 1.
        for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
        EXPECT_EQ(changed, 1) << "line " << line;
    }
    // the notes colour (line 3) is the last byte of the file; line 7 is byte 6, line 8 byte 5
    Settings s = defaultSettings();
    stepMenuLine(s, 3);
    // The default 7 stepped once.
    EXPECT_EQ(settingsBytes(s)[11], 8);
    s = defaultSettings();
    stepMenuLine(s, 7);
    EXPECT_EQ(settingsBytes(s)[6], 0);
    s = defaultSettings();
    stepMenuLine(s, 8);
    EXPECT_EQ(settingsBytes(s)[5], 0);
}

TEST(MenuItems, LineThirteenSetsTheDefaultsAndFourteenNothing) {
    // 0x33 is 51, the default of no field, so any change would show.
    Settings s = settingsFromBytes(std::string(12, '\x33'));
    stepMenuLine(s, SaveLine);
    EXPECT_EQ(s, settingsFromBytes(std::string(12, '\x33')));
    stepMenuLine(s, DefaultsLine);
    EXPECT_EQ(s, defaultSettings());
}

TEST(MenuItems, ValueTextsArePaddedToTheirListsWidths) {
    struct Case {
        int line;
        std::uint8_t value;
        std::string text;
    };
    const Case cases[] = {
        {5, 1, "hej"},
        {6, 0, "nie"},
        {7, 2, "nie"},
        {8, 1, "pacient    "},
        {8, 0, "Dufo       "},
        {9, 3, "VybuchovacZvuku 2.0"},
        {9, 1, "PC Vykecavac       "},
        {10, 9, "S4 KVARTETO 64-  "},
        {10, 11, "OpityScreen Profi"},
        {11, 2, "madarcina    "},
        {11, 11, "zvieracia rec"},
        {12, 6, "ceska amaterska "},
        {4, 0, "cierna"},
    };
    for (const Case& c : cases) {
        Settings s;
        menuField(c.line)->byte.set(s, c.value);
        const ValueView v = menuValueView(s, c.line);
        EXPECT_EQ(v.kind, ValueView::Text) << "line " << c.line;
        // The copy keeps trailing blanks, so the padding is compared too.
        EXPECT_EQ(std::string(v.text), c.text) << "line " << c.line;
        EXPECT_EQ(v.colour, 2);
    }
}

TEST(MenuItems, ValuesOutsideTheirListsShowNothing) {
    // Mostly 0 and the first value past the end: 7 for six sound cards, 12 for eleven graphics
    // cards.
    const std::pair<int, std::uint8_t> cases[] = {{8, 2}, {9, 0}, {9, 7}, {10, 12}, {11, 0}, {12, 7}, {12, 255}};
    for (auto [line, value] : cases) {
        Settings s;
        menuField(line)->byte.set(s, value);
        EXPECT_EQ(menuValueView(s, line).kind, ValueView::Nothing) << "line " << line << " value " << int(value);
    }
}

TEST(MenuItems, ColoursShowAsSwatches) {
    Settings s;
    s.notesColour = 12;
    s.backgroundColour = 5;
    const ValueView notes = menuValueView(s, 3);
    EXPECT_EQ(notes.kind, ValueView::Swatch);
    EXPECT_EQ(notes.colour, 12);
    // A text colour is shown by the same three blocks whatever its value, so there is nothing
    // longer to cover.
    EXPECT_EQ(notes.trailingBlanks, 0);
    const ValueView background = menuValueView(s, 4);
    EXPECT_EQ(background.kind, ValueView::Swatch);
    EXPECT_EQ(background.colour, 5);
    EXPECT_EQ(background.trailingBlanks, 3);  // they cover the longer "cierna"
}

}  // namespace
}  // namespace brondel
