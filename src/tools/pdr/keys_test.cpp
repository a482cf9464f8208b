/*
 * Checks compileLayout from two sides: small sources written in the tests pin down the parsing,
 * the warnings, the errors and the limit on pairs, and the layout sources under data/keybs are
 * compiled and tried key by key. Where the effect of a layout matters, its bytes go through
 * asLayout into translateKey, so the table is tested together with the lookup that uses it. The
 * two parameterised suites keep their cases as rows of a table.
 */
#include "tools/pdr/keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "console/keyboard.h"

namespace brondel::pdr {
namespace {

// KeyLayout must have room for the 184 compiled bytes, since std::copy checks no bounds.
KeyLayout asLayout(const CompiledLayout& c) {
    KeyLayout k{};
    std::copy(c.bytes.begin(), c.bytes.end(), k.begin());
    return k;
}

// The source mixes the forms a line may take: a comment, an empty line, several blanks or a tab
// between the codes, decimal, hex, a lone backslash and CR LF. The first two lines give no pair,
// so the six after them must fill the first twelve bytes without a gap.
TEST(Keys, CompilesPairsInFileOrderAndLeavesTheRestZero) {
    const CompiledLayout c = compileLayout(
        "# a comment line\n"
        "\n"
        "2   ľ      # the Slovak l\n"
        "@\t2\n"
        "\\35 3\n"
        "\\x7E \\176\n"
        "\\ ň\n"
        "A á\r\n",
        "t.txt");
    // The message is built only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(c.problems.empty()) << formatProblem(c.problems.front());
    // Two bytes a pair: \35 is '#', \x7E is '~' and \176 is 0xB0.
    const std::array<std::uint8_t, 12> expected = {'2', 0x8C, '@',  '2',  '#', '3',
                                                   '~', 0xB0, '\\', 0xA4, 'A', 0xA0};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), c.bytes.begin()));
    EXPECT_TRUE(std::all_of(c.bytes.begin() + expected.size(), c.bytes.end(), [](auto b) { return b == 0; }));
}

TEST(Keys, TheLaterOfTwoPairsForOneKeyWinsAndIsToldOf) {
    const CompiledLayout c = compileLayout("y z\nx q\ny w\n", "t.txt");
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_TRUE(c.problems[0].warning);
    EXPECT_EQ(c.problems[0].line, 3);
    EXPECT_EQ(translateKey('y', asLayout(c)), 'w');
    EXPECT_EQ(translateKey('x', asLayout(c)), 'q');
}

// The keys run from 33 to 124, clear of the refused codes and without a repeat, and 200 equals
// none of them, so no warning disturbs the count.
TEST(Keys, HoldsNinetyTwoPairsAndNoMore) {
    std::string source;
    for (int k = 0; k < 92; ++k) source += '\\' + std::to_string(33 + k) + " \\200\n";
    const CompiledLayout full = compileLayout(source, "full.txt");
    EXPECT_TRUE(full.problems.empty());
    // The last pair has index 91, so its key lies at byte 2 * 91 = 182.
    EXPECT_EQ(full.bytes[182], 33 + 91);
    // Key 200 is new and allowed, which leaves the number of pairs as the one thing wrong.
    const CompiledLayout over = compileLayout(source + "\\200 a\n", "over.txt");
    ASSERT_EQ(over.problems.size(), 1u);
    EXPECT_FALSE(over.problems[0].warning);
    EXPECT_NE(over.problems[0].message.find("93 pairs"), std::string::npos);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores;
// says is a piece of the expected message.
struct BadPair {
    const char* name;
    const char* line;
    const char* says;
    bool warning;
};

// GoogleTest finds this by the argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const BadPair& x, std::ostream* os) { *os << x.name; }

class KeysTell : public ::testing::TestWithParam<BadPair> {};

TEST_P(KeysTell, WhatIsWrongWithAPair) {
    const BadPair& p = GetParam();
    const CompiledLayout c = compileLayout(std::string("a b\n") + p.line + "\n", "k.txt");
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_EQ(formatProblem(c.problems[0]).rfind("k.txt:2: ", 0), 0u);
    EXPECT_EQ(c.problems[0].warning, p.warning);
    EXPECT_NE(c.problems[0].message.find(p.says), std::string::npos) << c.problems[0].message;
    if (!p.warning) {
        EXPECT_TRUE(std::all_of(c.bytes.begin(), c.bytes.end(), [](auto b) { return b == 0; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, KeysTell,
                         ::testing::Values(BadPair{"one_code", "q", "a pair is two codes", false},
                                           BadPair{"three_codes", "q w e", "a pair is two codes", false},
                                           BadPair{"two_characters", "qq w", "is not one character", false},
                                           BadPair{"number_too_big", "\\256 w", "is no code", false},
                                           BadPair{"bad_hex", "\\x1G w", "is no code", false},
                                           BadPair{"outside_the_code_page", "q \xE2\x82\xAC",
                                                   "not in the Kamenicky code page", false},
                                           BadPair{"escape_key", "\\27 w", "never translated", false},
                                           BadPair{"space_key", "\\32 w", "never translated", false},
                                           BadPair{"control_key", "\\19 w", "never translated", false},
                                           BadPair{"becomes_extended_prefix", "q \\0", "extended-key prefix",
                                                   true},
                                           BadPair{"becomes_backspace", "q \\8", "backspace", true},
                                           BadPair{"becomes_enter", "q \\13", "end the line", true},
                                           BadPair{"changes_nothing", "q q", "changes nothing", true}),
                         [](const auto& i) { return std::string(i.param.name); });

// Read as binary, so the line ends reach compileLayout unchanged. A file that cannot be opened
// gives an empty string.
std::string sourceFile(const std::string& name) {
    std::ifstream in(std::string(BRONDEL_SOURCE_DIR) + "/data/keybs/" + name + ".txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A row with key and becomes alike says that the layout must leave that key alone. A layout has
// several rows, so the test names add the index to stay unique.
struct Shipped {
    const char* layout;
    std::uint8_t key;
    std::uint8_t becomes;
};

void PrintTo(const Shipped& x, std::ostream* os) { *os << x.layout; }

class ShippedLayout : public ::testing::TestWithParam<Shipped> {};

// The text is checked first because an empty source compiles without a problem. Warnings are
// refused too, so a key mapped twice fails here even when the value looked up is right.
TEST_P(ShippedLayout, GivesTheNationalCharacter) {
    const Shipped& s = GetParam();
    const std::string text = sourceFile(s.layout);
    ASSERT_FALSE(text.empty()) << s.layout;
    const CompiledLayout c = compileLayout(text, s.layout);
    EXPECT_TRUE(c.problems.empty()) << formatProblem(c.problems.front());
    EXPECT_EQ(translateKey(s.key, asLayout(c)), s.becomes) << s.layout << " key " << s.key;
}

// ľ 8C, š A8, č 87, ť 9F, ž 91, ý 98, á A0, í A1, é 82, ú A3, ä 84, ô 93, ň A4, § AD, ě 88, ř A9, ů 96
INSTANTIATE_TEST_SUITE_P(
    Layouts, ShippedLayout,
    ::testing::Values(Shipped{"ibm", 'y', 'y'}, Shipped{"ibm", '2', '2'}, Shipped{"svkty", '2', 0x8C},
                      Shipped{"svkty", '0', 0x82}, Shipped{"svkty", '@', '2'}, Shipped{"svkty", '#', '3'},
                      Shipped{"svkty", ';', 0x93}, Shipped{"svkty", '\'', 0xAD}, Shipped{"svkty", '[', 0xA3},
                      Shipped{"svkty", ']', 0x84}, Shipped{"svkty", '\\', 0xA4}, Shipped{"svkty", 'y', 'y'},
                      Shipped{"svktz", 'y', 'z'}, Shipped{"svktz", 'Z', 'Y'}, Shipped{"svktz", '5', 0x9F},
                      Shipped{"czety", '2', 0x88}, Shipped{"czety", '5', 0xA9}, Shipped{"czety", ';', 0x96},
                      Shipped{"czety", 'z', 'z'}, Shipped{"czetz", 'z', 'y'}, Shipped{"czetz", ')', '0'},
                      Shipped{"czeam", 'S', 0xA8}, Shipped{"czeam", 's', 's'}, Shipped{"czeam", 'W', 0x88},
                      Shipped{"czeam", '2', '2'}),
    [](const auto& i) { return std::string(i.param.layout) + "_" + std::to_string(i.index); });

// The ibm rows above try two keys; this looks at the whole table.
TEST(ShippedLayouts, IbmMapsNothing) {
    const CompiledLayout c = compileLayout(sourceFile("ibm"), "ibm");
    EXPECT_TRUE(c.problems.empty());
    EXPECT_TRUE(std::all_of(c.bytes.begin(), c.bytes.end(), [](auto b) { return b == 0; }));
}

}  // namespace
}  // namespace brondel::pdr
