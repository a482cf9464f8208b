/*
 * Pins down the edge cases of the short string type and the text routines: cutting at 255
 * characters, letters without a case partner, repeated characters in a translation, and separators
 * that are missing or adjacent. Tables of inputs and expected results drive the larger tests, and
 * the input is printed on failure to show which row broke.
 */
#include "console/text.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"

namespace brondel {
namespace {

using test::cp;

TEST(ShortStrTest, CutsEverythingAt255Characters) {
    ShortStr s(std::string(300, 'a'));
    EXPECT_EQ(s.size(), 255u);
    s = ShortStr(std::string(254, 'b'));
    // One place is left after 254 characters, so the CR fits and the LF is dropped.
    s += "\r\n";
    EXPECT_EQ(s.size(), 255u);
    EXPECT_EQ(s.back(), '\r');
    s.insert(0, 'x');  // a full text drops its last character
    EXPECT_EQ(s[0], 'x');
    EXPECT_EQ(s.size(), 255u);
    // The insertion moved everything one place right and pushed out the CR, so the last b is at
    // the end now.
    EXPECT_EQ(s.back(), 'b');
}

TEST(CaseTest, LowersAndRaisesOnlyTheFifteenPairsAndAscii) {
    struct Case {
        const char* in;
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"ŠČŽ abc XYZ", "ščž abc xyz", "ŠČŽ ABC XYZ"},
        {"ĽÔÄĹŔ", "ĽÔÄĹŔ", "ĽÔÄĹŔ"},  // not in the table: never changed
        {"ľôäĺŕ", "ľôäĺŕ", "ľôäĺŕ"},
        {"ĚŘÝÁÍÉÚŮŤŇĎÓ", "ěřýáíéúůťňďó", "ĚŘÝÁÍÉÚŮŤŇĎÓ"},
        {"12 ,.!?-#", "12 ,.!?-#", "12 ,.!?-#"},
    };
    // Each row goes through both directions, so a letter outside the table must come back
    // unchanged from both.
    for (const Case& c : cases) {
        EXPECT_EQ(lowerCase(ShortStr(cp(c.in))), cp(c.lower)) << c.in;
        EXPECT_EQ(upperCase(ShortStr(cp(c.in))), cp(c.upper)) << c.in;
    }
    const ShortStr original("ABC");
    (void)lowerCase(original);
    // The case functions work on a copy; the caller's text must keep its capitals.
    EXPECT_EQ(original, "ABC");
}

TEST(TranslateCharsTest, UsesTheFirstPositionAndNeverTranslatesTwice) {
    ShortStr s("abca");
    // Both a's take x from place 0, never y from place 1. The b is at place 2 and gives z, and c
    // is not in `from`, so it stays.
    translateChars(s, "aab", "xyz");
    EXPECT_EQ(s, "xzcx");
    ShortStr chain("ab");
    translateChars(chain, "ab", "bc");  // the a becomes b and stays b
    EXPECT_EQ(chain, "bc");
}

TEST(TrimBlanksTest, DropsBlanksAndNulsAtBothEndsOnly) {
    EXPECT_EQ(trimBlanks(ShortStr("  a  b  ")), "a  b");
    // The length is given because a plain C string would end at the first NUL and arrive empty.
    EXPECT_EQ(trimBlanks(ShortStr(std::string_view("\0 \0 ", 4))), "");
    EXPECT_EQ(trimBlanks(ShortStr(std::string_view("\0x\0", 3))), "x");
    EXPECT_EQ(trimBlanks(ShortStr("")), "");
}

TEST(NthPosTest, CountsOccurrences) {
    struct Case {
        const char* text;
        int n;
        int expected;
    };
    // When there are too few separators the result is one past the text: 4 for "abc", 1 for the
    // empty text. Zero and negative n both give 0.
    const Case cases[] = {
        {"a|b|c", 1, 2}, {"a|b|c", 2, 4}, {"a|b|c", 3, 6}, {"a|b|c", 0, 0},
        {"a|b|c", -5, 0}, {"abc", 1, 4}, {"", 1, 1}, {"abc", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nthPos('|', c.text, static_cast<std::int16_t>(c.n)), c.expected) << c.text << " " << c.n;
}

TEST(NthFieldTest, CutsTheFieldsBetweenSeparators) {
    struct Case {
        char sep;
        const char* text;
        int n;
        const char* expected;
    };
    // Adjacent separators enclose an empty field that still counts, so b is field 3 of "a||b".
    // Without a separator the whole text is field 1.
    const Case cases[] = {
        {'|', "pekny|PEKNY", 1, "pekny"}, {'|', "pekny|PEKNY", 2, "PEKNY"}, {'|', "pekny|PEKNY|x", 2, "PEKNY"},
        {'|', "pekny", 1, "pekny"},       {'|', "pekny", 2, ""},             {' ', "jeden dva tri", 1, "jeden"},
        {' ', "jeden dva tri", 2, "dva"}, {' ', "jeden dva tri", 3, "tri"},  {' ', "jeden dva tri", 4, ""},
        {'|', "a||b", 2, ""},             {'|', "a||b", 3, "b"},             {'|', "abc", 0, ""},
        {':', "clue:phrase", 2, "phrase"}, {':', ":x", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nthField(c.sep, c.text, static_cast<std::int16_t>(c.n)), c.expected) << c.text << " " << c.n;
}

TEST(ZeroPadTest, PadsToTwoAndThreeDigits) {
    EXPECT_EQ(zeroPad3(1), "001");
    EXPECT_EQ(zeroPad3(42), "042");
    EXPECT_EQ(zeroPad3(123), "123");
    // A number wider than the padding must come through whole, with no digit cut.
    EXPECT_EQ(zeroPad3(1000), "1000");
    EXPECT_EQ(zeroPad2(7), "07");
    EXPECT_EQ(zeroPad2(12), "12");
    EXPECT_EQ(zeroPad2(0), "00");
    EXPECT_EQ(zeroPad2(123), "123");
}

}  // namespace
}  // namespace brondel
