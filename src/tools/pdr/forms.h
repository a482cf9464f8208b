// `pdr forms WORD CLASS`: every form a word class builds from a word, so that an author sees a class
// before choosing it for a dictionary entry. The forms are those the keyword recognizer compares: built
// from the word with its diacritics folded, the bare ones first, then those behind each verb prefix
// for the classes that take them; a form is told once, where it is first built.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brondel::pdr {

// The report for a word given in UTF-8 and a class name in any case, in UTF-8, each line ended by a line
// end; nullopt with the reason when the word holds a character a dictionary cannot store.
std::optional<std::string> formsReport(std::string_view utf8Word, std::string_view className,
                                       std::string& whyNot);

}  // namespace brondel::pdr
