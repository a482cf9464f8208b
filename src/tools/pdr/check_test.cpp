/*
 * Breaks a complete data set in one place at a time and holds checkProgramDir to the single
 * problem that must come of it: its file, line, severity and part of its text. The fixture writes
 * the full set first, so a test only changes the files it is about. The table of faults drives one
 * parameterised test through those steps. The separate tests cover what a table row cannot: the
 * complete set, odd-looking data that can still match, a plugin declared as not built, and an
 * empty directory.
 */
#include "tools/pdr/check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/response_file.h"
#include "support/scrambled.h"
#include "tools/pdr/data_set_fixture.h"

namespace brondel::pdr {
namespace {

class Check : public test::DataSetTest {
protected:
    // gtest calls this before each test body, so whatever a test changes is laid over a complete
    // set.
    void SetUp() override { writeDataSet(); }
    Problems check(const CheckOptions& options = {}) const { return checkProgramDir(dir.string(), options); }
};

TEST_F(Check, FindsNothingWrongWithACompleteDataSet) {
    const Problems p = check();
    // gtest evaluates the streamed text only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(p.empty()) << formatProblem(p.front());
}

// One broken thing, and the one problem it must give.
struct Fault {
    // Becomes part of the gtest name, so it holds letters, digits and underscores only, and no two
    // rows may share one.
    const char* name;
    // Gets the fixture after SetUp has run; it must change just enough to give one problem and no
    // more.
    std::function<void(test::DataSetTest&)> breakIt;
    const char* file;  // relative to the program directory
    // 0 stands for a problem of the file as a whole, such as a missing file or a wrong size; lines
    // count from 1.
    int line;
    // Only a part of the message, so the rest of its wording can change without touching the row.
    const char* says;
    bool warning;
};

// gtest finds this by its name and prints the row's name where it would otherwise dump the
// struct's bytes.
void PrintTo(const Fault& x, std::ostream* os) { *os << x.name; }

void dictionary(test::DataSetTest& t, const char* third) {
    t.writeText("zasoba/slovicka.pdr", std::string("pes|CH\nmama|Z\n") + third + "\n");
}

using brondel::test::scrambled;

class CheckFinds : public Check, public ::testing::WithParamInterface<Fault> {};

TEST_P(CheckFinds, TheOneProblemOfABrokenFile) {
    const Fault& f = GetParam();
    f.breakIt(*this);
    const Problems p = check();
    // Stops on any other count, since p[0] is read below. With two or more problems 1 % size is 1,
    // which shows the second one; the empty list is sorted out first, as % 0 is undefined.
    ASSERT_EQ(p.size(), 1u) << (p.empty() ? std::string("nothing found") : formatProblem(p[1 % p.size()]));
    EXPECT_EQ(p[0].file, (dir / f.file).string());
    EXPECT_EQ(p[0].line, f.line);
    EXPECT_EQ(p[0].warning, f.warning);
    EXPECT_NE(p[0].message.find(f.says), std::string::npos) << formatProblem(p[0]);
}

const Fault Faults[] = {
    {"missing_response_file", [](auto& t) { std::filesystem::remove(t.dir / "zasoba/magyar.pdr"); },
     "zasoba/magyar.pdr", 0, "missing", false},
    {"missing_puzzles",
     [](auto& t) { std::filesystem::remove(t.dir / "plugins/data/tajnicka/tajnicka.pdr"); },
     "plugins/data/tajnicka/tajnicka.pdr", 0, "missing", false},
    {"answers_not_parallel", [](auto& t) { t.writeText("zasoba/plova002.pdr", "Haf.\nMama?\n"); },
     "zasoba/plova002.pdr", 0, "2 lines, the dictionary has 3", false},
    {"unknown_class", [](auto& t) { dictionary(t, "ahoj|QQ"); }, "zasoba/slovicka.pdr", 3,
     "\"QQ\" is none of the fifteen classes", true},
    {"no_class", [](auto& t) { dictionary(t, "ahoj"); }, "zasoba/slovicka.pdr", 3, "no \"|\"", true},
    {"capital_in_word", [](auto& t) { dictionary(t, "Ahoj|Q"); }, "zasoba/slovicka.pdr", 3, "capital letter",
     false},
    {"capital_diacritic_in_word", [](auto& t) { dictionary(t, "šŤastie|Q"); }, "zasoba/slovicka.pdr", 3,
     "capital letter", false},
    {"punctuation_in_word", [](auto& t) { dictionary(t, "no-name|Q"); }, "zasoba/slovicka.pdr", 3,
     "holds \"-\"", false},
    {"double_blank", [](auto& t) { dictionary(t, "ako  sa|Q"); }, "zasoba/slovicka.pdr", 3, "two blanks",
     false},
    {"blank_outside_q", [](auto& t) { dictionary(t, "zly pes|CH"); }, "zasoba/slovicka.pdr", 3,
     "only a class Q entry", false},
    {"outer_blank_outside_q", [](auto& t) { dictionary(t, "pes |CH"); }, "zasoba/slovicka.pdr", 3,
     "begins or ends with a blank", false},
    {"duplicate_entry", [](auto& t) { dictionary(t, "pes|CH"); }, "zasoba/slovicka.pdr", 3,
     "the same entry as line 1", true},
    {"redirect_to_nothing", [](auto& t) { t.writeText("zasoba/slova001.pdr", "Pes!\n#pes|ch\nDobre.\n"); },
     "zasoba/slova001.pdr", 2, "\"pes|ch\" is no line of the dictionary", false},
    {"redirect_said_literally",
     [](auto& t) { t.writeText("zasoba/plova003.pdr", "*tajnicka\nMamka.\nZle.\n"); }, "zasoba/plova001.pdr",
     2, "zasoba/plova003.pdr:1) is said as it stands", true},
    {"plugin_missing", [](auto& t) { t.writeText("zasoba/slova002.pdr", "Haf.\nMama?\n*tajnicka \n"); },
     "zasoba/slova002.pdr", 3, "no plugin plugins/tajnicka ", false},
    {"plugin_not_executable",
     [](auto& t) {
         // Takes away the right to execute but leaves the file in place, which is a different
         // finding from a missing plugin.
         std::filesystem::permissions(t.dir / "plugins/tajnicka", std::filesystem::perms::owner_read |
                                                                      std::filesystem::perms::owner_write);
         // In the complete set plova002 names the same plugin, so without this rewrite there would
         // be two problems.
         t.writeText("zasoba/plova002.pdr", "Haf.\nMama?\nZle.\n");
     },
     "zasoba/slova002.pdr", 3, "no executable file", false},
    {"phrase_book_short",
     [](auto& t) { t.writeText("zasoba/pstndard.pdr", "dobry den\na\nb\nc\nd\ne\n-\nahoj\n"); },
     "zasoba/pstndard.pdr", 0, "8 lines are no whole number of seven-line records", false},
    {"phrase_key_unmatchable",
     [](auto& t) { t.writeText("zasoba/standard.pdr", "Dobry den!\na\nb\nc\nd\ne\n-\n"); },
     "zasoba/standard.pdr", 1, "the key \"Dobry den!\" holds \"!\"", false},
    {"numeral_unmatchable", [](auto& t) { t.writeText("zasoba/cislovky.pdr", "dva\nTisic\n"); },
     "zasoba/cislovky.pdr", 2, "capital letter", false},
    {"days_short", [](auto& t) { t.writeText("zasoba/days.pdr", "24.12.\nA\nB\nC\n1.1.\n"); },
     "zasoba/days.pdr", 0, "5 lines are no whole number of four-line records", false},
    {"date_with_leading_zero", [](auto& t) { t.writeText("zasoba/pdays.pdr", "05.01.\nA\nB\nC\n"); },
     "zasoba/pdays.pdr", 1, "is no date", false},
    {"date_that_never_comes", [](auto& t) { t.writeText("zasoba/pdays.pdr", "31.4.\nA\nB\nC\n"); },
     "zasoba/pdays.pdr", 1, "is no date", false},
    {"puzzle_without_colon",
     [](auto& t) { t.writeText("plugins/data/tajnicka/tajnicka.pdr", "Zviera:PES\nPES\n"); },
     "plugins/data/tajnicka/tajnicka.pdr", 2, "no \":\"", false},
    {"puzzle_without_phrase", [](auto& t) { t.writeText("plugins/data/tajnicka/tajnicka.pdr", "Zviera:\n"); },
     "plugins/data/tajnicka/tajnicka.pdr", 1, "the phrase is empty", false},
    {"puzzle_too_long",
     [](auto& t) {
         t.writeText("plugins/data/tajnicka/tajnicka.pdr",
                     "Zviera:PES\n" + std::string(40, 'k') + ":" + std::string(38, 'P') + "\n");
     },
     "plugins/data/tajnicka/tajnicka.pdr", 2, "clue and phrase are 78 characters", false},
    {"layout_short", [](auto& t) { t.writeFile("keybs/czetz.key", std::string(183, '\0')); },
     "keybs/czetz.key", 0, "has 184 bytes, this one 183", false},
    {"layout_missing", [](auto& t) { std::filesystem::remove(t.dir / "keybs/czeam.key"); }, "keybs/czeam.key",
     0, "missing", false},
    {"settings_short", [](auto& t) { t.writeFile("brondel.cfg", std::string(11, '\1')); }, "brondel.cfg", 0,
     "has 12 bytes, this one 11", false},
    {"plugin_settings_long", [](auto& t) { t.writeFile("plugins/0brondel.pfg", std::string(7, '\1')); },
     "plugins/0brondel.pfg", 0, "the ones behind them are never read", true},
    {"stored_line_too_long",
     [](auto& t) { t.writeFile("zasoba/gurzun.pdr", "\r\n" + scrambled(std::string(300, 'a')) + "\r\n"); },
     "zasoba/gurzun.pdr", 2, "300 bytes long; only its first 255 are read", false},
    {"lf_line_ends",
     [](auto& t) {
         // With no CR LF in the file both lines are read as one: 200 + 1 + 100 + 1 = 302 bytes,
         // the two LFs included.
         t.writeFile("zasoba/liecba.pdr", std::string(200, 'x') + "\n" + std::string(100, 'y') + "\n");
     },
     "zasoba/liecba.pdr", 1, "302 bytes long", false},
    {"end_of_file_mark_inside",
     [](auto& t) {
         t.writeFile("zasoba/goodbye.pdr", scrambled("Ahoj") + "\r\n\x1A" + scrambled("Cau") + "\r\n");
     },
     "zasoba/goodbye.pdr", 2, "the 5 bytes behind it are never read", false},
    {"end_of_file_mark_inside_a_line",
     [](auto& t) {
         t.writeFile("zasoba/goodbye.pdr", scrambled("Ahoj") + "\x1A" + scrambled("Cau") + "\r\n");
     },
     "zasoba/goodbye.pdr", 1, "the 5 bytes behind it are never read", false},
    {"control_code", [](auto& t) { t.writeFile("zasoba/dianie.pdr", scrambled("a\tb") + "\r\n"); },
     "zasoba/dianie.pdr", 1, "control code 9", false},
};

// The lambda names each test after its row instead of a running number, so a single fault can be
// picked with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Faults, CheckFinds, ::testing::ValuesIn(Faults),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Check, AcceptsWhatCanMatch) {
    // a phrase with outer blanks matches at word edges inside the line; a class in small letters works;
    // an end-of-file mark as the file's last byte is what DOS editors write
    writeText("zasoba/slovicka.pdr", "pes|ch\nmama|z\n ja |Q\n");
    // A redirect must spell the entry as the dictionary does, capitals included: against pes|CH
    // this same #pes|ch is the error of redirect_to_nothing. So the files of both modes follow the
    // changed first line.
    for (const char* mode : {"slova", "plova"})
        writeText(std::string("zasoba/") + mode + "001.pdr", "Pes!\n#pes|ch\nDobre.\n");
    writeFile("zasoba/magyar.pdr", scrambled("Igen") + "\r\n\x1A");
    const Problems p = check();
    EXPECT_TRUE(p.empty()) << formatProblem(p.front());
}

TEST_F(Check, AnUnbuiltPluginIsOnlyAWarning) {
    std::filesystem::remove(dir / "plugins/tajnicka");
    const Problems strict = check();
    // One problem for each of the two answer files that name the plugin. ASSERT, because the list
    // is indexed below.
    ASSERT_EQ(strict.size(), 2u);
    EXPECT_FALSE(strict[0].warning);
    const Problems lenient = check(CheckOptions{{"tajnicka"}});
    // The option lowers the severity but hides nothing: the same two problems come back, slova
    // before plova.
    ASSERT_EQ(lenient.size(), 2u);
    EXPECT_TRUE(lenient[0].warning && lenient[1].warning);
    EXPECT_EQ(lenient[0].file, (dir / "zasoba/slova002.pdr").string());
    EXPECT_EQ(lenient[1].file, (dir / "zasoba/plova002.pdr").string());
    EXPECT_FALSE(anyError(lenient));
}

TEST_F(Check, AnEmptyDirectoryMissesEveryFile) {
    const std::filesystem::path empty = dir / "empty";
    std::filesystem::create_directories(empty);
    const Problems p = checkProgramDir(empty.string());
    // 38 in all. A missing file is reported once and brings no further complaint, such as answers
    // that do not run parallel to a dictionary that is not there.
    EXPECT_EQ(p.size(), 30u + 2u + 6u);  // response files, settings files, layouts
    EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](const Problem& x) { return x.message == "missing"; }));
}

}  // namespace
}  // namespace brondel::pdr
