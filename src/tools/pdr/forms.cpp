/*
 * Builds the text that shows which forms a word class makes of a word. storedWord first turns the
 * UTF-8 word into code page bytes or refuses it; the word is then folded, and the matching and the
 * forms work on the folded bytes. An unknown class and class Q end the report early. For the
 * others classForms supplies the forms, which are sorted by prefix into groups, freed of repeats
 * and written back as UTF-8.
 */
#include "tools/pdr/forms.h"

#include <cstdio>
#include <set>
#include <vector>

#include "console/folding.h"
#include "console/short_str.h"
#include "console/text.h"
#include "engine/word_classes.h"
#include "platform/cp895.h"
#include "tools/pdr/class_help.h"
#include "tools/pdr/source_text.h"

namespace brondel::pdr {

namespace {

std::string utf8(std::string_view cp895Text) { return cp895::toUtf8(cp895Text, true); }

// The word as a dictionary line stores it, or nullopt with the reason.
std::optional<ShortStr> storedWord(std::string_view text, std::string& whyNot) {
    std::string bytes;
    while (!text.empty()) {
        const auto before = static_cast<std::uint8_t>(text.front());
        const auto c = cp895::nextCodePoint(text);
        if (!c) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", before);
            whyNot = std::string("the word is malformed UTF-8 (byte ") + hex + ")";
            return std::nullopt;
        }
        const auto b = cp895::fromUnicode(*c);
        // The bar can be stored, but in a dictionary line it parts the word from its class, so it
        // cannot belong to the word.
        if (!b || unstorableReason(*b) != nullptr || *c == '|') {
            whyNot = describeChar(*c) + " cannot stand in a dictionary word";
            return std::nullopt;
        }
        bytes += static_cast<char>(*b);
    }
    if (bytes.size() > ShortStr::Capacity) {
        whyNot = "the word is longer than a dictionary line can be";
        return std::nullopt;
    }
    return ShortStr(bytes);
}

std::string formCount(std::size_t n) { return std::to_string(n) + (n == 1 ? " form" : " forms"); }

}  // namespace

std::optional<std::string> formsReport(std::string_view utf8Word, std::string_view className,
                                       std::string& whyNot) {
    const std::optional<ShortStr> word = storedWord(utf8Word, whyNot);
    if (!word) return std::nullopt;
    const ShortStr folded = foldDiacritics(*word);
    const WordClass cls = wordClassNamed(className);
    std::string report = std::string(utf8Word) + "|" + std::string(className) + ": ";

    if (cls == WordClass::None) {
        report += className.empty() ? std::string("no class")
                                    : "\"" + std::string(className) + "\" is none of the fifteen classes";
        return report + ", so the entry matches by its exact word alone:\n  " + utf8(folded) + "\n";
    }
    // The table has no entry for None, so it must list the classes in the enum's order, with the
    // first at value 1; None has already returned above and cannot reach the subtraction.
    const ClassHelp& help = ClassHelps[static_cast<std::size_t>(cls) - 1];
    report += std::string(help.what);
    if (!help.model.empty()) report += ", like " + std::string(help.model);
    report += "\n";
    if (folded != *word) report += "compared without diacritics: " + utf8(folded) + "\n";
    // Must come before the test for blanks, since a phrase may hold them.
    if (cls == WordClass::Q)
        return report + "no forms: the entry matches a line that holds \"" + utf8(folded) + "\" anywhere\n";
    if (folded.view().find(' ') != std::string_view::npos)
        report += "the word holds a blank, and only a class Q entry matches across words: none of these ever "
                  "matches\n";
    else if (lowerCase(folded) != folded)
        report += "the word holds a capital letter, and the input is in small letters: none of these ever "
                  "matches\n";

    // the word itself first, then each form where it is first built
    std::set<std::string_view> told;
    std::vector<std::vector<std::string_view>> groups(takesPrefixes(cls) ? VerbPrefixes.size() : 1);
    told.insert(folded.view());
    groups[0].push_back(folded.view());
    // told and groups keep views into folded and forms, so both must live until the report is
    // written, and the loop has to take each form by reference.
    const std::vector<ClassForm> forms = classForms(folded.view(), cls);
    for (const ClassForm& f : forms) {
        if (!told.insert(f.text.view()).second) continue;
        // Group p belongs to VerbPrefixes[p], the first standing for no prefix. A class without
        // prefixes has one group alone, so its forms must carry that first prefix or groups[p]
        // would lie out of range.
        for (std::size_t p = 0; p < VerbPrefixes.size(); ++p)
            if (VerbPrefixes[p] == f.prefix) groups[p].push_back(f.text.view());
    }
    for (std::size_t p = 0; p < groups.size(); ++p) {
        if (groups.size() == 1)
            report += formCount(groups[p].size()) + ", the word itself first:\n";
        else if (p == 0)
            report += "without a prefix, " + formCount(groups[p].size()) + ", the word itself first:\n";
        else
            report += "with the prefix \"" + std::string(VerbPrefixes[p]) + "\", " +
                      formCount(groups[p].size()) + ":\n";
        for (const std::string_view form : groups[p]) report += "  " + utf8(form) + "\n";
    }
    return report;
}

}  // namespace brondel::pdr
