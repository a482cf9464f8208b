// What --help tells of each word class: the Slovak model word whose pattern it follows and a few words
// on what it is for, in the order of WordClassNames.
#pragma once

#include <array>
#include <string_view>

#include "engine/word_classes.h"

namespace brondel::pdr {

struct ClassHelp {
    std::string_view name;
    std::string_view model;
    std::string_view what;
};

inline constexpr std::array<ClassHelp, 15> ClassHelps = {{
    {"PEKNY", "pekny", "adjectives (with the prefixes too)"},
    {"SLOVESO1", "robi", "verbs, in the 3rd person (with the prefixes too)"},
    {"S", "stroj", "masculine nouns; a final -el loses its e"},
    {"DL", "dlan", "feminine nouns; -en loses its e (pisen: pisne)"},
    {"K", "kost", "feminine nouns"},
    {"M", "mesto", "neuter nouns"},
    {"SR", "srdce", "neuter nouns"},
    {"V", "vysvedcenie", "neuter nouns in -ie"},
    {"DI", "dievca", "neuter nouns of the young (dievcata)"},
    {"H", "hrdina", "masculine nouns in -a"},
    {"D", "dub", "masculine nouns; -ok -og -ol lose o (zamok: zamky)"},
    {"CH", "chlap", "masculine persons; -er -ec lose e (otec: otca)"},
    {"Z", "zena", "feminine nouns in -a"},
    {"U", "ulica", "feminine nouns like ulica; -en loses its e"},
    {"Q", "", "a phrase anywhere in the line, inside words too"},
}};

constexpr bool sameClasses() {
    for (std::size_t i = 0; i < ClassHelps.size(); ++i)
        if (ClassHelps[i].name != WordClassNames[i]) return false;
    return true;
}
static_assert(ClassHelps.size() == WordClassNames.size() && sameClasses(),
              "the help names the recognizer's classes, in its order");

}  // namespace brondel::pdr
