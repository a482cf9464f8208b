/*
 * Takes lines as a visitor would type them and tells which responder would answer each one, and on
 * what evidence. A line goes from whyCommand through typedLine, which applies the editor's rules,
 * and normalizeInput to whyAnswered, which runs the answer chain and keeps what was found;
 * describeVerdict puts that into words, and a Tally counts it for summaryLine. The program
 * directory and the role are globals, which VisitSetting sets before the first line and puts back
 * at the end.
 */
#include "tools/pdr/why.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "console/keyboard.h"
#include "console/text.h"
#include "engine/normalize.h"
#include "engine/response_file.h"
#include "platform/cp895.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "settings/settings.h"
#include "tools/pdr/command_line.h"
#include "tools/pdr/help.h"
#include "tools/pdr/source_text.h"

namespace brondel::pdr {

namespace {

// The responders a data set makes answer, in the chain's order, as the summary names them.
struct Named {
    Responder responder;
    std::string_view name;
};
// PrintPhrase and JokeMode are absent because whyAnswered lets neither answer, so these four
// shares cover the whole total.
constexpr std::array<Named, 4> Reported = {{{Responder::PhraseBook, "phrase book"},
                                            {Responder::Keyword, "keyword"},
                                            {Responder::Numeral, "numeral"},
                                            {Responder::DontKnow, "don't know"}}};

std::string utf8(std::string_view cp895Text) { return cp895::toUtf8(cp895Text, true); }
std::string quoted(std::string_view cp895Text) { return '"' + utf8(cp895Text) + '"'; }

// The whole must not be 0; summaryLine deals with an empty tally before it calls this. 1 of 3
// gives "33.3 %".
std::string percent(std::size_t part, std::size_t whole) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

std::string count(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Meant for a verdict whose keyword was found. The input word is cut from the normalised line,
// because k.word counts the words of that line and not of the one typed.
std::string keywordEvidence(const Verdict& v) {
    const KeywordMatch& k = v.keyword;
    std::string s = "  keyword: " + std::string(DictionaryFile) + ":" + std::to_string(k.line) + " " +
                    quoted(k.entry) + " - ";
    const ShortStr word = nthField(' ', v.input, static_cast<std::int16_t>(k.word));
    switch (k.kind) {
    case MatchKind::Phrase:
        return s + "the phrase " + quoted(k.form) + " stands in the line\n";
    case MatchKind::Word:
        return s + "input word " + std::to_string(k.word) + " " + quoted(word) + " is the word itself\n";
    default:
        s += "input word " + std::to_string(k.word) + " " + quoted(word) + " is the form " + quoted(k.form);
        // The prefix is spoken of only for an entry whose class takes prefixes; for the others "no
        // prefix" would tell nothing.
        if (takesPrefixes(entryClass(k.entry)))
            s += k.prefix.empty() ? ", no prefix" : ", prefix " + quoted(k.prefix);
        return s + "\n";
    }
}

// The program directory and the role, as a visit would have them, for as long as the command runs.
class VisitSetting {
public:
    // The old values are saved in the initialisers, before the body overwrites the globals: dir_
    // is the directory to go back to, not the new one. A directory "data" is set as "data/".
    VisitSetting(const std::string& dir, bool patient) : dir_(programDir), role_(settings.role) {
        programDir = dir.ends_with('/') ? dir : dir + "/";
        settings.role = patient ? Role::PatientMode : Role::NormalMode;
    }
    // A copy would restore the globals a second time, at the end of its own life, so there is
    // none.
    VisitSetting(const VisitSetting&) = delete;
    VisitSetting& operator=(const VisitSetting&) = delete;
    ~VisitSetting() {
        programDir = dir_;
        settings.role = role_;
    }

private:
    std::string dir_;
    Role role_;
};

}  // namespace

Verdict whyAnswered(const ShortStr& normalised) {
    Verdict v;
    v.input = normalised;
    // The callback returns true at the responder that takes the line. Each lookup leaves its
    // result in the verdict, so the evidence is that of the same search that decided.
    v.responder = runAnswerChain([&](Responder r) {
        switch (r) {
        case Responder::PrintPhrase:
        case Responder::JokeMode:
            return false;  // the visit's own, not the data set's
        case Responder::PhraseBook:
            v.records = findStandardRecords(normalised);
            return !v.records.empty();
        case Responder::Keyword:
            v.keyword = findKeywordDetailed(normalised);
            return v.keyword.line != 0;
        case Responder::Numeral:
            v.numeral = findNumeral(normalised);
            return static_cast<bool>(v.numeral);
        case Responder::DontKnow:
            break;
        }
        // DontKnow comes here and takes whatever the others left, so a line always gets a verdict.
        return true;
    });
    return v;
}

// Shows the normalised line first, since the lookups worked on that and not on the line as typed.
std::string describeVerdict(const Verdict& v) {
    std::string s = "  normalised: " + quoted(v.input) + "\n";
    switch (v.responder) {
    case Responder::PhraseBook: {
        // The role picks the book, so the role must still be the one the lookup ran under. Several
        // records may share a key, and each gets its own line.
        const std::string book(roleFile("zasoba/standard.pdr", "zasoba/pstndard.pdr"));
        for (const StandardRecord& r : v.records)
            s += "  phrase book: " + book + ":" + std::to_string(r.keyLine) + " (record " +
                 std::to_string(r.record) + ") has the line as its key\n";
        return s;
    }
    case Responder::Keyword:
        return s + keywordEvidence(v);
    case Responder::Numeral:
        if (v.numeral.kind == NumeralKind::Listed)
            return s + "  numeral: zasoba/cislovky.pdr:" + std::to_string(v.numeral.line) + " " +
                   quoted(v.numeral.text) + " stands in the line\n";
        return s + "  numeral: input word " + std::to_string(v.numeral.word) + " " + quoted(v.numeral.text) +
               " is a number\n";
    case Responder::PrintPhrase:
    case Responder::JokeMode:
    case Responder::DontKnow:
        break;
    }
    return s + "  don't know: no phrase-book key, keyword or numeral\n";
}

// Empty and skipped lines have counters of their own and are not in this sum, so they do not lower
// the shares in the summary.
std::size_t Tally::total() const {
    std::size_t n = 0;
    for (const std::size_t a : answered) n += a;
    return n;
}

// With two lines for the phrase book, one for a keyword and one for none, this gives "4 lines:
// phrase book 50.0 %, keyword 25.0 %, numeral 0.0 %, don't know 25.0 % - phrase book or keyword
// 75.0 %".
std::string summaryLine(const Tally& t) {
    const std::size_t total = t.total();
    std::string s;
    if (total == 0) {
        s = "no line to answer";
    } else {
        s = count(total, "line", "lines") + ":";
        const auto share = [&](Responder r) { return t.answered[static_cast<std::size_t>(r)]; };
        for (const Named& r : Reported) {
            // Only the first share follows the colon; after it the text ends in a percent sign,
            // and a comma is put in.
            s += s.back() == ':' ? " " : ", ";
            s += r.name;
            s += ' ' + percent(share(r.responder), total);
        }
        // Taken from the counts and not from the rounded shares, so it may differ from their sum
        // in the last digit.
        const std::size_t understood = share(Responder::PhraseBook) + share(Responder::Keyword);
        s += " - phrase book or keyword " + percent(understood, total);
    }
    std::vector<std::string> left;
    if (t.endings > 0) left.push_back(count(t.endings, "empty line (it ends the visit)", "empty lines (they end the visit)"));
    if (t.skipped > 0) left.push_back(count(t.skipped, "line skipped", "lines skipped"));
    for (std::size_t i = 0; i < left.size(); ++i) s += (i == 0 ? "; left out: " : ", ") + left[i];
    return s + "\n";
}

// Gives nullopt, with the reason in whyNot, when the line cannot be typed at all. Characters left
// out and a cut at the limit do not refuse it; they are noted in the result.
std::optional<TypedLine> typedLine(std::string_view utf8Text, std::string& whyNot) {
    TypedLine line;
    std::string bytes;
    while (!utf8Text.empty()) {
        // Kept for the message, because nextCodePoint moves the view on as it reads.
        const auto before = static_cast<std::uint8_t>(utf8Text.front());
        const auto c = cp895::nextCodePoint(utf8Text);
        if (!c) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", before);
            whyNot = std::string("malformed UTF-8 (byte ") + hex + ")";
            return std::nullopt;
        }
        // the editor's own rules: a typographic character as its plain counterpart, and a character
        // with neither a byte of the code page nor a counterpart (an emoji) not at all
        const std::string typed = cp895::typedBytes(*c);
        if (typed.empty() && *c >= 0x80) {
            line.dropped.push_back(*c);
            continue;
        }
        // Only a character below U+0080 gets here, and it refuses the whole line where a higher
        // one is merely left out.
        if (typed.empty()) {
            whyNot = describeChar(*c) + " cannot be typed: it is not in the Kamenicky code page";
            return std::nullopt;
        }
        bytes += typed;
    }
    // The limit counts the bytes after conversion, so characters left out take up no room.
    if (bytes.size() > MaxInputLength) {
        bytes.resize(MaxInputLength);
        line.cut = true;
    }
    line.text = ShortStr(bytes);
    return line;
}

// Answers the lines given as arguments, or those read from in when there are none. A skipped line
// does not change the exit code; a data file that cannot be read, or output that fails, does.
int whyCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    const Arguments a = parseArguments(args, {"--patient", "--summary", "--help", "-h"});
    // Help is given only when no argument is wrong; otherwise misfits below has the say.
    if ((a.has("--help") || a.has("-h")) && a.wrong.empty()) {
        out << whyHelp();
        return out ? Ok : UsageOrIoError;
    }
    // At least one positional argument is required here, which is what makes positional[0] valid
    // below.
    if (misfits(err, a, 1, SIZE_MAX, "why takes DIR [--patient] [--summary] [--] [LINE ...], or --help"))
        return UsageOrIoError;
    const std::string& dir = a.positional[0];
    const std::vector<std::string> lines(a.positional.begin() + 1, a.positional.end());
    const bool summary = a.has("--summary");
    if (!std::filesystem::is_directory(dir)) return ioError(err, "read", dir, DosError::PathNotFound);

    const VisitSetting visit(dir, a.has("--patient"));
    Tally tally;
    std::size_t number = 0;
    auto one = [&](std::string_view given) {
        ++number;
        // std::getline takes off the LF alone, so a line ended by CR LF still carries its CR.
        if (!given.empty() && given.back() == '\r') given.remove_suffix(1);
        std::string whyNot;
        const std::optional<TypedLine> typed = typedLine(given, whyNot);
        if (!typed) {
            err << "pdr: input line " << number << ": " << whyNot << "; the line is skipped\n";
            ++tally.skipped;
            return;
        }
        std::string report = std::string(given) + "\n";
        for (const char32_t c : typed->dropped)
            report += "  left out: " + describeChar(c) + ", which the editor does not take\n";
        if (typed->cut)
            report += "  cut to " + std::to_string(MaxInputLength) + " characters: the editor takes no more\n";
        // Tested after the conversion, so a line of nothing but left-out characters counts as
        // empty too.
        if (trimBlanks(typed->text).empty()) {
            ++tally.endings;
            report += "  an empty line: it ends the visit, nothing answers it\n";
        } else {
            const Verdict v = whyAnswered(normalizeInput(typed->text));
            tally.add(v.responder);
            report += describeVerdict(v);
        }
        // With --summary the report is built and dropped, but the counting is the same, and
        // skipped lines are still told on err.
        if (!summary) out << report;
    };
    try {
        if (!lines.empty()) {
            for (const std::string& line : lines) one(line);
        } else {
            for (std::string line; std::getline(in, line);) one(line);
        }
    } catch (const RuntimeError& e) {
        // Leaves before the summary, so no shares are given for a run that broke off; reports
        // already written stay.
        return ioError(err, "read", e.fileName, e.code);
    }
    if (summary) out << summaryLine(tally);
    return out ? Ok : UsageOrIoError;
}

}  // namespace brondel::pdr
