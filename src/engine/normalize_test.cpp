/*
 * Checks normalizeInput against a table of raw lines and their expected forms.
 */
#include "engine/normalize.h"

#include <gtest/gtest.h>

#include <string>

#include "support/headless_test.h"

namespace brondel {
namespace {

using test::cp;

TEST(NormalizeInput, BlanksPunctuationTrimsLowersAndCollapses) {
    struct Case {
        std::string raw, normalised;
    };
    // Characters outside the punctuation set, such as "$", "#" and the tab, pass through
    // unchanged. In the Kamenický row Š and Č are lowered while Ľ is expected to stay as it is.
    const Case cases[] = {
        {"???", ""},
        {"   ", ""},
        {"  a   b  ", "a b"},
        {"Ahoj, Doktor!!", "ahoj doktor"},
        {cp("ŠTEFAN;ČAU Ľubo"), cp("štefan čau Ľubo")},
        {".cls", "cls"},
        {";.,:\"'-=/!?<>+*()[]%", ""},
        {"a-b+c*d(e)[f]%g=h/i<j>k:l'm\"n", "a b c d e f g h i j k l m n"},
        {"$FF 12", "$ff 12"},
        {"a\tb", "a\tb"},
        {"#x@y&z", "#x@y&z"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalizeInput(ShortStr(c.raw)), ShortStr(c.normalised)) << c.raw;
}

}  // namespace
}  // namespace brondel
