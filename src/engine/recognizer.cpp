#include "engine/recognizer.h"

#include <array>
#include <bit>
#include <vector>

#include "engine/answers.h"
#include "engine/response_file.h"

namespace brondel {

namespace {

constexpr char Blank = ' ';
constexpr char FieldSeparator = '|';
constexpr EndingMask NoEnding = 1;  // the empty ending is the first of all endings

// Entries are short: a plain loop finds the separator sooner than a library search is set up.
std::size_t separatorAfter(std::string_view line, std::size_t from) {
    std::size_t i = from;
    while (i < line.size() && line[i] != FieldSeparator) ++i;
    return i;
}

// The words of the input: the fields between blanks, so an empty line is one empty word.
std::vector<std::string_view> inputWords(std::string_view input) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = input.find(Blank, start);
        if (blank == std::string_view::npos) {
            words.push_back(input.substr(start));
            return words;
        }
        words.push_back(input.substr(start, blank - start));
        start = blank + 1;
    }
}

// The stems are short and the table small: the length and the outer letters spread them well enough,
// and cost no loop over the stem.
std::uint64_t hashOf(std::string_view s) {
    const std::size_t n = s.size();
    std::uint64_t key = n;
    if (n > 0) {
        key |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(s[0])) << 8;
        key |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(s[n - 1])) << 16;
    }
    if (n > 2) {
        key |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(s[1])) << 24;
        key |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(s[n - 2])) << 32;
    }
    if (n > 4) key |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(s[n / 2])) << 40;
    return key * 0x9E3779B97F4A7C15ull;
}

// Every way the input's words can be cut into prefix + stem + ending, made once per call: the stem is the
// key, and for each stem the endings seen behind it, once for the bare word and once for any prefix. An
// entry's stem is then tested against every input word with one lookup, without building its forms.
class SplitIndex {
public:
    SplitIndex(std::string_view input, const std::vector<std::string_view>& words) {
        struct Split {
            std::string_view stem;
            unsigned ending;
            bool bare;
        };
        const auto endings = allEndings();
        std::vector<Split> splits;
        for (const std::string_view w : words) {
            const EndingMask behind = endingsBehind(w);
            for (std::size_t p = 0; p < VerbPrefixes.size(); ++p) {
                const std::string_view prefix = VerbPrefixes[p];
                if (!w.starts_with(prefix)) continue;
                for (EndingMask rest = behind; rest != 0; rest &= rest - 1) {
                    const auto e = static_cast<unsigned>(std::countr_zero(rest));
                    const std::size_t cut = prefix.size() + endings[e].size();
                    if (cut > w.size()) continue;
                    splits.push_back({w.substr(prefix.size(), w.size() - cut), e, p == 0});
                }
            }
        }
        const std::size_t size = std::bit_ceil(splits.size() * 2 + 2);
        slots_.resize(size);
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
        for (const Split& s : splits) {
            Slot& slot = place(s.stem);
            const EndingMask bit = EndingMask{1} << s.ending;
            slot.any |= bit;
            if (s.bare) slot.bare |= bit;
            if (s.stem.size() >= 2) addOpening(s.stem[0], s.stem[1]);
        }
        for (std::size_t i = 0; i + 1 < input.size(); ++i) addOpening(input[i], input[i + 1]);
    }

    // Whether an entry line opening with these four letters can match at all. Every stem a class cuts
    // from a word of four or more letters keeps the word's first two, and so does a phrase found in
    // the line: an entry whose word opens with a pair that opens no stem of the input and stands
    // nowhere in the line needs no further look. Most entries of a dictionary end here.
    bool mayMatch(char c0, char c1, char c2, char c3) const {
        if (c0 == FieldSeparator || c1 == FieldSeparator || c2 == FieldSeparator || c3 == FieldSeparator)
            return true;  // a word of fewer than four letters
        const std::size_t pair = pairOf(c0, c1);
        return (openings_[pair / 64] >> (pair % 64) & 1) != 0;
    }

    // Whether some input word is `stem` + one of the endings in `endings`, behind no prefix or, when
    // `prefixed`, behind any of the verb prefixes.
    bool has(std::string_view stem, EndingMask endings, bool prefixed) const {
        const Slot* slot = find(stem);
        return slot != nullptr && ((prefixed ? slot->any : slot->bare) & endings) != 0;
    }

private:
    struct Slot {
        std::string_view stem;
        EndingMask bare = 0;
        EndingMask any = 0;
        bool used = false;
    };

    std::size_t start(std::string_view stem) const {
        return shift_ == 64 ? 0 : static_cast<std::size_t>(hashOf(stem) >> shift_);
    }

    Slot& place(std::string_view stem) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = start(stem);; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.used) {
                slot.used = true;
                slot.stem = stem;
                return slot;
            }
            if (slot.stem == stem) return slot;
        }
    }

    const Slot* find(std::string_view stem) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = start(stem);; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (!slot.used) return nullptr;
            if (slot.stem == stem) return &slot;
        }
    }

    static std::size_t pairOf(char first, char second) {
        return static_cast<std::size_t>(static_cast<std::uint8_t>(first)) << 8 |
               static_cast<std::uint8_t>(second);
    }
    void addOpening(char first, char second) {
        const std::size_t pair = pairOf(first, second);
        openings_[pair / 64] |= std::uint64_t{1} << (pair % 64);
    }

    std::vector<Slot> slots_;
    std::array<std::uint64_t, (1 << 16) / 64> openings_{};  // a bit for every pair of letters
    unsigned shift_ = 64;  // 64 - log2 of the table size: the top bits of the hash pick the slot
};

bool entryMatches(std::string_view line, std::string_view input, const SplitIndex& index,
                  std::array<char, ShortStr::Capacity>& buffer) {
    const std::string_view word = entryWord(line);
    if (index.has(word, NoEnding, false)) return true;
    const WordClass cls = entryClass(line);
    if (cls == WordClass::Q) return !word.empty() && input.find(word) != std::string_view::npos;
    const bool prefixed = takesPrefixes(cls);
    const Stems stems = classStems(word, cls, buffer);
    for (const Stem& stem : stems.view())
        if (index.has(stem.text, stem.mask, prefixed)) return true;
    return false;
}

// The filter on the first four letters, read straight off the stored bytes: when none of the first four
// is filler, they are the line's first four letters.
bool mayMatchStored(std::string_view stored, const SplitIndex& index) {
    if (stored.size() < 4) return true;
    char head[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto b = static_cast<std::uint8_t>(stored[i]);
        if (b >= FillerThreshold) return true;
        head[i] = static_cast<char>(static_cast<std::uint8_t>(b - ScrambleOffset));
    }
    return index.mayMatch(head[0], head[1], head[2], head[3]);
}

// The scan: the line number of the first matching entry (0 for none) and its decoded line.
std::uint16_t scanDictionary(const ShortStr& input, ShortStr* matchedLine) {
    const std::vector<std::string_view> words = inputWords(input.view());
    const SplitIndex index(input.view(), words);
    std::array<char, ShortStr::Capacity> buffer;
    char plain[ShortStr::Capacity];
    // the whole file is read here and let go of before the caller answers, which may read it again
    ResponseFile dictionary(dataPath(DictionaryFile));
    LineReader& lines = dictionary.lines();
    std::uint16_t number = 0;
    while (!lines.atEnd()) {
        ++number;
        const std::string_view stored = lines.readStored();
        if (!mayMatchStored(stored, index)) continue;
        const std::string_view line(plain, decodeLineInto(stored, plain));
        if (entryMatches(line, input.view(), index, buffer)) {
            if (matchedLine != nullptr) *matchedLine = ShortStr(line);
            return number;
        }
    }
    return 0;
}

}  // namespace

std::string_view entryWord(std::string_view line) { return line.substr(0, separatorAfter(line, 0)); }

std::string_view entryClassName(std::string_view line) {
    const std::size_t first = separatorAfter(line, 0);
    if (first == line.size()) return {};
    return line.substr(first + 1, separatorAfter(line, first + 1) - first - 1);
}

WordClass entryClass(std::string_view line) { return wordClassNamed(entryClassName(line)); }

KeywordMatch matchEntry(std::string_view entryLine, const ShortStr& input) {
    KeywordMatch match;
    match.entry = ShortStr(entryLine);
    const std::string_view word = entryWord(entryLine);
    const WordClass cls = entryClass(entryLine);
    const std::vector<ClassForm> forms = classForms(word, cls);
    const std::vector<std::string_view> words = inputWords(input.view());
    for (std::size_t i = 0; i < words.size(); ++i) {
        match.word = static_cast<std::uint16_t>(i + 1);
        if (words[i] == word) {
            match.kind = MatchKind::Word;
            match.form = ShortStr(word);
            return match;
        }
        if (cls == WordClass::Q && !word.empty() && input.view().find(word) != std::string_view::npos) {
            match.kind = MatchKind::Phrase;
            match.form = ShortStr(word);
            return match;
        }
        for (const ClassForm& form : forms) {
            if (form.text == words[i]) {
                match.kind = MatchKind::Form;
                match.form = form.text;
                match.prefix = form.prefix;
                return match;
            }
        }
    }
    return KeywordMatch{};
}

std::uint16_t findKeyword(const ShortStr& input) { return scanDictionary(input, nullptr); }

KeywordMatch findKeywordDetailed(const ShortStr& input) {
    ShortStr line;
    const std::uint16_t number = scanDictionary(input, &line);
    if (number == 0) return {};
    KeywordMatch match = matchEntry(line.view(), input);
    match.line = number;
    return match;
}

bool recognizeKeyword(const ShortStr& input) {
    const std::uint16_t n = findKeyword(input);
    if (n == 0) return false;
    answerKeyword(n);
    return true;
}

}  // namespace brondel
