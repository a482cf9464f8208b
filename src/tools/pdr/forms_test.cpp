/*
 * Pins the text of formsReport, mostly through two helpers: report fails the test when a word is
 * refused, and listed picks the forms out of the text. Exact wording is compared where the class
 * or the folding changes the heading; elsewhere counts and a few sample forms stand for the whole
 * list. The last test goes through runPdr, to cover the argument checks, the exit codes and the
 * choice of output stream.
 */
#include "tools/pdr/forms.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tools/pdr/commands.h"

namespace brondel::pdr {
namespace {

std::string report(std::string_view word, std::string_view cls) {
    std::string whyNot;
    const std::optional<std::string> r = formsReport(word, cls, whyNot);
    EXPECT_TRUE(r.has_value()) << whyNot;
    // The EXPECT above does not stop the test, so a refused word gives an empty report here
    // instead of an exception.
    return r.value_or("");
}

// The forms a report lists, in its order.
std::vector<std::string> listed(const std::string& text) {
    // Forms are indented by two blanks, while the headings begin at the margin and are passed
    // over.
    std::vector<std::string> forms;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("  ")) forms.push_back(line.substr(2));
    return forms;
}

TEST(Forms, ListTheWordAndEveryFormOfItsClass) {
    // The o goes before the endings are added: zamok becomes zamk, and zamk + y gives zamky.
    EXPECT_EQ(report("zamok", "D"),
              "zamok|D: masculine nouns; -ok -og -ol lose o (zamok: zamky), like dub\n"
              "15 forms, the word itself first:\n"
              "  zamok\n  zamke\n  zamky\n  zamkoch\n  zamkov\n  zamkove\n  zamkovy\n  zamkova\n  zamkmi\n"
              "  zamkom\n  zamkovom\n  zamkovu\n  zamkoveho\n  zamkovej\n  zamka\n");
    // stem-1 + "ci" behind a k: the softer plural
    const std::vector<std::string> vojak = listed(report("vojak", "ch"));
    EXPECT_EQ(vojak.front(), "vojak");
    EXPECT_NE(std::find(vojak.begin(), vojak.end(), "vojaci"), vojak.end());
    EXPECT_EQ(vojak.size(), 16u);
}

TEST(Forms, GroupThePrefixedFormsAndTellEachOnce) {
    const std::string r = report("pekny", "PEKNY");
    const std::vector<std::string> forms = listed(r);
    // the bare word and its 12 endings, then 13 behind each of the nine prefixes; P + W without a
    // prefix is the word itself and is not told twice
    EXPECT_EQ(forms.size(), 13u * 10u);
    EXPECT_EQ(std::count(forms.begin(), forms.end(), "pekny"), 1);
    for (const char* form : {"peknu", "nepekneho", "prepekna", "predpeknych", "popekny"})
        EXPECT_EQ(std::count(forms.begin(), forms.end(), form), 1) << form;
    EXPECT_NE(r.find("without a prefix, 13 forms, the word itself first:\n  pekny\n"), std::string::npos) << r;
    EXPECT_NE(r.find("with the prefix \"pred\", 13 forms:\n"), std::string::npos) << r;
    // Nine bare forms, the word among them, and nine behind each of the nine prefixes: 9 + 81 =
    // 90.
    EXPECT_EQ(listed(report("robi", "sloveso1")).size(), 9u * 10u);
}

TEST(Forms, AreBuiltFromTheWordWithoutItsDiacritics) {
    const std::string r = report("šťastný", "PEKNY");
    EXPECT_EQ(r.substr(0, r.find("without a prefix")),
              "šťastný|PEKNY: adjectives (with the prefixes too), like pekny\n"
              "compared without diacritics: stastny\n");
    const std::vector<std::string> forms = listed(r);
    EXPECT_EQ(forms.front(), "stastny");
    // ne + stastn + u: the prefix goes on the folded stem as well.
    EXPECT_NE(std::find(forms.begin(), forms.end(), "nestastnu"), forms.end());
    // the fleeting vowel is found once the word is folded
    EXPECT_NE(listed(report("zámok", "D"))[2], "zámky");
    EXPECT_EQ(listed(report("zámok", "D"))[2], "zamky");
}

TEST(Forms, TellWhatPhrasesUnknownClassesAndHopelessWordsMatch) {
    // The class is given in small letters and the heading repeats it so, though it is found as
    // class Q.
    EXPECT_EQ(report("ako sa máš", "q"),
              "ako sa máš|q: a phrase anywhere in the line, inside words too\n"
              "compared without diacritics: ako sa mas\n"
              "no forms: the entry matches a line that holds \"ako sa mas\" anywhere\n");
    EXPECT_EQ(report("stroj", "XYZ"),
              "stroj|XYZ: \"XYZ\" is none of the fifteen classes, so the entry matches by its exact word alone:\n"
              "  stroj\n");
    EXPECT_EQ(report("stroj", ""), "stroj|: no class, so the entry matches by its exact word alone:\n  stroj\n");
    EXPECT_NE(report("Auto", "M").find("holds a capital letter"), std::string::npos);
    EXPECT_NE(report("dobry den", "S").find("holds a blank"), std::string::npos);
}

TEST(Forms, IsACommandOfTheTool) {
    std::ostringstream out, err;
    EXPECT_EQ(runPdr({"forms", "mesto", "M"}, out, err), Ok) << err.str();
    EXPECT_EQ(listed(out.str()), (std::vector<std::string>{"mesto", "mesta", "mestu", "mestam", "meste", "mestach",
                                                           "mestom", "mestami"}));
    // Too few or too many arguments, an unknown option, a character outside the code page and the
    // separator bar must all end the same way, with the usage on the error stream and nothing on
    // the output.
    for (const std::vector<std::string>& wrong :
         std::vector<std::vector<std::string>>{{"forms"}, {"forms", "mesto"}, {"forms", "a", "M", "b"},
                                               {"forms", "mesto", "M", "--bogus"}, {"forms", "a€", "M"},
                                               {"forms", "a|b", "M"}}) {
        std::ostringstream o, e;
        EXPECT_EQ(runPdr(wrong, o, e), UsageOrIoError) << wrong.size();
        EXPECT_NE(e.str().find("usage: pdr"), std::string::npos) << e.str();
        EXPECT_TRUE(o.str().empty());
    }
}

}  // namespace
}  // namespace brondel::pdr
