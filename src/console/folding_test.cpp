#include "console/folding.h"

#include <gtest/gtest.h>

#include <utility>

#include "console/text.h"
#include "platform/cp895.h"
#include "support/headless_test.h"

namespace brondel {
namespace {

using test::cp;

// Each letter named by its Unicode character, so that a wrong byte in the table cannot hide behind
// another wrong byte in the test.
TEST(FoldingTest, MakesEverySlovakAndCzechLetterPlain) {
    struct Case {
        char32_t letter;
        char plain;
    };
    const Case cases[] = {
        {U'á', 'a'}, {U'ä', 'a'}, {U'č', 'c'}, {U'ď', 'd'}, {U'é', 'e'}, {U'ě', 'e'}, {U'í', 'i'},
        {U'ĺ', 'l'}, {U'ľ', 'l'}, {U'ň', 'n'}, {U'ó', 'o'}, {U'ô', 'o'}, {U'ŕ', 'r'}, {U'ř', 'r'},
        {U'š', 's'}, {U'ť', 't'}, {U'ú', 'u'}, {U'ů', 'u'}, {U'ý', 'y'}, {U'ž', 'z'},
        // the capitals the case table pairs keep their case
        {U'Á', 'A'}, {U'Č', 'C'}, {U'Ď', 'D'}, {U'É', 'E'}, {U'Ě', 'E'}, {U'Í', 'I'}, {U'Ň', 'N'},
        {U'Ó', 'O'}, {U'Ř', 'R'}, {U'Š', 'S'}, {U'Ť', 'T'}, {U'Ú', 'U'}, {U'Ů', 'U'}, {U'Ý', 'Y'},
        {U'Ž', 'Z'},
        // the five it leaves capital in the normalised line fold to small letters
        {U'Ä', 'a'}, {U'Ĺ', 'l'}, {U'Ľ', 'l'}, {U'Ô', 'o'}, {U'Ŕ', 'r'},
    };
    int changed = 0;
    for (int b = 0; b < 256; ++b) changed += FoldTable[static_cast<std::size_t>(b)] != b ? 1 : 0;
    EXPECT_EQ(changed, 40) << "the table folds other bytes than the letters below";
    for (const Case& c : cases) {
        const auto byte = cp895::fromUnicode(c.letter);
        ASSERT_TRUE(byte.has_value());
        EXPECT_EQ(foldChar(static_cast<char>(*byte)), c.plain) << cp895::utf8(c.letter);
    }
}

TEST(FoldingTest, LeavesEverythingElseAlone) {
    for (int b = 0; b < 0x80; ++b) EXPECT_EQ(foldChar(static_cast<char>(b)), static_cast<char>(b)) << b;
    for (const char32_t c : {U'ü', U'ö', U'Ü', U'Ö', U'§', U'«', U'»', U'█', U'░'}) {
        const auto byte = cp895::fromUnicode(c);
        ASSERT_TRUE(byte.has_value());
        EXPECT_EQ(FoldTable[*byte], *byte) << cp895::utf8(c);
    }
}

// The normalised line has been lower-cased with the case table; whatever case a letter was typed in,
// it must then fold to the same plain small letter.
TEST(FoldingTest, AgreesWithTheCaseTable) {
    for (std::size_t k = 0; k < 15; ++k) {
        const char small = DiacriticTable[k];
        const char capital = DiacriticTable[k + 15];
        EXPECT_EQ(foldChar(lowerChar(capital)), foldChar(small));
        EXPECT_GE(foldChar(small), 'a');
        EXPECT_LE(foldChar(small), 'z');
    }
    const std::pair<const char*, const char*> lone[] = {
        {"Ä", "ä"}, {"Ĺ", "ĺ"}, {"Ľ", "ľ"}, {"Ô", "ô"}, {"Ŕ", "ŕ"}};
    for (const auto& [capital, small] : lone) {
        const char c = cp(capital)[0];
        EXPECT_EQ(lowerChar(c), c) << capital;
        EXPECT_EQ(foldChar(c), foldChar(cp(small)[0])) << capital;
    }
}

TEST(FoldingTest, FoldsACopyAndComparesFolded) {
    const ShortStr typed(lowerCase(ShortStr(cp("Ľúbim ťa, pán doktor! Áno, ôsmy."))));
    EXPECT_EQ(foldDiacritics(typed), "lubim ta, pan doktor! ano, osmy.");
    EXPECT_EQ(typed, lowerCase(ShortStr(cp("Ľúbim ťa, pán doktor! Áno, ôsmy."))));  // the copy only
    EXPECT_TRUE(sameFolded(cp("šťastný"), "stastny"));
    EXPECT_TRUE(sameFolded("stastny", cp("šťastný")));
    EXPECT_TRUE(sameFolded(cp("ľudia"), cp("Ľudia")));
    EXPECT_FALSE(sameFolded(cp("stastny"), "stastn"));
    EXPECT_FALSE(sameFolded(cp("Áno"), "ano"));  // a capital the case table knows stays a capital
    char text[] = "\xA8\x9F\x98";               // š ť ý
    foldInPlace(text, 2);
    EXPECT_EQ(std::string_view(text), "st\x98");
}

}  // namespace
}  // namespace brondel
