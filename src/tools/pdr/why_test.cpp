/*
 * Runs `pdr why` on a small data set written anew for each test and compares its verdicts with
 * texts spelled out here. The files in the constructor and those texts belong together: a line
 * added to a file shifts the record and line numbers that the tests expect. Calls mostly go
 * through why(), which supplies the command name and the directory and keeps the output of one
 * call apart from the next. The role and the program directory are global, so the tests also check
 * that a call leaves them as they were.
 */
#include "tools/pdr/why.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/files.h"
#include "settings/settings.h"
#include "tools/pdr/commands.h"
#include "tools/pdr/data_set_fixture.h"

namespace brondel::pdr {
namespace {

// The three files the answer chain asks before its don't-know: the phrase books, the dictionary and
// the numeral list. The answer files are never read by `why`.
class Why : public test::DataSetTest {
protected:
    Why() {
        writeText("zasoba/standard.pdr",
                  "dobry den\na\nb\nc\nd\ne\n-\n"
                  "pes\na\nb\nc\nd\ne\n-\n"
                  "ahoj\na\nb\nc\nd\ne\n-\n"
                  "dobry den\nf\ng\nh\ni\nj\n-\n");
        writeText("zasoba/pstndard.pdr", "sadnite si\na\nb\nc\nd\ne\n-\n");
        // The order of the entries decides verdicts: with "mama" moved above "pes", a line holding
        // both would report another entry.
        writeText("zasoba/slovicka.pdr",
                  "pes|CH\nspi|SLOVESO1\nako sa mas|Q\nmama|Z\npekny|PEKNY\ntúži|SLOVESO1\n");
        writeText("zasoba/cislovky.pdr", "\ndva\ntisic\n");
    }

    // Turns {"pes"} into {"why", DIR, "pes"}, with `input` in the place of standard input. Both
    // streams are emptied first, so a test that calls it several times sees the output of the last
    // call alone.
    int why(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"why", dir.string()});
        std::istringstream in(input);
        out.str({});
        err.str({});
        return whyCommand(args, in, out, err);
    }

    std::ostringstream out, err;
};

TEST_F(Why, NamesTheResponderThatAnswersAndWhatItMatched) {
    struct Case {
        const char* line;
        const char* normalised;
        const char* answer;
    };
    const Case cases[] = {
        {"Dobry   den!!", "dobry den",
         "phrase book: zasoba/standard.pdr:1 (record 1) has the line as its key\n"
         "  phrase book: zasoba/standard.pdr:22 (record 4) has the line as its key"},
        // the phrase book comes before the keyword that the same line holds
        {"Pes.", "pes", "phrase book: zasoba/standard.pdr:8 (record 2) has the line as its key"},
        {"mam pesa", "mam pesa",
         "keyword: zasoba/slovicka.pdr:1 \"pes|CH\" - input word 2 \"pesa\" is the form \"pesa\""},
        {"pes a mama", "pes a mama",
         "keyword: zasoba/slovicka.pdr:1 \"pes|CH\" - input word 1 \"pes\" is the word itself"},
        // the earliest entry wins, whichever input word matched it
        {"mama ma psa pesovi", "mama ma psa pesovi",
         "keyword: zasoba/slovicka.pdr:1 \"pes|CH\" - input word 4 \"pesovi\" is the form \"pesovi\""},
        {"ty nespis", "ty nespis",
         "keyword: zasoba/slovicka.pdr:2 \"spi|SLOVESO1\" - input word 2 \"nespis\" is the form \"nespis\", "
         "prefix \"ne\""},
        {"spim", "spim",
         "keyword: zasoba/slovicka.pdr:2 \"spi|SLOVESO1\" - input word 1 \"spim\" is the form \"spim\", no prefix"},
        {"Ahoj, ako sa mas?", "ahoj ako sa mas",
         "keyword: zasoba/slovicka.pdr:3 \"ako sa mas|Q\" - the phrase \"ako sa mas\" stands in the line"},
        {"to je prepekne", "to je prepekne",
         "keyword: zasoba/slovicka.pdr:5 \"pekny|PEKNY\" - input word 3 \"prepekne\" is the form \"prepekne\", "
         "prefix \"pre\""},
        // forms are built and compared without diacritics, on both sides
        {"TÚŽIM ťa", "túžim ťa",
         "keyword: zasoba/slovicka.pdr:6 \"túži|SLOVESO1\" - input word 1 \"túžim\" is the form \"tuzim\", no prefix"},
        {"tuzim ta", "tuzim ta",
         "keyword: zasoba/slovicka.pdr:6 \"túži|SLOVESO1\" - input word 1 \"tuzim\" is the form \"tuzim\", no prefix"},
        {"Ťa prepeknú", "ťa prepeknú",
         "keyword: zasoba/slovicka.pdr:5 \"pekny|PEKNY\" - input word 2 \"prepeknú\" is the form \"prepeknu\", "
         "prefix \"pre\""},
        {"Ahoj, áko sa máš?", "ahoj áko sa máš",
         "keyword: zasoba/slovicka.pdr:3 \"ako sa mas|Q\" - the phrase \"ako sa mas\" stands in the line"},
        {"Ďobrý deň!", "ďobrý deň",
         "phrase book: zasoba/standard.pdr:1 (record 1) has the line as its key\n"
         "  phrase book: zasoba/standard.pdr:22 (record 4) has the line as its key"},
        // typographic characters as the editor takes them: a dash between words parts them
        {"„Dobrý–deň…“", "dobrý deň",
         "phrase book: zasoba/standard.pdr:1 (record 1) has the line as its key\n"
         "  phrase book: zasoba/standard.pdr:22 (record 4) has the line as its key"},
        {"pes\u00A0a mama", "pes a mama",
         "keyword: zasoba/slovicka.pdr:1 \"pes|CH\" - input word 1 \"pes\" is the word itself"},
        {"mám 5 €", "mám 5 eur", "numeral: input word 2 \"5\" is a number"},
        // the blank list line matches nothing; "dva" stands inside a longer word
        {"mam dvadsat rokov", "mam dvadsat rokov", "numeral: zasoba/cislovky.pdr:2 \"dva\" stands in the line"},
        // a list line is looked for before the number words
        {"7 a tisic", "7 a tisic", "numeral: zasoba/cislovky.pdr:3 \"tisic\" stands in the line"},
        {"mam 12a alebo 25 rokov", "mam 12a alebo 25 rokov", "numeral: input word 4 \"25\" is a number"},
        {"to je $FF", "to je $ff", "numeral: input word 3 \"$ff\" is a number"},
        {"Neviem", "neviem", "don't know: no phrase-book key, keyword or numeral"},
        {"???", "", "don't know: no phrase-book key, keyword or numeral"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(why({c.line}), Ok) << c.line << err.str();
        // The echo is the line as typed, before normalising. The two blanks before the answer are
        // added here, so an answer with two records spells those of its second line itself.
        EXPECT_EQ(out.str(), std::string(c.line) + "\n  normalised: \"" + c.normalised + "\"\n  " + c.answer + "\n")
            << c.line;
        EXPECT_TRUE(err.str().empty()) << err.str();
    }
}

TEST_F(Why, PatientModeAsksThePatientsPhraseBook) {
    // "dobry den" is a key of zasoba/standard.pdr, yet it falls through to don't-know, because
    // that book is not asked in patient mode.
    ASSERT_EQ(why({"--patient", "Sadnite si!", "dobry den"}), Ok);
    EXPECT_EQ(out.str(),
              "Sadnite si!\n  normalised: \"sadnite si\"\n"
              "  phrase book: zasoba/pstndard.pdr:1 (record 1) has the line as its key\n"
              "dobry den\n  normalised: \"dobry den\"\n"
              "  don't know: no phrase-book key, keyword or numeral\n");
    // and the role is back as it was
    EXPECT_EQ(settings.role, defaultSettings().role);
    // This key stands in the patient's book alone, so a role left over from the first call would
    // show as a match.
    ASSERT_EQ(why({"sadnite si"}), Ok);
    EXPECT_NE(out.str().find("don't know"), std::string::npos) << out.str();
}

TEST_F(Why, LeavesOutWhatTheEditorDoesNotTake) {
    // Leaving out the emoji leaves a blank at the end, which normalising trims: "ahoj " still
    // finds the key "ahoj".
    ASSERT_EQ(why({"ahoj \U0001F600"}), Ok);
    EXPECT_EQ(out.str(), "ahoj \U0001F600\n  left out: \"\U0001F600\" (U+1F600), which the editor does not take\n"
                         "  normalised: \"ahoj\"\n"
                         "  phrase book: zasoba/standard.pdr:15 (record 3) has the line as its key\n");
    EXPECT_TRUE(err.str().empty()) << err.str();
}

TEST_F(Why, ReadsStandardInputWhenNoLineIsGivenAndSumsUp) {
    // Eight lines: the first has to match without its CR, the fourth and fifth are empty or blank
    // and the sixth holds a tab, which leaves five to answer.
    const std::string lines = "ahoj\r\nspim\npes a mama\n\n   \nhm\tco\n-5 stupnov\nneviem\n";
    ASSERT_EQ(why({}, lines), Ok);
    const std::string each = out.str();
    EXPECT_NE(each.find("ahoj\n  normalised: \"ahoj\"\n  phrase book:"), std::string::npos) << each;
    EXPECT_NE(each.find("\n\n  an empty line: it ends the visit, nothing answers it\n"), std::string::npos) << each;
    EXPECT_NE(each.find("-5 stupnov\n  normalised: \"5 stupnov\"\n  numeral: input word 1 \"5\""),
              std::string::npos)
        << each;
    EXPECT_EQ(each.find("hm"), std::string::npos) << each;
    // The number 6 includes the two empty lines before it. A skipped line is reported on `err` and
    // leaves the exit code at Ok.
    EXPECT_EQ(err.str(), "pdr: input line 6: a tab (U+0009) cannot be typed: it is not in the Kamenicky code "
                         "page; the line is skipped\n");

    ASSERT_EQ(why({"--summary"}, lines), Ok);
    // The shares are of the five answered lines, not of the eight read: one phrase-book line is
    // 1/5 = 20.0 %, two keyword lines are 40.0 %.
    EXPECT_EQ(out.str(),
              "5 lines: phrase book 20.0 %, keyword 40.0 %, numeral 20.0 %, don't know 20.0 % - phrase book or "
              "keyword 60.0 %; left out: 2 empty lines (they end the visit), 1 line skipped\n");

    // `--` ends the options, so a line that starts with a dash is taken as a line.
    ASSERT_EQ(why({"--summary", "--", "-5 stupnov"}), Ok);
    EXPECT_EQ(out.str(),
              "1 line: phrase book 0.0 %, keyword 0.0 %, numeral 100.0 %, don't know 0.0 % - phrase book or "
              "keyword 0.0 %\n");
    // With nothing answered there is no total to divide by, so a sentence replaces the
    // percentages.
    ASSERT_EQ(why({"--summary"}, ""), Ok);
    EXPECT_EQ(out.str(), "no line to answer\n");
}

TEST_F(Why, TakesALineAsTheEditorWouldCutIt) {
    // the editor takes 74 characters, so the keyword behind them is never typed
    const std::string line = std::string(72, 'x') + " pes";
    // The line has 72 + 4 = 76 characters; the cut at 74 leaves " p", which matches no keyword.
    // The echo still shows all 76.
    ASSERT_EQ(why({line}), Ok);
    EXPECT_EQ(out.str(), line + "\n  cut to 74 characters: the editor takes no more\n  normalised: \"" +
                             std::string(72, 'x') + " p\"\n  don't know: no phrase-book key, keyword or numeral\n");
}

TEST_F(Why, FailsCleanlyOnAMissingDirectoryOrFileAndRestoresTheProgramDirectory) {
    const std::string before = programDir;
    std::filesystem::remove(dir / "zasoba/cislovky.pdr");
    EXPECT_EQ(why({"pes"}), Ok);  // the phrase book answers before the numeral list is needed
    // "xyz" is neither key nor keyword, so it is the first line to need the missing list. What was
    // printed for "pes" stays on `out`.
    EXPECT_EQ(why({"pes", "xyz", "mama"}), UsageOrIoError);
    EXPECT_NE(out.str().find("pes\n"), std::string::npos);
    EXPECT_EQ(err.str(), "pdr: cannot read " + programDir + "zasoba/cislovky.pdr (DOS error 2, file not found)\n");
    EXPECT_EQ(programDir, before);

    std::ostringstream o, e;
    std::istringstream in;
    // A missing directory is DOS error 3, where the missing file above was error 2; both end in
    // the same exit code as an unknown option.
    EXPECT_EQ(whyCommand({"why", (dir / "none").string(), "pes"}, in, o, e), UsageOrIoError);
    EXPECT_NE(e.str().find("DOS error 3"), std::string::npos) << e.str();
    EXPECT_EQ(whyCommand({"why", dir.string(), "--bogus"}, in, o, e), UsageOrIoError);
    EXPECT_NE(e.str().find("no option --bogus"), std::string::npos) << e.str();
}

TEST_F(Why, IsACommandOfTheTool) {
    std::ostringstream o, e;
    EXPECT_EQ(runPdr({"why", dir.string(), "--summary", "pes", "xyz"}, o, e), Ok) << e.str();
    EXPECT_EQ(o.str(),
              "2 lines: phrase book 50.0 %, keyword 0.0 %, numeral 0.0 %, don't know 50.0 % - phrase book or "
              "keyword 50.0 %\n");
}

}  // namespace
}  // namespace brondel::pdr
