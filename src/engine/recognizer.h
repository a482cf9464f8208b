// The keyword recognizer: finds the first line of the keyword dictionary whose word, or one of the forms
// its word class builds, is a word of the user's normalised line. An entry is the word, "|" and the
// class; the entry's line number is the line of its answer in the answer files, which run parallel to
// the dictionary. The dictionary is read from its first line in every call and nothing is kept. Words
// are compared with their diacritics folded on both sides (console/folding.h): "šťastný" in the line
// meets the entry "stastny|PEKNY", and "stastny" meets "šťastný|PEKNY".
#pragma once

#include <cstdint>
#include <string_view>

#include "console/short_str.h"
#include "engine/word_classes.h"

namespace brondel {

inline constexpr std::string_view DictionaryFile = "zasoba/slovicka.pdr";

// A decoded dictionary line: the word before the first "|", the class between it and a second one.
std::string_view entryWord(std::string_view line);
std::string_view entryClassName(std::string_view line);
WordClass entryClass(std::string_view line);

enum class MatchKind : std::uint8_t {
    None,
    Word,    // an input word is the entry's word
    Phrase,  // class Q: the entry's word stands somewhere in the input line
    Form,    // an input word is one of the class's forms of the word
};

// How an entry matched: the first input word that matches it, and with which form.
struct KeywordMatch {
    std::uint32_t line = 0;  // the entry number; 0 when nothing matched
    MatchKind kind = MatchKind::None;
    std::uint16_t word = 0;   // 1-based number of the input word
    ShortStr entry;           // the decoded dictionary line, as the dictionary holds it
    ShortStr form;            // the text that matched (the entry's word, or the inflected form), folded
    std::string_view prefix;  // the verb prefix of the form ("" when none)
};

// The scan alone: the number of the first matching entry, or 0.
std::uint32_t findKeyword(const ShortStr& input);
// The same scan, telling which input word, form and prefix matched.
KeywordMatch findKeywordDetailed(const ShortStr& input);
// One entry against the input line, the plain way: word by word, each form built and compared in turn.
// The result's line is left 0.
KeywordMatch matchEntry(std::string_view entryLine, const ShortStr& input);

}  // namespace brondel
