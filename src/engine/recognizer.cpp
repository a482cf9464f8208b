#include "engine/recognizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

// The dictionary scan's SSE2 path, where the compiler targets SSE2 and the build has not turned it off
// (BRONDEL_SIMD); the plain path finds the same entries and is built and tested as well.
#if defined(__SSE2__) && !defined(BRONDEL_NO_SIMD)
#define BRONDEL_SSE2_SCAN 1
#include <emmintrin.h>
#endif

#include "console/folding.h"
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
    words.reserve(static_cast<std::size_t>(std::count(input.begin(), input.end(), Blank)) + 1);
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

// A dictionary line as the scan compares it: the word with its diacritics folded, and the class name
// as written (a class is known by its name alone, and no name has a letter with a diacritic).
struct DecodedEntry {
    std::string_view word;
    std::string_view className;
};

// Each stored byte decoded and folded.
constexpr std::array<char, 256> FoldedPlain = [] {
    std::array<char, 256> table{};
    for (unsigned b = 0; b < table.size(); ++b)
        table[b] = static_cast<char>(FoldTable[static_cast<std::uint8_t>(b - ScrambleOffset)]);
    return table;
}();

// The response files' decoding (decodeLineInto) of a stored entry up to its class, which the scan needs
// alone, the word folded on the way: each byte is looked at once, and the separators are found in the
// same pass. Every byte goes to `out`, and the position moves on only for text.
DecodedEntry decodeEntry(std::string_view stored, char* out) {
    constexpr auto Separator = static_cast<std::uint8_t>(FieldSeparator + ScrambleOffset);
    std::size_t i = 0;
    std::size_t n = 0;
    for (; i < stored.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(stored[i]);
        if (b == Separator) break;
        out[n] = FoldedPlain[b];
        n += b < FillerThreshold ? 1 : 0;
    }
    const std::string_view word(out, n);
    if (i == stored.size()) return {word, {}};
    const std::size_t classStart = n;
    for (++i; i < stored.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(stored[i]);
        if (b == Separator) break;
        out[n] = static_cast<char>(static_cast<std::uint8_t>(b - ScrambleOffset));
        n += b < FillerThreshold ? 1 : 0;
    }
    return {word, std::string_view(out + classStart, n - classStart)};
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

// The letters the verb prefixes open with: a word that opens otherwise has no prefix but the empty one.
constexpr std::array<bool, 256> PrefixLetters = [] {
    std::array<bool, 256> first{};
    for (const std::string_view prefix : VerbPrefixes)
        if (!prefix.empty()) first[static_cast<std::uint8_t>(prefix[0])] = true;
    return first;
}();

// The verb prefixes the word starts with, a bit for each (the empty one always).
unsigned prefixesOf(std::string_view word) {
    unsigned found = 1;
    if (word.empty() || !PrefixLetters[static_cast<std::uint8_t>(word[0])]) return found;
    for (std::size_t p = 1; p < VerbPrefixes.size(); ++p) {
        const std::string_view prefix = VerbPrefixes[p];
        bool starts = prefix.size() <= word.size();
        for (std::size_t i = 0; i < prefix.size() && starts; ++i) starts = word[i] == prefix[i];
        if (starts) found |= 1u << p;
    }
    return found;
}

// An opening is up to four letters in one number, the first in the lowest byte.
std::uint32_t letterAt(char c, std::size_t i) {
    return std::uint32_t{static_cast<std::uint8_t>(c)} << (8 * i);
}
std::uint32_t packed(std::string_view letters) {
    std::uint32_t p = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) p |= letterAt(letters[i], i);
    return p;
}
std::uint32_t lowBytes(std::size_t count) { return count >= 4 ? ~0u : (1u << (8 * count)) - 1; }

// The openings of the input, in four sets: the first one to four letters of every word, the same of
// every word behind each verb prefix it starts with, the four letters from every place in the line, and
// for the quick look at a stored line the two and three from every place, scrambled (the line holds
// every word behind every prefix, so these hold the openings of the other three sets as well). One bit
// per opening, reached by a hash: an opening whose bit is clear is surely not among the input's; one
// whose bit is set may be.
class Openings {
public:
    static constexpr std::size_t Longest = 4;
    enum Kind : std::uint8_t {
        Bare,          // of a word as it stands
        Prefixed,      // of a word as it stands or behind a verb prefix
        InLine,        // of any place in the line, four letters
        StoredInLine,  // of any place in the line, two or three letters as the dictionary stores them
    };

    void add(Kind kind, std::uint32_t letters, std::size_t count) {
        const std::size_t bit = bitOf(kind, letters, count);
        bits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    bool has(Kind kind, std::uint32_t letters, std::size_t count) const {
        const std::size_t bit = bitOf(kind, letters, count);
        return (bits_[bit / 64] >> (bit % 64) & 1) != 0;
    }

private:
    // 16 384 bits for the four hundred openings of a line of fifteen words: few share a bit
    static constexpr unsigned Bits = 14;

    static std::size_t bitOf(Kind kind, std::uint32_t letters, std::size_t count) {
        const std::uint64_t key = std::uint64_t{kind} << 40 | std::uint64_t{count} << 32 | letters;
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - Bits));
    }

    std::array<std::uint64_t, (std::size_t{1} << Bits) / 64> bits_{};
};

// What an input opening must hold for an entry to have a chance: the first `letters` letters of the
// entry's word, among the openings of `kind`. Every stem a class cuts from a word of n letters keeps the
// word's first n - 2 (a fleeting vowel or the longest cut takes two), so an input word that is a form of
// the entry opens with them behind its prefix, and so does the word itself; a phrase stands whole in
// the line. No letters: nothing can rule the entry out before its forms are tried.
struct Opening {
    std::size_t letters = 0;
    Openings::Kind kind = Openings::Bare;
};

Opening openingNeeded(std::size_t wordSize, std::size_t classSize, bool phrase) {
    if (phrase) {  // a phrase too short to stand among the line's openings is looked for whole
        if (wordSize < Openings::Longest) return {};
        return {Openings::Longest, Openings::InLine};
    }
    if (wordSize <= 2) return {};  // the bare endings are forms of their own
    // PEKNY and SLOVESO1 have the only names of five and eight letters; an unknown name of that length
    // matches by its word alone, which the openings behind a prefix include
    const bool prefixed = classSize == 5 || classSize == 8;
    return {std::min(wordSize - 2, Openings::Longest), prefixed ? Openings::Prefixed : Openings::Bare};
}

#if defined(BRONDEL_SSE2_SCAN)
// The lowest n bits, n below 64.
std::uint64_t lowBits(unsigned n) { return (std::uint64_t{1} << n) - 1; }

// Sixty-four stored bytes of the dictionary from the start of a line, seen in four 16-byte loads: a
// bit for every CR, LF, filler byte and separator among them. The lines that end inside are then
// found, and given their first look, by bit arithmetic alone: no loop over their bytes, and no wait for
// one line's end before the next is looked at.
struct Block {
    static constexpr unsigned Size = 64;
    // the bytes a look may read: the block, and eight from the start of the last line that ends in it
    static constexpr unsigned Reach = Size + 8;
    std::uint64_t ends = 0;
    std::uint64_t feeds = 0;
    std::uint64_t filler = 0;
    std::uint64_t separators = 0;
};

Block blockAt(const char* stored) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i fill = _mm_set1_epi8(static_cast<char>(FillerThreshold));
    const __m128i separator = _mm_set1_epi8(static_cast<char>(FieldSeparator + ScrambleOffset));
    const auto where = [](__m128i same, unsigned at) {
        return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(same))} << at;
    };
    Block b;
    for (unsigned at = 0; at < Block::Size; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + at));
        b.ends |= where(_mm_cmpeq_epi8(bytes, cr), at);
        b.feeds |= where(_mm_cmpeq_epi8(bytes, lf), at);
        b.filler |= where(_mm_cmpeq_epi8(_mm_max_epu8(bytes, fill), bytes), at);  // at or above it
        b.separators |= where(_mm_cmpeq_epi8(bytes, separator), at);
    }
    return b;
}

// Where the first three letters stand among a line's first eight stored bytes, for each way filler can
// stand in the first six: shifts of the eight bytes read as one number. Filler is sparse, so all but
// lines with four filler bytes among their first six have them there.
struct FirstThree {
    static constexpr unsigned Within = 64;
    std::array<std::uint8_t, 3> shift{};
    bool found = false;
};

constexpr std::array<FirstThree, FirstThree::Within> FirstThreeLetters = [] {
    std::array<FirstThree, FirstThree::Within> table{};
    for (unsigned filler = 0; filler < FirstThree::Within; ++filler) {
        unsigned taken = 0;
        for (unsigned at = 0; at < 6 && taken < 3; ++at)
            if ((filler >> at & 1) == 0) table[filler].shift[taken++] = static_cast<std::uint8_t>(at * 8);
        table[filler].found = taken == 3;
    }
    return table;
}();

// Each stored byte as it stands once decoded, folded and stored again: the quick look takes an entry's
// first letters straight off the stored bytes, and the input's openings are those of the folded line.
constexpr std::array<std::uint8_t, 256> StoredFolded = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned b = 0; b < table.size(); ++b)
        table[b] = static_cast<std::uint8_t>(
            FoldTable[static_cast<std::uint8_t>(b - ScrambleOffset)] + ScrambleOffset);
    return table;
}();
#endif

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
        splits.reserve(words.size() * 16);
        for (const std::string_view w : words) {
            const EndingMask behind = endingsBehind(w);
            for (unsigned prefixes = prefixesOf(w); prefixes != 0; prefixes &= prefixes - 1) {
                const auto p = static_cast<std::size_t>(std::countr_zero(prefixes));
                const std::string_view tail = w.substr(VerbPrefixes[p].size());
                for (EndingMask e = behind; e != 0; e &= e - 1) {
                    const auto ending = static_cast<unsigned>(std::countr_zero(e));
                    if (endings[ending].size() > tail.size()) continue;
                    splits.push_back({tail.substr(0, tail.size() - endings[ending].size()), ending, p == 0});
                }
                std::uint32_t opening = 0;
                for (std::size_t k = 1; k <= std::min(tail.size(), Openings::Longest); ++k) {
                    opening |= letterAt(tail[k - 1], k - 1);
                    openings_.add(Openings::Prefixed, opening, k);
                    if (p == 0) openings_.add(Openings::Bare, opening, k);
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
        }
        // the letters from each place of the line on, plain and as stored, the first in the lowest byte
        std::uint32_t plainAhead = 0;
        std::uint32_t storedAhead = 0;
        for (std::size_t i = input.size(); i-- > 0;) {
            const auto c = static_cast<std::uint8_t>(input[i]);
            plainAhead = plainAhead << 8 | c;
            storedAhead = storedAhead << 8 | static_cast<std::uint8_t>(c + ScrambleOffset);
            const std::size_t left = input.size() - i;
            if (left >= Openings::Longest) openings_.add(Openings::InLine, plainAhead, Openings::Longest);
            if (left >= 2) openings_.add(Openings::StoredInLine, storedAhead & lowBytes(2), 2);
            if (left >= 3) openings_.add(Openings::StoredInLine, storedAhead & lowBytes(3), 3);
        }
    }

    // Whether a decoded entry can match at all, judged by the first letters of its word; an entry
    // that cannot needs no further look, and that is nearly every entry of a dictionary.
    bool mayMatch(const DecodedEntry& entry) const {
        const std::string_view cls = entry.className;
        const bool phrase = cls.size() == 1 && (cls[0] == 'Q' || cls[0] == 'q');
        const Opening need = openingNeeded(entry.word.size(), cls.size(), phrase);
        return need.letters == 0 ||
               openings_.has(need.kind, packed(entry.word.substr(0, need.letters)), need.letters);
    }

#if defined(BRONDEL_SSE2_SCAN)
    // The quick look at the line of `block` that starts at `start` and ends at `end` (its CR), straight
    // off the stored bytes and without its class: whatever the class, a word of five letters or more
    // must open with three letters that stand somewhere in the line (where a word of the input, behind a
    // prefix or not, opens with them, or where the phrase stands), one of four letters with two. Most
    // lines of a dictionary end here; the rest are decoded and judged by their class.
    bool mayMatch(const Block& block, const char* stored, unsigned start, unsigned end) const {
        const std::uint64_t line = lowBits(end) & ~lowBits(start);
        const auto wordEnd =
            static_cast<unsigned>(std::countr_zero((block.separators & line) | std::uint64_t{1} << end));
        std::uint64_t letters = line & lowBits(wordEnd) & ~block.filler;
        for (int i = 0; i < 3; ++i) letters &= letters - 1;
        const bool four = letters != 0;
        const bool five = (letters & (letters - 1)) != 0;
        // the first three letters, from the line's first eight bytes by where the filler stands in them
        const FirstThree& take = FirstThreeLetters[(block.filler >> start) & (FirstThree::Within - 1)];
        std::uint64_t head;
        std::memcpy(&head, stored + start, sizeof head);
        const auto letter = [&](unsigned k) -> std::uint32_t {
            return StoredFolded[head >> take.shift[k] & 0xFF];
        };
        const std::uint32_t opening = letter(0) | letter(1) << 8 | letter(2) << 16;
        const std::size_t count = !take.found ? 0 : five ? 3 : four ? 2 : 0;
        return count == 0 || openings_.has(Openings::StoredInLine, opening & lowBytes(count), count);
    }
#endif

    // Whether some input word is `stem` + one of the endings in `endings`, behind no prefix or, when
    // `prefixed`, behind any of the verb prefixes.
    bool has(std::string_view stem, EndingMask endings, bool prefixed) const {
        const Slot* slot = find(stem);
        return slot != nullptr && ((prefixed ? slot->any : slot->bare) & endings) != 0;
    }

private:
    // A slot keeps its stem's hash, so that a probe compares letters only where the hashes agree.
    struct Slot {
        std::string_view stem;
        std::uint64_t hash = 0;
        EndingMask bare = 0;
        EndingMask any = 0;
        bool used = false;
    };

    std::size_t start(std::uint64_t hash) const {
        return shift_ == 64 ? 0 : static_cast<std::size_t>(hash >> shift_);
    }

    Slot& place(std::string_view stem) {
        const std::uint64_t hash = hashOf(stem);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = start(hash);; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.used) {
                slot.used = true;
                slot.stem = stem;
                slot.hash = hash;
                return slot;
            }
            if (slot.hash == hash && slot.stem == stem) return slot;
        }
    }

    const Slot* find(std::string_view stem) const {
        const std::uint64_t hash = hashOf(stem);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = start(hash);; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (!slot.used) return nullptr;
            if (slot.hash == hash && slot.stem == stem) return &slot;
        }
    }

    std::vector<Slot> slots_;
    Openings openings_;
    unsigned shift_ = 64;  // 64 - log2 of the table size: the top bits of the hash pick the slot
};

bool entryMatches(const DecodedEntry& entry, std::string_view input, const SplitIndex& index,
                  std::array<char, ShortStr::Capacity>& buffer) {
    const std::string_view word = entry.word;
    if (index.has(word, NoEnding, false)) return true;
    const WordClass cls = wordClassNamed(entry.className);
    if (cls == WordClass::Q) return !word.empty() && input.find(word) != std::string_view::npos;
    const bool prefixed = takesPrefixes(cls);
    const Stems stems = classStems(word, cls, buffer);
    for (const Stem& stem : stems.view())
        if (index.has(stem.text, stem.mask, prefixed)) return true;
    return false;
}

// The scan: the line number of the first matching entry (0 for none) and its decoded line.
std::uint32_t scanDictionary(const ShortStr& typed, ShortStr* matchedLine) {
    // the line and every entry's word are compared with their diacritics folded
    const ShortStr input = foldDiacritics(typed);
    const std::vector<std::string_view> words = inputWords(input.view());
    const SplitIndex index(input.view(), words);
    std::array<char, ShortStr::Capacity> buffer;
    char plain[ShortStr::Capacity];
    const auto matches = [&](std::string_view stored) {
        const DecodedEntry entry = decodeEntry(stored, plain);
        if (!index.mayMatch(entry) || !entryMatches(entry, input.view(), index, buffer)) return false;
        // the line as the dictionary holds it, diacritics and all
        if (matchedLine != nullptr) *matchedLine = decodeLine(stored);
        return true;
    };
    // the file is read here in pieces and let go of before the caller answers, which may read it again
    ResponseFile dictionary(dataPath(DictionaryFile));
    LineReader& lines = dictionary.lines();
    std::uint32_t number = 0;
    while (!lines.atEnd()) {
#if defined(BRONDEL_SSE2_SCAN)
        // The lines that end, CR and all, within the next 64 bytes are taken straight from the bytes; a
        // longer line, and the last few of the file, go through the line reader. A line ends at its CR,
        // an LF right behind it belongs to it, and the next line starts behind both.
        if (const std::string_view unread = lines.unread(); unread.size() >= Block::Reach) {
            const Block block = blockAt(unread.data());
            unsigned start = 0;
            for (std::uint64_t ends = block.ends & lowBits(Block::Size - 1); ends != 0; ends &= ends - 1) {
                const auto end = static_cast<unsigned>(std::countr_zero(ends));
                ++number;
                if (index.mayMatch(block, unread.data(), start, end) &&
                    matches(unread.substr(start, end - start)))
                    return number;
                start = end + 1 + static_cast<unsigned>(block.feeds >> (end + 1) & 1);
            }
            lines.pass(start);
            if (start > 0) continue;
        }
#endif
        ++number;
        if (matches(lines.readStored())) return number;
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

KeywordMatch matchEntry(std::string_view entryLine, const ShortStr& typed) {
    KeywordMatch match;
    match.entry = ShortStr(entryLine);
    const ShortStr input = foldDiacritics(typed);
    const ShortStr foldedWord = foldDiacritics(ShortStr(entryWord(entryLine)));
    const std::string_view word = foldedWord.view();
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

std::uint32_t findKeyword(const ShortStr& input) { return scanDictionary(input, nullptr); }

KeywordMatch findKeywordDetailed(const ShortStr& input) {
    ShortStr line;
    const std::uint32_t number = scanDictionary(input, &line);
    if (number == 0) return {};
    KeywordMatch match = matchEntry(line.view(), input);
    match.line = number;
    return match;
}

}  // namespace brondel
