/*
 * Runs the category responders and their lookups against small response files that each test
 * writes into its own program directory. A test sets `currentInput` or the role, calls a
 * responder, and compares the lines collected by the fixture with what was expected; the lookups
 * are compared by the records and matches they return. Because the responders open their files at
 * every call, a test can rewrite a file between two calls and the next one sees the new content.
 * Where the random pick is not the subject, every candidate line is the same, so the pick cannot
 * change the result.
 */
#include "engine/responders.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "console/random.h"
#include "engine/numerals.h"
#include "engine/phrase_book.h"
#include "engine/responder_fixture.h"
#include "platform/exit.h"
#include "platform/files.h"

namespace brondel {
namespace {

using test::cp;
using test::line;

// The collected lines live in a static list that outlasts a test, so each test relies on the
// fixture's constructor to empty it and to reset the echo and the colour.
class RespondersTest : public test::ResponderTest {};

// --- the phrase book

TEST_F(RespondersTest, PhraseBookAnswersOnlyTheWholeInputAndEveryRecordWithTheKey) {
    // A record is seven lines: the key, five answers and a separator. The first and third records
    // share a key but differ in their answers, which shows which of them spoke.
    writePdr("zasoba/standard.pdr", {"dobry den", "Den!", "Den!", "Den!", "Den!", "Den!", "----",  //
                                     "ako sa mas", "Zle.", "Zle.", "Zle.", "Zle.", "Zle.", "----",  //
                                     "dobry den", "Zdar!", "Zdar!", "Zdar!", "Zdar!", "Zdar!", "----"});
    // The key is only the beginning of this input, so no record may answer.
    currentInput = "dobry den doktor";
    EXPECT_FALSE(answerStandard());
    EXPECT_TRUE(said().empty());

    currentInput = "dobry den";
    EXPECT_TRUE(answerStandard());
    EXPECT_EQ(said(), (std::vector<std::string>{line("Den!"), line("Zdar!")}));
}

TEST_F(RespondersTest, PhraseBookPicksOneOfTheFiveAnswersAndSkipsTheSeparator) {
    // The seventh line repeats the key on purpose: a reader that took separators for keys, or lost
    // count of the seven lines, would find a second match and say a second line.
    writePdr("zasoba/standard.pdr", {"ahoj", "A1", "A2", "A3", "A4", "A5", "ahoj",  //
                                     "x", "", "", "", "", "", ""});
    currentInput = "ahoj";
    std::vector<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        said().clear();
        // Fixed seeds make every run pick the same answers. The unsigned product wraps at 32 bits,
        // which spreads the seeds widely: 0, 2654435761, 1013904226 and so on.
        setRandomSeed(static_cast<std::uint32_t>(i) * 2654435761u);
        ASSERT_TRUE(answerStandard());
        // the separator, although it reads "ahoj", is no key
        ASSERT_EQ(said().size(), 1u);
        seen.push_back(said()[0]);
    }
    for (std::string_view a : {"A1", "A2", "A3", "A4", "A5"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), line(a)), seen.end()) << a;
}

TEST_F(RespondersTest, PhraseBookShortLastRecordAndEmptyKey) {
    // the last record is cut short: its answers read as empty lines
    writePdr("zasoba/standard.pdr", {"", "Nic?", "Nic?", "Nic?", "Nic?", "Nic?", "----", "hm"});
    // An empty line is a key like any other, so the empty input matches the first record.
    currentInput = "";
    EXPECT_TRUE(answerStandard());
    currentInput = "hm";
    EXPECT_TRUE(answerStandard());
    EXPECT_EQ(said(), (std::vector<std::string>{line("Nic?"), line("")}));

    // The input is still "hm", which matched just above; a file of no bytes holds no record to
    // match it.
    writeFile("zasoba/standard.pdr", "");
    EXPECT_FALSE(answerStandard());
}

TEST_F(RespondersTest, PhraseBookTellsItsRecordsWithoutSayingAnything) {
    writePdr("zasoba/standard.pdr", {"ahoj", "A1", "A2", "A3", "A4", "A5", "-",  //
                                     "hm", "B1", "B2", "B3", "B4", "B5", "-",    //
                                     "ahoj", "C1", "C2", "C3", "C4", "C5"});
    const std::vector<StandardRecord> found = findStandardRecords("ahoj");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].record, 1);
    EXPECT_EQ(found[0].keyLine, 1);
    EXPECT_EQ(found[0].answers[4], "A5");
    EXPECT_EQ(found[1].record, 3);
    EXPECT_EQ(found[1].keyLine, 15);
    // the short last record: its missing separator is no loss, its answers are all there
    EXPECT_EQ(found[1].answers[0], "C1");
    EXPECT_TRUE(findStandardRecords("ahoj hm").empty());
    EXPECT_TRUE(said().empty());
}

TEST_F(RespondersTest, PhraseBookKeysMeetTheLineWhateverItsDiacritics) {
    const std::string plainKey = "dakujem pan doktor";
    const std::string markedKey = cp("čo vás trápi");
    writePdr("zasoba/standard.pdr", {plainKey, "A", "A", "A", "A", "A", "-",  //
                                     markedKey, "B", "B", "B", "B", "B", "-"});
    struct Case {
        std::string input;
        std::uint16_t record;  // 0: none
    };
    // Folding drops the marks on both sides, so marks on the wrong letters still match, but the
    // whole line must agree: one more word or one more letter gives no record.
    const Case cases[] = {
        {cp("ďakujem pán doktor"), 1},
        {plainKey, 1},
        {cp("Ďakujem pán doktor"), 0},  // the normalised line never holds this capital; the loop lowers it
        {"co vas trapi", 2},
        {cp("čo vás trápi"), 2},
        {cp("čo vaš trapí"), 2},
        {cp("čo vás trápi dnes"), 0},
        {cp("ďakujem pán doktore"), 0},
    };
    for (const Case& c : cases) {
        const std::vector<StandardRecord> found = findStandardRecords(c.input);
        // The assertion leaves the test when the count is wrong, so `found[0]` below is read only
        // when there is a record.
        ASSERT_EQ(found.size(), c.record == 0 ? 0u : 1u) << c.input;
        if (c.record != 0) {
            EXPECT_EQ(found[0].record, c.record) << c.input;
        }
    }
    currentInput = cp("ďakujem pán doktor");
    EXPECT_TRUE(answerStandard());
    EXPECT_EQ(said(), std::vector<std::string>{line("A")});
}

// --- the numerals

TEST(NumberWord, CountsOnlyWholeWordsThatFitInThirtyTwoBits) {
    struct Case {
        std::string_view word;
        bool number;
    };
    // Decimal words end at 2147483647, while hexadecimal ones may fill all 32 bits: "$ffffffff"
    // counts and "$100000000" does not. The value decides, not the number of digits, so leading
    // zeros do no harm.
    const Case cases[] = {
        {"0", true},           {"007", true},          {"2147483647", true}, {"2147483648", false},
        {"99999999999", false}, {"00000000002147483647", true},            {"12a", false},
        {"a12", false},        {"", false},            {"$", false},         {"$ff", true},
        {"$FF", true},         {"$fF0", true},         {"$ffffffff", true},  {"$100000000", false},
        {"$0000000001", true}, {"$fg", false},         {"$$1", false},       {"1$", false},
        {"\xA0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isNumberWord(c.word), c.number) << c.word;
}

TEST_F(RespondersTest, NumeralAnswerComesForListLinesAnywhereOrNumberWords) {
    struct Case {
        std::string_view input;
        bool answered;
    };
    // The empty second line would stand in every input if it counted; "ahoj" going unanswered
    // shows that it does not.
    writePdr("zasoba/cislovky.pdr", {"dva", "", "Tri", "sto tisic"});
    writePdr("zasoba/num.pdr", {"Cisla mam rad."});
    // List lines match inside words ("dva" in "dvadsat"), but case and spacing must agree: "tri"
    // misses "Tri", and two spaces miss "sto tisic". In "12a 99999999999 7" the first two words
    // fail and the third one still counts.
    const Case cases[] = {
        {"mam 2 psov", true},  {"$ff", true},         {"12a", false},          {"99999999999", false},
        {"dvadsat", true},     {"mam dva psy", true}, {"tri", false},          {"sto tisic korun", true},
        {"sto  tisic", false}, {"", false},           {"12a 99999999999 7", true}, {"ahoj", false},
    };
    for (const Case& c : cases) {
        said().clear();
        currentInput = c.input;
        EXPECT_EQ(answerNumeral(), c.answered) << c.input;
        EXPECT_EQ(said(), c.answered ? std::vector<std::string>{line("Cisla mam rad.")} : std::vector<std::string>{})
            << c.input;
    }
}

TEST_F(RespondersTest, NumeralTellsWhatItFoundListLinesFirst) {
    writePdr("zasoba/cislovky.pdr", {"", "dva", "tisic"});
    struct Case {
        std::string_view input;
        NumeralKind kind;
        std::uint16_t line, word;
        std::string_view text;
    };
    // A list line wins over a number word that stands earlier in the input, as with "7 a tisic".
    // Among list lines the order of the list decides.
    const Case cases[] = {
        {"7 a tisic", NumeralKind::Listed, 3, 0, "tisic"},
        {"dvadsat a tisic", NumeralKind::Listed, 2, 0, "dva"},
        {"mam 12a alebo $1f rokov", NumeralKind::Number, 0, 4, "$1f"},
        {"ahoj", NumeralKind::None, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const NumeralMatch found = findNumeral(c.input);
        EXPECT_EQ(found.kind, c.kind) << c.input;
        EXPECT_EQ(static_cast<bool>(found), c.kind != NumeralKind::None) << c.input;
        EXPECT_EQ(found.line, c.line) << c.input;
        EXPECT_EQ(found.word, c.word) << c.input;
        EXPECT_EQ(found.text, c.text) << c.input;
    }
    EXPECT_TRUE(said().empty());
}

TEST_F(RespondersTest, NumeralListLinesMeetTheLineWhateverItsDiacritics) {
    writePdr("zasoba/cislovky.pdr", {"styri", cp("päť"), cp("dvadsať")});
    struct Case {
        std::string input;
        std::uint16_t line;  // 0: none
    };
    const Case cases[] = {
        {cp("mám štyri psy"), 1}, {"mam styri psy", 1}, {"mam pat psov", 2}, {cp("mám päť psov"), 2},
        {cp("mám paťdesiat"), 2}, {"dvadsatpat", 2},    {cp("dvadsaťjeden"), 3}, {cp("mám psa"), 0},
    };
    for (const Case& c : cases) {
        const NumeralMatch found = findNumeral(c.input);
        EXPECT_EQ(found.line, c.line) << c.input;
    }
    // the list line is told as the list holds it
    EXPECT_EQ(findNumeral("pat").text, cp("päť"));
}

TEST_F(RespondersTest, EmptyNumeralListStillLetsNumberWordsCount) {
    writeFile("zasoba/cislovky.pdr", "");
    writePdr("zasoba/pnum.pdr", {"Sedem?"});
    // Patient mode takes the answer from the patient's file and puts it in lower case behind "> ".
    playPsychiatrist();
    currentInput = "mam 7 rokov";
    EXPECT_TRUE(answerNumeral());
    EXPECT_EQ(said(), std::vector<std::string>{line("> sedem?")});
}

// --- the rendering of each responder in each role

TEST_F(RespondersTest, EachResponderRendersItsLineAsItsRoleSays) {
    // capitals with and without diacritics, so that lower-casing shows
    const std::string text = cp("Ahoj ŠTEFAN, Ľubo");
    struct Case {
        const char* what;
        const char* normalFile;
        const char* patientFile;
        std::function<void()> run;
        std::string normal, patient;
    };
    // Lower-casing changes the plain capitals and Š but leaves Ľ as it is, so the last name keeps
    // its capital.
    const std::string lowered = cp("> ahoj štefan, Ľubo");
    const std::string kept = "> " + text;
    // The named file is the same in both roles, since `sayFromFile` does not choose by role; only
    // the form of the line differs. The event differs in its file but not in its form.
    const Case cases[] = {
        {"don't know", "zasoba/dontknow.pdr", "zasoba/pdntknow.pdr", [] { answerDontKnow(); }, text, lowered},
        {"goodbye", "zasoba/goodbye.pdr", "zasoba/pgoodbye.pdr", [] { sayGoodbye(); }, text, kept},
        {"named file", "zasoba/gurzun.pdr", "zasoba/gurzun.pdr", [] { sayFromFile("zasoba/gurzun.pdr"); }, text,
         kept},
        {"event", "zasoba/dianie.pdr", "zasoba/pdianie.pdr", [] { sayEvent(); }, "< " + text + " >",
         "< " + text + " >"},
        {"numeral", "zasoba/num.pdr", "zasoba/pnum.pdr",
         [] {
             currentInput = "5";
             answerNumeral();
         },
         text, lowered},
        {"phrase book", "zasoba/standard.pdr", "zasoba/pstndard.pdr",
         [] {
             currentInput = "ahoj";
             answerStandard();
         },
         text, lowered},
    };
    // With no list lines, "5" can be answered only as a number word.
    writeFile("zasoba/cislovky.pdr", "");
    for (const int role : {1, 0}) {
        settings.role = static_cast<Role>(role);
        for (const Case& c : cases) {
            const bool book = std::string_view(c.what) == "phrase book";
            const std::string file = role == 1 ? c.normalFile : c.patientFile;
            // The phrase book needs a whole record under its key "ahoj"; the other responders need
            // just one line to pick.
            writeFile(file, book ? test::scrambled({"ahoj", text, text, text, text, text, "-"})
                                 : test::scrambled({text}));
            said().clear();
            c.run();
            EXPECT_EQ(said(), std::vector<std::string>{line(role == 1 ? c.normal : c.patient)})
                << c.what << " in role " << role;
            // Only the file of the role being run exists at any time, so a responder that opened
            // the other role's file would stop with the run-time error.
            std::filesystem::remove(dir / file);
        }
    }
}

TEST_F(RespondersTest, EventIsDrawnInTheNotesColourAndTheSpeakersColourComesBack) {
    settings.notesColour = 14;
    settings.dufoColour = 10;
    // The fixture set the speaker's colour before `dufoColour` was changed here, so it is set
    // again to match.
    setSayColour(10);
    writePdr("zasoba/dianie.pdr", {"Prsi."});
    m.video().setCursor(0, 10);
    sayEvent();
    EXPECT_EQ(m.rowText(10), "< Prsi. >");
    // Column 0 holds the "<", so the frame is drawn in the notes colour along with the text.
    EXPECT_EQ(m.at(0, 10).attr, makeAttr(settings.backgroundColour, 14));
    EXPECT_EQ(screenState.sayColour, 10);
}

TEST_F(RespondersTest, EmptyFilesSayEmptyLinesInTheirFrames) {
    // An empty file has no lines to pick from, and reading past its end yields an empty line, so
    // only the frame or prefix is left.
    for (const char* f : {"zasoba/dianie.pdr", "zasoba/diagnoza.pdr", "zasoba/pdntknow.pdr"}) writeFile(f, "");
    sayEvent();
    sayDiagnosis();
    playPsychiatrist();
    answerDontKnow();
    EXPECT_EQ(said(), (std::vector<std::string>{line("<  >"), line("Diagnoza - "), line("> ")}));
}

TEST_F(RespondersTest, MissingResponseFileStopsWithTheRunTimeError) {
    writePdr("zasoba/dianie.pdr", {"Prsi."});
    try {
        answerDontKnow();
        FAIL() << "no run-time error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, DosError::FileNotFound);
        // The error carries the full path, with the program directory in front, not the relative
        // name.
        EXPECT_EQ(e.fileName, programDir + "zasoba/dontknow.pdr");
    }
    // The line is read before `say` is called, so a failed read leaves nothing half said.
    EXPECT_TRUE(said().empty());
}

// --- the closing summary

TEST_F(RespondersTest, SummarySaysDiagnosisTreatmentPriceAndAOneSpaceLine) {
    writePdr("zasoba/diagnoza.pdr", {"Schizofrenia"});
    writePdr("zasoba/liecba.pdr", {"Elektrosoky"});
    // 103 is the base price and two entered lines: 69 + 2 * 17.
    responderState.visitPrice = 103;
    sayVisitSummary();
    EXPECT_EQ(said(), (std::vector<std::string>{line("Diagnoza - Schizofrenia"), line("Liecba   - Elektrosoky"),
                                                line("Cena     - 103 Sk"), line(" ")}));
}

// The minus sign follows the prefix's own dash, and both ends of the 32-bit range are written out
// in full.
TEST(PriceLine, IsASignedDecimalWithoutPadding) {
    EXPECT_EQ(priceLine(86), "Cena     - 86 Sk");
    EXPECT_EQ(priceLine(0), "Cena     - 0 Sk");
    EXPECT_EQ(priceLine(-17), "Cena     - -17 Sk");
    EXPECT_EQ(priceLine(INT32_MIN), "Cena     - -2147483648 Sk");
    EXPECT_EQ(priceLine(INT32_MAX), "Cena     - 2147483647 Sk");
}

}  // namespace
}  // namespace brondel
