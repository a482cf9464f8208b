/*
 * Builds the inflected forms of a dictionary word from its word class: the word is cut to one or
 * two stems, and each stem is paired with a table of endings. At compile time the distinct endings
 * of the tables are numbered, and every table also becomes a bit mask over those numbers.
 * endingsBehind gives the same kind of mask for the endings an arbitrary word closes with, so two
 * masks can be compared instead of strings. classStems makes the stems, partly in a buffer the
 * caller owns, and classForms joins prefixes, stems and endings into full texts.
 */
#include "engine/word_classes.h"

#include <algorithm>
#include <bit>

namespace brondel {

namespace {

using Endings = std::span<const std::string_view>;

// The endings of each class, in the order of the grammar tables they come from.
constexpr std::string_view PeknyEndings[] = {"ou", "ej",  "ymi", "ych", "ym", "om",
                                             "u",  "emu", "i",   "eho", "e",  "a"};
// The single empty ending makes the unchanged word a form of its own.
constexpr std::string_view Bare[] = {""};
// a verb's endings, then the bare verb (P + W)
constexpr std::string_view VerbEndings[] = {"m", "me", "s", "eme", "nie", "te", ""};
constexpr std::string_view VerbShortEndings[] = {"", "u"};  // P + W-1, P + W-1 + "u"
constexpr std::string_view SEndings[] = {"e",  "och",  "ov",  "ove",   "ovy",  "ova", "mi", "ami",
                                         "om", "ovom", "ovu", "oveho", "ovej", "a",   "i"};
constexpr std::string_view DLEndings[] = {"e", "i", "iam", "ou", "iach", "ina", "ami"};
constexpr std::string_view KEndings[] = {"i", "iam", "iach"};
constexpr std::string_view MEndings[] = {"a", "u", "am", "e", "ach", "om", "ami"};
constexpr std::string_view SREndings[] = {"ia", "a", "u", "iam", "i", "iach", "om", "ami"};
constexpr std::string_view VEndings[] = {"ia", "i", "iu", "iam", "ie", "iach", "im", "iami"};
constexpr std::string_view DIEndings[] = {"ata", "ence",  "at",     "eniec", "atu",   "atam",  "encom",
                                          "ati", "atach", "encoch", "atom",  "atami", "encami"};
constexpr std::string_view HEndings[] = {"ovia", "ami",  "ov",  "ova", "ove", "ovi",
                                         "om",   "ovho", "ovu", "a",   "u"};
constexpr std::string_view DEndings[] = {"e",  "y",  "och",  "ov",  "ove",   "ovy",  "ova",
                                         "mi", "om", "ovom", "ovu", "oveho", "ovej", "a"};
constexpr std::string_view CHEndings[] = {"i",  "ovi",  "ov",  "och",  "ove",  "ova", "ovia",
                                          "om", "ovom", "ovu", "ovho", "ovej", "a"};
constexpr std::string_view CHShortEndings[] = {"i"};         // stem-1 + "i"
constexpr std::string_view CHShortKEndings[] = {"i", "ci"};  // and stem-1 + "ci" behind a "k"
constexpr std::string_view ZEndings[] = {"am",  "y",    "e",   "u",    "ou",   "in",  "ina",
                                         "ine", "inom", "inu", "inho", "inej", "ach", "ami"};
constexpr std::string_view UEndings[] = {"e",    "i",   "u",    "ou",   "in",   "ina", "ine",
                                         "inom", "inu", "inho", "inej", "iach", "ami", "iam"};

// A table used by classStems has to be listed here too: maskOf sets no bit for an ending that is
// not in the universe, and does so without an error.
constexpr Endings AllTables[] = {PeknyEndings,    Bare,     VerbEndings, VerbShortEndings, SEndings,
                                 DLEndings,       KEndings, MEndings,    SREndings,        VEndings,
                                 DIEndings,       HEndings, DEndings,    CHEndings,        CHShortEndings,
                                 CHShortKEndings, ZEndings, UEndings};

constexpr std::size_t MaxEndings = 64;  // one bit each in an EndingMask

// The position of an ending in the array is its bit number in every EndingMask; only the first
// count entries are in use.
struct Universe {
    std::array<std::string_view, MaxEndings> endings{};
    std::size_t count = 0;
};

// The empty ending is put in first, so it is bit 0, which endingsBehind relies on. The others are
// numbered as they are first met: "ou" becomes bit 1, "ej" bit 2, "u" bit 7. An ending shared by
// several tables keeps one number, so reordering tables changes the numbers but not the matching.
constexpr Universe makeUniverse() {
    Universe u;
    u.endings[u.count++] = "";
    for (const Endings table : AllTables)
        for (const std::string_view e : table) {
            bool known = false;
            for (std::size_t i = 0; i < u.count; ++i) known = known || u.endings[i] == e;
            if (!known) u.endings[u.count++] = e;  // a 65th ending would not compile
        }
    return u;
}

constexpr Universe TheUniverse = makeUniverse();
static_assert(TheUniverse.count <= MaxEndings);

// For each last letter, the endings that end in it.
constexpr std::array<EndingMask, 256> makeByLastLetter() {
    std::array<EndingMask, 256> byLast{};
    // Starts at 1 because the empty ending has no last letter to index by.
    for (std::size_t i = 1; i < TheUniverse.count; ++i)
        byLast[static_cast<std::uint8_t>(TheUniverse.endings[i].back())] |= EndingMask{1} << i;
    return byLast;
}
constexpr std::array<EndingMask, 256> EndingsByLastLetter = makeByLastLetter();

// Example: VerbShortEndings holds "" (bit 0) and "u" (bit 7), so its mask is 1 + 128 = 129.
constexpr EndingMask maskOf(Endings table) {
    EndingMask mask = 0;
    for (const std::string_view e : table)
        for (std::size_t i = 0; i < TheUniverse.count; ++i)
            if (TheUniverse.endings[i] == e) mask |= EndingMask{1} << i;
    return mask;
}

// Cached masks, so the dictionary scan computes none per entry.
struct Masks {
    // Each mask must come from the same table that classStems hands out beside it, or the mask and
    // the endings of a Stem would disagree.
    EndingMask pekny = maskOf(PeknyEndings), bare = maskOf(Bare), verb = maskOf(VerbEndings),
               verbShort = maskOf(VerbShortEndings), s = maskOf(SEndings), dl = maskOf(DLEndings),
               k = maskOf(KEndings), m = maskOf(MEndings), sr = maskOf(SREndings), v = maskOf(VEndings),
               di = maskOf(DIEndings), h = maskOf(HEndings), d = maskOf(DEndings), ch = maskOf(CHEndings),
               chShort = maskOf(CHShortEndings), chShortK = maskOf(CHShortKEndings), z = maskOf(ZEndings),
               u = maskOf(UEndings);
};
constexpr Masks TheMasks{};

// The count is clamped to the word's length, so a word shorter than n gives an empty stem. Without
// the clamp the unsigned subtraction would wrap and substr would return the whole word.
std::string_view dropLast(std::string_view w, std::size_t n) {
    return w.substr(0, w.size() - std::min(n, w.size()));
}

// A stem losing its fleeting vowel: when it ends in the vowel and the consonant, the vowel goes. The
// shortened stem is built in the buffer (the word itself is never changed); a stem the rule leaves alone
// stays a view of the word, so most entries copy nothing.
class FleetingStem {
public:
    // The word is cut to the buffer's capacity, so whatever drop writes fits. The buffer is held
    // by reference and must outlive every view taken from text().
    FleetingStem(std::string_view word, std::array<char, ShortStr::Capacity>& buffer)
        : text_(word.substr(0, ShortStr::Capacity)), buffer_(buffer) {}

    // Returns whether the rule applied. "orol" with 'o' and 'l' copies "or", writes the 'l' behind
    // it and leaves "orl"; a stem of fewer than two letters is left alone.
    bool drop(char vowel, char consonant) {
        const std::size_t n = text_.size();
        if (n < 2 || text_[n - 2] != vowel || text_[n - 1] != consonant) return false;
        // After an earlier successful drop the text already lies in the buffer, with its first
        // letters in place.
        if (text_.data() != buffer_.data()) std::copy_n(text_.data(), n - 2, buffer_.data());
        buffer_[n - 2] = consonant;
        text_ = {buffer_.data(), n - 1};
        return true;
    }
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
    std::array<char, ShortStr::Capacity>& buffer_;
};

}  // namespace

// Any letter case is accepted, so "sloveso1" finds Sloveso1; an empty or unknown name gives None.
WordClass wordClassNamed(std::string_view name) {
    // The class is compared upper-cased; none of the names holds a letter with a diacritic, so the
    // ASCII letters are all that can change the outcome. Every dictionary line asks this, so it is
    // decided by the length and the letters rather than by trying all fifteen names.
    constexpr std::size_t Longest = 8;
    // This must come before the loop, as it keeps the writes inside the eight bytes of upper.
    if (name.empty() || name.size() > Longest) return WordClass::None;
    char upper[Longest];
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    const std::string_view n(upper, name.size());
    switch (n.size()) {
    case 1:
        switch (n[0]) {
        case 'S': return WordClass::S;
        case 'K': return WordClass::K;
        case 'M': return WordClass::M;
        case 'V': return WordClass::V;
        case 'H': return WordClass::H;
        case 'D': return WordClass::D;
        case 'Z': return WordClass::Z;
        case 'U': return WordClass::U;
        case 'Q': return WordClass::Q;
        default: return WordClass::None;
        }
    case 2:
        if (n == "DL") return WordClass::DL;
        if (n == "SR") return WordClass::SR;
        if (n == "DI") return WordClass::DI;
        if (n == "CH") return WordClass::CH;
        return WordClass::None;
    case 5: return n == "PEKNY" ? WordClass::Pekny : WordClass::None;
    case 8: return n == "SLOVESO1" ? WordClass::Sloveso1 : WordClass::None;
    default: return WordClass::None;
    }
}

// None has no name and gives an empty view. The other enumerators have to count from 1 in the
// order of WordClassNames, because the value less one is the index.
std::string_view wordClassName(WordClass cls) {
    if (cls == WordClass::None) return {};
    return WordClassNames[static_cast<std::size_t>(cls) - 1];
}

bool takesPrefixes(WordClass cls) { return cls == WordClass::Pekny || cls == WordClass::Sloveso1; }

// The index in this span is the bit number in an EndingMask, with the empty ending at 0.
std::span<const std::string_view> allEndings() { return {TheUniverse.endings.data(), TheUniverse.count}; }

// Only endings sharing the word's last letter are compared. For "peknou" those include "ou", "u"
// and "emu"; the first two match, so bits 1 and 7 join bit 0 and the result is 131. Bit 0 is set
// even for an empty word, since the empty ending stands behind anything.
EndingMask endingsBehind(std::string_view word) {
    EndingMask found = 1;
    if (word.empty()) return found;
    // Each step clears the lowest set bit, so the loop runs once per candidate ending.
    for (EndingMask rest = EndingsByLastLetter[static_cast<std::uint8_t>(word.back())]; rest != 0;
         rest &= rest - 1) {
        const auto e = static_cast<std::size_t>(std::countr_zero(rest));
        const std::string_view ending = TheUniverse.endings[e];
        // A longer ending cannot match, and comparing it would index before the start of the word.
        if (ending.size() > word.size()) continue;
        // the last letters agree already; the ending has at most six
        bool same = true;
        for (std::size_t i = 2; i <= ending.size() && same; ++i)
            same = word[word.size() - i] == ending[ending.size() - i];
        if (same) found |= EndingMask{1} << e;
    }
    return found;
}

// The stems view either the word or the buffer, so both must stay alive and unchanged while the
// result is used. A stem whose mask shares no bit with endingsBehind of an input word can produce
// no form equal to that word, whatever its text.
Stems classStems(std::string_view word, WordClass cls, std::array<char, ShortStr::Capacity>& buffer) {
    const Masks& k = TheMasks;
    Stems out;
    // No class adds more than two stems.
    const auto add = [&out](std::string_view text, Endings endings, EndingMask mask) {
        out.list[out.count++] = Stem{text, endings, mask};
    };
    FleetingStem stem(word, buffer);
    switch (cls) {
    // These have no stems, so classForms returns an empty list for them.
    case WordClass::None:
    case WordClass::Q: break;
    case WordClass::Pekny:
        // "pekny" gives "pekn" and so "peknou" or "pekneho". The table has no "y", so the word
        // itself comes only from the second stem.
        add(dropLast(word, 1), PeknyEndings, k.pekny);
        add(word, Bare, k.bare);
        break;
    case WordClass::Sloveso1:
        add(word, VerbEndings, k.verb);
        add(dropLast(word, 1), VerbShortEndings, k.verbShort);
        break;
    case WordClass::S:
        stem.drop('e', 'l');
        // The table has no empty ending, so the word itself is not among its forms.
        add(stem.text(), SEndings, k.s);
        break;
    case WordClass::DL:
        stem.drop('e', 'n');
        add(stem.text(), DLEndings, k.dl);
        break;
    case WordClass::K: add(word, KEndings, k.k); break;
    case WordClass::M: add(dropLast(word, 1), MEndings, k.m); break;
    case WordClass::SR: add(dropLast(word, 1), SREndings, k.sr); break;
    // Two letters go and the ending "ie" can bring them back: "namestie" gives "namest", then
    // "namestia" and "namestie".
    case WordClass::V: add(dropLast(word, 2), VEndings, k.v); break;
    case WordClass::DI: add(dropLast(word, 1), DIEndings, k.di); break;
    case WordClass::H: add(dropLast(word, 1), HEndings, k.h); break;
    case WordClass::D:
        // At most one of the three applies, because a drop keeps the final consonant and each asks
        // for a different one. "piatok" becomes "piatk", and with "y" "piatky".
        stem.drop('o', 'k');
        stem.drop('o', 'g');
        stem.drop('o', 'l');
        add(stem.text(), DEndings, k.d);
        break;
    case WordClass::CH: {
        stem.drop('e', 'r');
        stem.drop('e', 'c');
        // Both stems start from the shortened text: "chlapec" becomes "chlapc" for "chlapcovi",
        // then loses one more letter for "chlapi".
        const std::string_view c = stem.text();
        add(c, CHEndings, k.ch);
        // The empty check guards back(). "ziak" gives the short stem "zia" and with "ci" "ziaci".
        if (!c.empty() && c.back() == 'k')
            add(dropLast(c, 1), CHShortKEndings, k.chShortK);
        else
            add(dropLast(c, 1), CHShortEndings, k.chShort);
        break;
    }
    case WordClass::Z: add(dropLast(word, 1), ZEndings, k.z); break;
    // Here the result of drop matters: "piesen" becomes "piesn" and loses nothing more, while
    // "ulica" fails the rule and loses its last letter, giving "ulic".
    case WordClass::U: add(stem.drop('e', 'n') ? stem.text() : dropLast(word, 1), UEndings, k.u); break;
    }
    return out;
}

// Forms come out by prefix, then stem, then ending, and equal forms are not merged.
std::vector<ClassForm> classForms(std::string_view word, WordClass cls) {
    // Stems may point into this buffer, so it has to live until the last form is built.
    std::array<char, ShortStr::Capacity> buffer{};
    const Stems stems = classStems(word, cls, buffer);
    std::vector<ClassForm> forms;
    // A class without prefixes still gets one pass with VerbPrefixes[0], so that entry must be
    // empty for its forms to stay unprefixed.
    const std::size_t prefixes = takesPrefixes(cls) ? VerbPrefixes.size() : 1;
    for (std::size_t p = 0; p < prefixes; ++p)
        for (const Stem& stem : stems.view())
            for (const std::string_view ending : stem.endings) {
                // a form longer than a text can hold can equal no input word; cut, it might
                if (VerbPrefixes[p].size() + stem.text.size() + ending.size() > ShortStr::Capacity) continue;
                forms.push_back({ShortStr(VerbPrefixes[p]) + stem.text + ending, VerbPrefixes[p]});
            }
    return forms;
}

}  // namespace brondel
