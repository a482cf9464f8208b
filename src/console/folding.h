// Folding of diacritics: wherever the user's line is compared with the data (dictionary words, phrase-book
// keys, numerals, the print phrases, a puzzle's letters), both sides are compared with the Slovak and
// Czech letters of code page 895 made plain (á ä -> a, č -> c, ľ ĺ -> l, ô ó -> o ...), so that a line
// typed on a national keyboard meets data written without diacritics, and the other way round, and the
// data needs no twins. What is shown, logged and printed keeps the letters as they were typed: only a
// folded copy is compared.
//
// A small letter folds to its plain small letter. A capital folds to its plain capital, except the five
// that the case table does not pair (Ä Ĺ Ľ Ô Ŕ): the normalised line still holds them, so they fold to
// small letters and a sentence that opens with "Ľ" meets its word. The other capitals never stand in a
// normalised line, and a data word that holds one keeps never matching, as a word with any capital.
// ü and ö are no Slovak or Czech letters and stay as they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/short_str.h"

namespace brondel {

namespace detail {

struct FoldPair {
    std::uint8_t letter;
    char plain;
};

// The code page's Slovak and Czech letters with diacritics and what each folds to.
inline constexpr std::array<FoldPair, 40> FoldPairs = {{
    {0xA0, 'a'}, {0x8F, 'A'},  // á Á
    {0x84, 'a'}, {0x8E, 'a'},  // ä Ä
    {0x87, 'c'}, {0x80, 'C'},  // č Č
    {0x83, 'd'}, {0x85, 'D'},  // ď Ď
    {0x82, 'e'}, {0x90, 'E'},  // é É
    {0x88, 'e'}, {0x89, 'E'},  // ě Ě
    {0xA1, 'i'}, {0x8B, 'I'},  // í Í
    {0x8D, 'l'}, {0x8A, 'l'},  // ĺ Ĺ
    {0x8C, 'l'}, {0x9C, 'l'},  // ľ Ľ
    {0xA4, 'n'}, {0xA5, 'N'},  // ň Ň
    {0xA2, 'o'}, {0x95, 'O'},  // ó Ó
    {0x93, 'o'}, {0xA7, 'o'},  // ô Ô
    {0xAA, 'r'}, {0xAB, 'r'},  // ŕ Ŕ
    {0xA9, 'r'}, {0x9E, 'R'},  // ř Ř
    {0xA8, 's'}, {0x9B, 'S'},  // š Š
    {0x9F, 't'}, {0x86, 'T'},  // ť Ť
    {0xA3, 'u'}, {0x97, 'U'},  // ú Ú
    {0x96, 'u'}, {0xA6, 'U'},  // ů Ů
    {0x98, 'y'}, {0x9D, 'Y'},  // ý Ý
    {0x91, 'z'}, {0x92, 'Z'},  // ž Ž
}};

constexpr std::array<std::uint8_t, 256> makeFoldTable() {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b) table[b] = static_cast<std::uint8_t>(b);
    for (const FoldPair& p : FoldPairs) table[p.letter] = static_cast<std::uint8_t>(p.plain);
    return table;
}

}  // namespace detail

// Every byte of the code page and what it folds to; a byte that is no letter with a diacritic stays.
inline constexpr std::array<std::uint8_t, 256> FoldTable = detail::makeFoldTable();

inline char foldChar(char c) { return static_cast<char>(FoldTable[static_cast<std::uint8_t>(c)]); }

// Folds `count` characters from `text` on, in place. Inline: the dictionary scan folds every entry's
// word it decodes.
inline void foldInPlace(char* text, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) text[i] = foldChar(text[i]);
}
ShortStr foldDiacritics(const ShortStr& text);
// Whether two texts are alike once both are folded.
bool sameFolded(std::string_view a, std::string_view b);

}  // namespace brondel
