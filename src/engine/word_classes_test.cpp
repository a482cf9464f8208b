/*
 * Checks the forms built from sample dictionary words, the order they come in, and the masks that
 * name a stem's endings. The expected forms are written out by hand, so a changed ending, cut or
 * order shows up as a differing string or index. Tests that compare lists first turn the forms
 * into plain strings with texts. The last test works at the length limit of a form, where one
 * letter decides whether it is kept.
 */
#include "engine/word_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace brondel {
namespace {

// Copies each text into a string of its own, so the result stays valid when the forms passed in
// are a temporary.
std::vector<std::string> texts(const std::vector<ClassForm>& forms) {
    std::vector<std::string> out;
    for (const ClassForm& f : forms) out.push_back(f.text.str());
    return out;
}

TEST(WordClasses, NamesAreReadInAnyCaseAndUnknownOnesMeanNoClass) {
    for (const std::string_view name : WordClassNames) {
        const WordClass cls = wordClassNamed(name);
        ASSERT_NE(cls, WordClass::None) << name;
        EXPECT_EQ(wordClassName(cls), name);
    }
    EXPECT_EQ(wordClassNamed("pekny"), WordClass::Pekny);
    EXPECT_EQ(wordClassNamed("Sloveso1"), WordClass::Sloveso1);
    EXPECT_EQ(wordClassNamed("ch"), WordClass::CH);
    EXPECT_EQ(wordClassNamed(""), WordClass::None);
    EXPECT_EQ(wordClassNamed("SLOVESO"), WordClass::None);
    EXPECT_EQ(wordClassNamed("PEKNY "), WordClass::None);  // nothing is trimmed
    EXPECT_EQ(wordClassNamed("X"), WordClass::None);
}

TEST(WordClasses, AdjectivesAndVerbsTakeEveryPrefixBareFormsFirst) {
    const auto pekny = classForms("pekny", WordClass::Pekny);
    // Ten prefixes times 13 forms give 130. The forms lie prefix by prefix, so indexes 0 to 12 are
    // the bare ones and 13 is the first with "ne".
    ASSERT_EQ(pekny.size(), 10u * 13u);
    EXPECT_EQ(pekny.front().text, "peknou");
    EXPECT_EQ(pekny[12].text, "pekny");  // P + W closes each prefix's forms
    EXPECT_EQ(pekny[13].text, "nepeknou");
    EXPECT_EQ(pekny[13].prefix, "ne");
    EXPECT_EQ(pekny.back().text, "predpekny");

    const auto robi = classForms("robi", WordClass::Sloveso1);
    // For each prefix, seven forms keep the whole word (robi + m gives robim) and two drop its
    // last letter (rob, and rob + u gives robu).
    ASSERT_EQ(robi.size(), 10u * 9u);
    const auto robiTexts = texts(robi);
    EXPECT_EQ(std::vector<std::string>(robiTexts.begin(), robiTexts.begin() + 9),
              (std::vector<std::string>{"robim", "robime", "robis", "robieme", "robinie", "robite", "robi",
                                        "rob", "robu"}));
    for (const std::string_view prefix : VerbPrefixes)
        EXPECT_EQ(
            std::count_if(robi.begin(), robi.end(), [&](const ClassForm& f) { return f.prefix == prefix; }),
            9)
            << prefix;
    // nouns take no prefixes
    for (const ClassForm& f : classForms("stroj", WordClass::S)) EXPECT_EQ(f.prefix, "");
}

TEST(WordClasses, FleetingVowelsDropOnlyAtTheEndOfTheWord) {
    struct Case {
        std::string_view word;
        WordClass cls;
        std::string_view firstForm;
    };
    // Words that lose a vowel stand beside words that keep it: kotel gives kotl + e, stroj gives
    // stroj + e. In peter and elen only the second e goes (petri, elne), so the cut looks at the
    // end of the word.
    const Case cases[] = {
        {"kotel", WordClass::S, "kotle"},    {"stroj", WordClass::S, "stroje"},
        {"piesen", WordClass::DL, "piesne"}, {"dlan", WordClass::DL, "dlane"},
        {"zamok", WordClass::D, "zamke"},    {"pohlog", WordClass::D, "pohlge"},
        {"kostol", WordClass::D, "kostle"},  {"okno", WordClass::D, "oknoe"},
        {"peter", WordClass::CH, "petri"},   {"chlapec", WordClass::CH, "chlapci"},
        {"herec", WordClass::CH, "herci"},   {"ulica", WordClass::U, "ulice"},
        {"piesen", WordClass::U, "piesne"},  {"elen", WordClass::U, "elne"},
    };
    for (const Case& c : cases) {
        const auto forms = classForms(c.word, c.cls);
        ASSERT_FALSE(forms.empty()) << c.word;
        EXPECT_EQ(forms.front().text, c.firstForm) << c.word;
    }
}

TEST(WordClasses, MasculineNounsOnKGetTheirSofterPlural) {
    const auto vojak = texts(classForms("vojak", WordClass::CH));
    // The final letter is cut (voja) and i is added; a word on k gets one more form with ci,
    // placed last.
    EXPECT_EQ(std::vector<std::string>(vojak.end() - 2, vojak.end()),
              (std::vector<std::string>{"vojai", "vojaci"}));
    const auto chlap = texts(classForms("chlap", WordClass::CH));
    EXPECT_EQ(chlap.back(), "chlai");
    EXPECT_EQ(std::count(chlap.begin(), chlap.end(), "chlaci"), 0);
}

TEST(WordClasses, StemsShorterThanTheirCutLeaveTheBareEndings) {
    const auto v = texts(classForms("e", WordClass::V));
    EXPECT_EQ(v.front(), "ia");
    EXPECT_EQ(v.size(), 8u);
    const auto m = texts(classForms("", WordClass::M));
    EXPECT_EQ(m, (std::vector<std::string>{"a", "u", "am", "e", "ach", "om", "ami"}));
    // a one-letter verb builds the empty form P + W-1
    const auto a = texts(classForms("a", WordClass::Sloveso1));
    EXPECT_NE(std::find(a.begin(), a.end(), ""), a.end());
}

TEST(WordClasses, QAndUnknownClassesBuildNoForms) {
    // An empty list does not mean that nothing matches: the exact word matches in every class and
    // is not listed here.
    EXPECT_TRUE(classForms("ako sa mas", WordClass::Q).empty());
    EXPECT_TRUE(classForms("stroj", WordClass::None).empty());
}

TEST(WordClasses, TheEndingMasksNameTheEndingsOfEachStem) {
    std::array<char, ShortStr::Capacity> buffer{};
    const auto endings = allEndings();
    EXPECT_EQ(endings.front(), "");
    // Bit i of a mask stands for endings[i], so an ending listed twice would have two bits for one
    // string.
    EXPECT_EQ(std::set<std::string_view>(endings.begin(), endings.end()).size(), endings.size());
    for (std::size_t c = 1; c <= WordClassNames.size(); ++c) {
        // Every call is given the same buffer and may build a stem in it, so the stems are used up
        // before the next class is asked for.
        const Stems stems = classStems("slovo", static_cast<WordClass>(c), buffer);
        for (const Stem& stem : stems.view()) {
            std::set<std::string_view> fromMask;
            for (std::size_t i = 0; i < endings.size(); ++i)
                if (stem.mask >> i & 1) fromMask.insert(endings[i]);
            EXPECT_EQ(fromMask, std::set<std::string_view>(stem.endings.begin(), stem.endings.end()))
                << WordClassNames[c - 1];
        }
    }
}

}  // namespace
}  // namespace brondel

namespace brondel {
namespace {

// A fuzzer found the plain matcher cutting an overlong form to 255 characters, where it could equal an
// input word the fast scan rightly never matches.
TEST(WordClasses, FormsTooLongForATextAreLeftOutNotCut) {
    // With the five letters of "encom" that makes 256, one more than fits, and a cut to 255 would
    // end in "enco".
    const std::string word(252, 'a');  // DI cuts one letter: the stem has 251
    const std::vector<ClassForm> forms = classForms(word, WordClass::DI);
    ASSERT_FALSE(forms.empty());
    bool sawLongest = false;
    for (const ClassForm& f : forms) {
        EXPECT_LE(f.text.size(), ShortStr::Capacity);
        sawLongest = sawLongest || f.text.view() == std::string(251, 'a') + "enco";
    }
    EXPECT_FALSE(sawLongest);  // "enco" is no ending of its own; only "encom" or "encoch" cut gives it
    // 251 + 3 = 254 still fits, so a form is left out for its own length while shorter ones on the
    // same stem stay.
    EXPECT_TRUE(std::any_of(forms.begin(), forms.end(),
                            [](const ClassForm& f) { return f.text.view() == std::string(251, 'a') + "ata"; }));
}

}  // namespace
}  // namespace brondel
