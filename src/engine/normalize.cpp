/*
 * Reduces a raw line to its comparable form on a local copy.
 */
#include "engine/normalize.h"

#include "console/text.h"

namespace brondel {

namespace {
constexpr std::string_view Blanks = "                     ";
static_assert(Punctuation.size() == 21 && Blanks.size() == Punctuation.size());
}  // namespace

ShortStr normalizeInput(const ShortStr& raw) {
    ShortStr s = raw;
    // Blanking goes first, so that trimming also removes what "doktor!!" leaves behind.
    translateChars(s, Punctuation, Blanks);
    s = trimBlanks(s);
    lowerInPlace(s);
    ShortStr collapsed;
    // Only a blank behind another blank is dropped.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != ' ' || collapsed.empty() || collapsed.back() != ' ') collapsed += s[i];
    return collapsed;
}

}  // namespace brondel
