/*
 * Converts, translates, trims, splits and pads short texts one byte at a time, keeping no state
 * between calls. The case rules run at compile time to fill two tables of 256 entries, and the
 * case functions only look characters up there. Field cutting rests on the separator search, whose
 * results for a missing separator serve as the edges of the text.
 */
#include "console/text.h"

#include <array>
#include <cstdint>
#include <string>

namespace brondel {

namespace {

// The case rules of the letters: the ASCII letters, and the 15 diacritic pairs of DiacriticTable.
constexpr char lowerByRule(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    const auto k = DiacriticTable.find(c);
    // Capitals hold places 15 to 29, so the partner lies 15 earlier: place 17 gives place 2. Small
    // letters fall through unchanged.
    if (k != std::string_view::npos && k >= 15) return DiacriticTable[k - 15];
    return c;
}

constexpr char upperByRule(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
    const auto k = DiacriticTable.find(c);
    if (k != std::string_view::npos && k < 15) return DiacriticTable[k + 15];
    return c;
}

// Every character's case, made once from the rules, so that a line is converted with one look-up a
// character instead of a search of the table.
using CaseTable = std::array<char, 256>;

constexpr CaseTable caseTable(char (*rule)(char)) {
    CaseTable t{};
    // The counter must be wider than a byte, or it could never reach 256 and end the loop.
    for (unsigned c = 0; c < 256; ++c) t[c] = rule(static_cast<char>(c));
    return t;
}

constexpr CaseTable LowerCase = caseTable(lowerByRule);
constexpr CaseTable UpperCase = caseTable(upperByRule);

}  // namespace

// Where char is signed, a byte from 0x80 up would be a negative index without the cast.
char lowerChar(char c) { return LowerCase[static_cast<std::uint8_t>(c)]; }

char upperChar(char c) { return UpperCase[static_cast<std::uint8_t>(c)]; }

void translateChars(ShortStr& s, std::string_view from, std::string_view to) {
    // each character of `from` maps to its first place there, as a search from the front finds it
    std::array<std::int16_t, 256> place;
    place.fill(-1);
    // Running from the back lets an earlier place overwrite a later one: in "aab" the a gets 1,
    // then 0.
    for (std::size_t k = from.size(); k-- > 0;) place[static_cast<std::uint8_t>(from[k])] = static_cast<std::int16_t>(k);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const int k = place[static_cast<std::uint8_t>(s[i])];
        // A character whose place lies past the end of `to` stays as it is.
        if (k >= 0 && static_cast<std::size_t>(k) < to.size()) s[i] = to[static_cast<std::size_t>(k)];
    }
}

void lowerInPlace(ShortStr& s) {
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = lowerChar(s[i]);
}

void upperInPlace(ShortStr& s) {
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = upperChar(s[i]);
}

ShortStr lowerCase(const ShortStr& text) {
    ShortStr s = text;
    lowerInPlace(s);
    return s;
}

ShortStr upperCase(const ShortStr& text) {
    ShortStr s = text;
    upperInPlace(s);
    return s;
}

// Only the view shrinks, and what remains is copied once at the end. A text of nothing but blanks
// and NULs gives an empty one.
ShortStr trimBlanks(const ShortStr& text) {
    std::string_view v = text.view();
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.remove_suffix(1);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\0')) v.remove_prefix(1);
    return ShortStr(v);
}

std::int16_t nthPos(char ch, std::string_view text, std::int16_t n) {
    if (n < 1) return 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ch) {
            // n counts the separators still to pass: in "a|b|c" with n = 2 the first leaves n at
            // 1, and the second, at index 3, returns 4.
            if (n > 1)
                --n;
            else
                return static_cast<std::int16_t>(i + 1);
        }
    }
    return static_cast<std::int16_t>(text.size() + 1);
}

ShortStr nthField(char ch, std::string_view text, std::int16_t n) {
    if (n < 1) return {};
    // The 1-based position of the separator before the field is also the 0-based index of the
    // field's first character. Field 1 asks for separator 0 and gets 0, the start of the text.
    const int a = nthPos(ch, text, static_cast<std::int16_t>(n - 1));
    const int b = nthPos(ch, text, n);
    // Catches an empty field ("a||b", n = 2: a is 2, b is 3) and one past the last, where both are
    // size + 1 and substr would throw.
    if (b - 1 < a + 1) return {};
    return ShortStr(text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - 1 - a)));
}

// Three digits are the least width, not a limit: 1000 keeps its four.
ShortStr zeroPad3(std::uint16_t n) {
    std::string s = std::to_string(n);
    if (s.size() == 1) s = "00" + s;
    else if (s.size() == 2) s = "0" + s;
    return ShortStr(s);
}

ShortStr zeroPad2(std::uint16_t n) {
    std::string s = std::to_string(n);
    if (s.size() == 1) s = "0" + s;
    return ShortStr(s);
}

}  // namespace brondel
