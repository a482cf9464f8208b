/*
 * Puts together the help text of pdr from fixed pieces of prose and two parts worked out at run
 * time. helpText joins the pieces in reading order and inserts the signs that cannot be stored,
 * asked of unstorableReason, and a table of the word classes, taken from ClassHelps. The encoder
 * and the forms report use these same sources, so those parts of the help follow them; numbers and
 * names inside the prose have to be changed by hand. whyHelp gives out one piece alone.
 */
#include "tools/pdr/help.h"

#include <cstdint>

#include "platform/cp895.h"
#include "tools/pdr/source_text.h"
#include "tools/pdr/class_help.h"

namespace brondel::pdr {

namespace {

// A raw string, so line breaks, quotes and backslashes are printed as they stand here; a closing
// parenthesis followed at once by a double quote would end it early. The text ends with a line
// end, so the next piece can be joined without a separator. Both hold for the other pieces too.
constexpr const char* Intro = R"(pdr - the data tool of BRONDEL

Everything BRONDEL says, and the words it understands, lives in the data files
of its program directory. They are written as plain text under data/ of the
source tree (UTF-8, one line per line, LF or CR LF line ends), and the build
turns each into the form the programs read. pdr does that, and back, and checks
a whole data set.

COMMANDS
  pdr encode SRC.txt DEST.pdr
      Text to a response file: each character becomes its byte of the
      Kamenicky code page (895), the bytes are scrambled, filler bytes are
      sprinkled in, lines end with CR LF. A character that cannot be stored is
      reported as file:line: with the character, and then nothing is written.
  pdr decode [--credits] SRC.pdr [DEST.txt]
      A response file back to text; to standard output without DEST.
      --credits reads it as the credits viewer does (it keeps one more byte
      value as text).
  pdr keys SRC.txt DEST.key
      A keyboard layout source (below) to the 184-byte layout file.
  pdr defaults DIR [--keep]
      Writes DIR/brondel.cfg and DIR/plugins/0brondel.pfg with the settings of
      setup's "ORIGINALNE NASTAVENIE". --keep leaves the files that exist
      alone (a missing plugin file is then made to match brondel.cfg).
  pdr check DIR [--unbuilt-plugin NAME]...
      Checks the data set of the program directory DIR and prints every
      problem as file:line: what is wrong.
      Errors: a missing or unreadable file; a stored line over 255 bytes, a
      byte 26 inside a file, a control code; answer files that do not run
      parallel to the dictionary; a "#" line naming no dictionary line; a "*"
      line naming no executable file in plugins/; a dictionary word,
      phrase-book key or numeral that no input can ever equal (a capital,
      punctuation, two blanks in a row, a blank outside class Q); records cut
      short; a date key that is no date; a puzzle without ":", without a
      phrase or too long for its row; layouts not of 184 bytes, settings files
      not of 12 and 6.
      Warnings: an unknown class or none; a repeated dictionary line; a
      redirect whose target answers with a "#" or "*" line; bytes behind the
      184, 12 or 6 that are never read.
      --unbuilt-plugin NAME: a missing plugin NAME is only a warning (for a
      build that leaves it out).
)";

// `pdr why --help` prints this part alone.
constexpr const char* Why = R"(  pdr why DIR [--patient] [--summary] [--] [LINE ...]
  pdr why --help
      Which responder of the answer chain would answer each LINE, or each
      line of standard input (UTF-8) when no LINE is given. For every line
      it prints the line, its normalised form (as the conversation makes it,
      of the editor's 74 characters at most), and then one of:
        phrase book: FILE:N (record R) has the line as its key
        keyword: zasoba/slovicka.pdr:N "word|CLASS" - and the input word,
                 the form and the prefix that matched, or the Q phrase
        numeral: zasoba/cislovky.pdr:N "line" stands in the line,
                 or: input word K "12" is a number
        don't know
      Line N of zasoba/NAME.pdr is line N of data/zasoba/NAME.txt. A line
      is taken as the editor takes it: the typographic characters of
      today's systems as their plain counterparts (… as ..., „ “ ” as ",
      ‚ ‘ ’ as ', – — as -, the non-breaking space as a blank, € as EUR),
      and a character with neither a byte of the code page nor a
      counterpart (an emoji) left out, which is told. Words, keys and
      numerals are compared without diacritics, as in a visit. A line
      empty after trimming ends a visit and is counted apart; a line with a
      control code (a tab) or malformed UTF-8 is reported and skipped. Only
      the answer chain is asked: the dot-commands, the print phrases, the
      joke modes and the reaction to repeated lines come before it in a
      visit.
      --patient: the patient-mode phrase book (pstndard).
      --summary: only the share of the lines each responder answers, and
      the share answered by the phrase book or a keyword.
      --: what follows is a LINE, even when it begins with "-".
      --help: this part of the help alone.
)";

// Describes what formsReport does, in the same order: the word, the bare forms, then one group for
// each prefix. The nine prefixes are written out here and again in Rest, while the report takes
// them from VerbPrefixes, so a change there needs both texts changed.
constexpr const char* Forms = R"(  pdr forms WORD CLASS
      Every form the word class CLASS builds from WORD, as the keyword
      recognizer compares them, one a line: the word itself first, then
      the forms without a prefix and, for PEKNY and SLOVESO1, the forms
      behind each of the prefixes ne pre vy za pri od na po pred. The
      forms are built from the word without its diacritics, since the
      comparison folds them on both sides. CLASS may be written in small
      letters. Class Q builds no forms: its phrase is looked for anywhere
      in the line; an unknown class, or none (""), matches by the exact
      word alone.
)";

// The last sentence ends in a colon because helpText adds the line of signs directly behind it, so
// new text has to go before that sentence.
constexpr const char* Commands = R"(  pdr --help, pdr help
      This text.
  pdr --version
      The version of BRONDEL the tool belongs to.

  Exit codes: 0 all well (warnings may have been told), 1 problems found,
  2 a usage or I/O error.

THE SOURCE TREE
  data/zasoba/NAME.txt                    -> zasoba/NAME.pdr
  data/plugins/data/tajnicka/tajnicka.txt -> plugins/data/tajnicka/tajnicka.pdr
  data/keybs/NAME.txt                     -> keybs/NAME.key
  data/INFO/*                             -> INFO/ (copied as they are)
  The build also writes brondel.cfg and plugins/0brondel.pfg, but only when
  they are missing, so the settings made with setup survive a rebuild.

WHAT CAN BE STORED
  Printable ASCII; the Czech and Slovak letters of the code page
  (á ä č ď é ě í ĺ ľ ň ó ô ö ŕ ř š ť ú ů ü ý ž and their capitals); the
  code page's signs: shades, box drawing, Greek letters, mathematical signs.
  Not: control codes (a tab neither); characters outside the code page
  (typographic quotes and dashes, the euro sign); and the few signs whose
  scrambled byte would read as filler, a line end or the end of the file:
)";

// Stands between the line of signs and the class table: its first sentence still belongs to what
// can be stored, and its last one introduces the rows that follow. The 255 repeats MaxStoredLine
// of the encoder, which counts code page bytes, one for each character.
constexpr const char* Middle = R"(  At most 255 characters a line. The programs show letters with diacritics,
  but everything BRONDEL itself says is written without them.

THE RESPONSE FILES (zasoba/)
  Most come in pairs: the normal-mode file (you are the patient and Dufo
  answers) and its patient-mode twin (you play the psychiatrist and the
  program is the patient; most of its lines are said as "> " and the line in
  small letters). One line a line; blank lines count.

  slovicka     The dictionary, one entry a line: word|CLASS. The word is
               compared with each word of the user's line, which is in small
               letters, without punctuation, with single blanks; so write it
               in small letters, without ;.,:"'-=/!?<>+*()[]% and without
               blanks (class Q excepted). Letters with diacritics and without
               are alike to the comparison, on both sides (á ä as a, č as c,
               ľ ĺ as l, ô ó as o, and so on), so one entry serves a line
               typed either way; this holds for the phrase book and the
               numerals too. The first entry from the top that matches is
               answered; pdr forms shows what a class makes of a word. The
               classes, their model words, and what they are for:
)";

// Goes on in the middle of the slovicka entry, so the first lines are indented to that entry's
// text and not like a new one. Being raw, the string shows \35 as typed; in an ordinary literal
// that would be an octal escape for the byte 29. The 92 pairs of a layout fill its 184 bytes at
// two bytes a pair. DataSetTest shows the record sizes at work: its phrase book is one record of
// seven lines (key, five answers, separator), its days files one of four.
constexpr const char* Rest = R"(               PEKNY and SLOVESO1 also take the prefixes ne, pre, vy, za, pri,
               od, na, po, pred. A class may be written in small letters; an
               unknown class, or none, matches the exact word alone.
  slova001-003 The three answer files (patient mode: plova001-003). Line n of
               each answers dictionary line n, so the four files run parallel
               and have as many lines; one of the three is drawn for every
               answer. Besides a line to say, an answer line may be
                 *name        start the plugin plugins/name (*tajnicka)
                 #word|CLASS  say the answer of that dictionary line,
                              written exactly as it stands there; that
                              answer is said as it is, a "*" or "#" too.
  standard     The phrase book (pstndard): records of seven lines: the key,
               which is the whole user's line in normalised form (small
               letters, no punctuation, single blanks); five answers; a
               separator line that is not read.
  cislovky     Numeral words: one that stands anywhere in the line (inside a
               longer word too) makes the answer come from num (pnum).
  dianie       Event remarks (pdianie), said now and then as "< remark >".
  dontknow     When nothing was recognised (pdntknow).
  diagnoza     The closing "Diagnoza - ..." of a visit;
  liecba       and "Liecba   - ...".
  goodbye      Farewells (pgoodbye).
  days         Greetings for dates (pdays): records of four lines: the date
               as day.month. without leading zeros and year (5.1., 24.12.),
               then three greetings.
  present      Ordinary greetings (ppresent).
  continue     Said when a plugin has returned (pontinue).
  gurzun       The swearing mode; magyar: the Hungarian mode.
  kreditz      The credits: the first character of a line is its colour and
               never shown: "$" for a heading in light green, anything else
               (a blank) for green.

THE PUZZLES (plugins/data/tajnicka/tajnicka.txt)
  One puzzle a line: clue:PHRASE. The player guesses the phrase's letters
  (compared in upper case); blanks, commas and full stops are shown at once.
  Clue and phrase together at most 77 characters.

KEYBOARD LAYOUTS (data/keybs/*.txt)
  ibm, svkty, svktz, czety, czetz, czeam (setup's KLAVESNICA). One pair a
  line: the key as the keyboard sends it, blanks, the character it becomes:
      2  ľ
      @  2
  A code is one character or a number: \NNN in decimal, \xHH in hexadecimal.
  "#" starts a comment to the end of the line, so the key "#" itself is
  written \35. At most 92 pairs; of two pairs for one key the later wins.
  Codes 0 to 19, 27 (ESC) and 32 (the space) are never translated. A key
  that becomes 0 starts an extended key, one that becomes 13 ends the line,
  one that becomes 8 is a backspace.
)";

}  // namespace

std::string helpText() {
    std::string text = std::string(Intro) + Why + Forms + Commands;
    std::string signs;
    // Asks about the upper half alone: DEL, which is refused as well, lies below it and falls
    // under the control codes named in the text. 0xFF is left out, as in the encoder test's sweep.
    for (int b = 0x80; b < 0xFF; ++b)
        if (unstorableReason(static_cast<std::uint8_t>(b)) != nullptr) {
            // The blank goes before every sign but the first, so the line has none at its end. The
            // 18 signs the encoder test counts make 2 + 18 + 17 = 37 characters.
            if (!signs.empty()) signs += ' ';
            signs += cp895::utf8(cp895::glyph(static_cast<std::uint8_t>(b)));
        }
    text += "  " + signs + "\n" + Middle;
    // The rows come in the order of the table, which formsReport indexes by class number, so the
    // table cannot be sorted anew for the sake of the help.
    for (const ClassHelp& c : ClassHelps) {
        std::string row = "    " + std::string(c.name);
        // Pads to the model column, but resize also cuts: the name has ten places after the four
        // blanks. PEKNY ends at 9 and gets five blanks; its model pekny ends at 19 and gets eight
        // more, up to 27.
        row.resize(14, ' ');
        row += c.model;
        // Widths are counted in bytes, so a model with diacritics would shift the column behind
        // it. A class without a model, such as Q, gets blanks through the whole column.
        row.resize(27, ' ');
        // Added after the last resize, so a long description is neither cut nor wrapped: the one
        // for class D has 50 characters and reaches column 77.
        text += row + std::string(c.what) + "\n";
    }
    return text + Rest;
}

// The same constant as in helpText, so the short help and the full one cannot drift apart. The
// result begins with the indented usage line, without the title of the tool.
std::string whyHelp() { return Why; }

}  // namespace brondel::pdr
