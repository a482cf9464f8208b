// The word classes of the keyword dictionary: each class names the endings (and, for adjectives and
// verbs, the prefixes) that turn a dictionary word into the forms a user may type. A class cuts a stem
// from the word, some classes after dropping a fleeting vowel (zamok -> zamk), and puts each of its
// endings on the stem.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "console/short_str.h"

namespace brondel {

enum class WordClass : std::uint8_t {
    None,  // no class, or a name that is none of the fifteen: the exact word alone
    Pekny,
    Sloveso1,
    S,
    DL,
    K,
    M,
    SR,
    V,
    DI,
    H,
    D,
    CH,
    Z,
    U,
    Q,
};

// The fifteen class names as the dictionary writes them, in the order of the enumeration.
inline constexpr std::array<std::string_view, 15> WordClassNames = {
    "PEKNY", "SLOVESO1", "S", "DL", "K", "M", "SR", "V", "DI", "H", "D", "CH", "Z", "U", "Q"};

// The prefixes that adjectives and verbs are tried with, the bare form first.
inline constexpr std::array<std::string_view, 10> VerbPrefixes = {"",    "ne", "pre", "vy", "za",
                                                                  "pri", "od", "na",  "po", "pred"};

// The class a name stands for, the name written in any case; WordClass::None when it is none of them.
WordClass wordClassNamed(std::string_view name);
std::string_view wordClassName(WordClass cls);  // empty for WordClass::None
bool takesPrefixes(WordClass cls);              // PEKNY and SLOVESO1

// Every ending any class puts on a stem, the empty one first; a set of them is a 64-bit mask.
std::span<const std::string_view> allEndings();
using EndingMask = std::uint64_t;
// The endings the word ends with (the empty one always).
EndingMask endingsBehind(std::string_view word);

// A stem cut from the word and the endings that go on it, in the order the forms are tried.
struct Stem {
    std::string_view text;
    std::span<const std::string_view> endings;
    EndingMask mask = 0;
};

struct Stems {
    std::array<Stem, 2> list{};
    std::size_t count = 0;
    std::span<const Stem> view() const { return {list.data(), count}; }
};

// The stems of a word in a class. A stem without its fleeting vowel is built in `buffer`, so the stems
// point into `word` or into `buffer`, and both must outlive them.
Stems classStems(std::string_view word, WordClass cls, std::array<char, ShortStr::Capacity>& buffer);

// One inflected form and the prefix it was built with.
struct ClassForm {
    ShortStr text;
    std::string_view prefix;
};

// Every form the class builds from the word, in the order they are tried: prefix by prefix, stem by
// stem, ending by ending. The exact word, which matches in every class, is not listed on its own.
std::vector<ClassForm> classForms(std::string_view word, WordClass cls);

}  // namespace brondel
