// `pdr why`: which responder of the answer chain would answer a line, asked of the responders
// themselves. A line is normalised as the conversation loop normalises it and handed down the chain
// (engine/answer_chain.h) to the phrase book, the keyword recognizer and the numerals, each through its
// own "would you answer" function; what none of them takes gets a don't-know answer. Nothing is said and
// nothing is drawn at random. Only what the data set answers is asked: the print phrases and the joke
// modes of the chain, and the dot-commands and the reaction to repeated lines before it, are the
// visit's own, and a line that is empty after trimming ends the visit without an answer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/short_str.h"
#include "engine/answer_chain.h"
#include "engine/numerals.h"
#include "engine/phrase_book.h"
#include "engine/recognizer.h"

namespace brondel::pdr {

// What answers one normalised line, and the evidence. The role and the program directory are those in
// force (settings.role, programDir); a missing data file throws the run-time error as in a visit.
struct Verdict {
    ShortStr input;  // the normalised line
    Responder responder = Responder::DontKnow;
    std::vector<StandardRecord> records;  // PhraseBook: every record with the line as its key
    KeywordMatch keyword;                 // Keyword
    NumeralMatch numeral;                 // Numeral
};
Verdict whyAnswered(const ShortStr& normalised);

// The verdict as the command prints it: indented lines naming the file, the line and what matched,
// UTF-8, each ended by a line end.
std::string describeVerdict(const Verdict& v);

// The lines answered by each responder; the lines that end a visit are counted apart.
struct Tally {
    std::array<std::size_t, AnswerChain.size()> answered{};
    std::size_t endings = 0;  // empty after trimming: they end the visit
    std::size_t skipped = 0;  // not convertible to the code page
    void add(Responder r) { ++answered[static_cast<std::size_t>(r)]; }
    std::size_t total() const;
};
// "N lines: phrase book 21.0 %, keyword 62.5 %, numeral 3.1 %, don't know 13.4 % - phrase book or
// keyword 83.5 %", and what was left out behind it.
std::string summaryLine(const Tally& t);

// A line given in UTF-8 as the user would type it, taken as the editor takes it: its code-page bytes,
// a typographic character as its plain counterpart ("..." for the ellipsis), a character with neither
// (an emoji) left out; nullopt with the reason for a control code or malformed UTF-8. The editor takes
// at most MaxInputLength characters; the rest is cut.
struct TypedLine {
    ShortStr text;
    bool cut = false;
    std::vector<char32_t> dropped;  // the characters left out
};
std::optional<TypedLine> typedLine(std::string_view utf8, std::string& whyNot);

// pdr why DIR [--patient] [--summary] [--] [LINE ...]: the lines from the command line, or from `in`
// one a line when none are given; pdr why --help: its part of the help. Returns the pdr exit code.
int whyCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace brondel::pdr
