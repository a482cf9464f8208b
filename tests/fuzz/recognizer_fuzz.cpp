// The keyword recognizer on a fuzzed dictionary and a fuzzed line. The bytes before the first 0 are the
// dictionary's plain text (a LF ends a line with CR LF, a CR alone ends one too, byte 26 ends the
// file, a character that cannot be stored becomes a filler byte), the bytes behind it the typed line.
// The dictionary scan with its index and filters must find the same entry as the plain matcher tried
// on every line in turn, and the detailed result must say how that entry matched (words and forms are
// compared with their diacritics folded).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "console/folding.h"
#include "console/keyboard.h"
#include "engine/normalize.h"
#include "engine/recognizer.h"
#include "engine/response_file.h"
#include "platform/files.h"

#include "fuzz_support.h"

namespace {

using namespace brondel;

using fuzz::expect;


std::string scrambled(std::string_view plain) {
    std::string stored;
    for (const char c : plain) {
        const auto b = static_cast<std::uint8_t>(c);
        if (c == '\n') {
            stored += "\r\n";
        } else if (c == '\r' || c == 26) {
            stored += c;
        } else {
            const auto s = static_cast<std::uint8_t>(b + ScrambleOffset);
            const bool storable = s < FillerThreshold && s != '\r' && s != 26;
            stored += static_cast<char>(storable ? s : FillerThreshold | (b & 0x0F));
        }
    }
    return stored;
}

// The first entry that the plain matcher accepts, trying every line in turn.
std::uint16_t plainScan(const ShortStr& input) {
    ResponseFile dictionary(dataPath(DictionaryFile));
    std::uint16_t number = 0;
    while (!dictionary.lines().atEnd()) {
        ++number;
        const ShortStr line = decodeLine(dictionary.lines().readStored());
        if (matchEntry(line.view(), input).kind != MatchKind::None) return number;
    }
    return 0;
}

ShortStr lineOf(std::uint16_t n) { return lineAt(DictionaryFile, n); }

std::string_view nthWord(std::string_view input, std::uint16_t n) {
    for (std::uint16_t i = 1; i < n; ++i) {
        const std::size_t blank = input.find(' ');
        if (blank == std::string_view::npos) return {};
        input.remove_prefix(blank + 1);
    }
    return input.substr(0, input.find(' '));
}

void checkAgreement(const ShortStr& input) {
    const std::uint16_t fast = findKeyword(input);
    expect(fast == plainScan(input), "the scan and the plain matcher find the same entry");
    const KeywordMatch detailed = findKeywordDetailed(input);
    expect(detailed.line == fast, "findKeywordDetailed finds the entry findKeyword finds");
    if (fast == 0) {
        expect(detailed.kind == MatchKind::None, "no match, no kind");
        return;
    }
    expect(detailed.kind != MatchKind::None, "a found entry says how it matched");
    expect(detailed.entry == lineOf(fast), "the detailed result carries the entry's line");
    const std::string_view word = nthWord(input.view(), detailed.word);
    switch (detailed.kind) {
    case MatchKind::Word:
        expect(sameFolded(word, entryWord(detailed.entry.view())) && sameFolded(detailed.form, word),
               "the word itself");
        break;
    case MatchKind::Form:
        expect(sameFolded(detailed.form, word), "the input word is the form");
        expect(detailed.form.view().starts_with(detailed.prefix), "the form begins with its prefix");
        break;
    case MatchKind::Phrase:
        expect(entryClass(detailed.entry.view()) == WordClass::Q, "only class Q matches a phrase");
        expect(!detailed.form.empty() &&
                   foldDiacritics(input).view().find(foldDiacritics(detailed.form).view()) != std::string_view::npos,
               "the phrase stands in the line");
        break;
    case MatchKind::None:
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ProgramFolder folder("recognizer", {"zasoba"});
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    const std::string_view dictionary = bytes.substr(0, split);
    const std::string_view typed = split == std::string_view::npos ? std::string_view{} : bytes.substr(split + 1);

    const std::string stored = scrambled(dictionary);
    std::ofstream(folder.path / DictionaryFile, std::ios::binary | std::ios::trunc)
        .write(stored.data(), static_cast<std::streamsize>(stored.size()));

    // the line editor takes at most 74 characters; the conversation loop normalises them. (A word of
    // 250 letters or more would make forms beyond 255 characters, which the plain matcher cuts and the
    // scan does not: no typed line comes near that.)
    const ShortStr raw(typed.substr(0, MaxInputLength));
    checkAgreement(normalizeInput(raw));
    // the matchers agree on any text, also one with blanks at its ends or in a row
    checkAgreement(raw);
    return 0;
}
