#include "engine/recognizer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/screen.h"
#include "engine/answers.h"
#include "engine/response_file.h"
#include "platform/exit.h"
#include "support/headless_test.h"
#include "support/scrambled.h"

namespace brondel {
namespace {

using test::cp;
using test::scrambled;

class RecognizerTest : public test::HeadlessTest {
protected:
    RecognizerTest() { answerHooks = AnswerHooks{}; }

    void dictionary(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines) bytes += scrambled(l) + "\r\n";
        writeFile(DictionaryFile, bytes);
    }
};

struct FormCase {
    const char* entry;
    std::vector<const char*> matching;
    std::vector<const char*> notMatching;
};

// Every class with its model word, and forms a user may type or may not.
const std::vector<FormCase> FormCases = {
    {"pekny|PEKNY",
     {"pekny", "peknu", "nepekneho", "prepekna", "peknymi", "predpeknych", "odpekny", "popeknom"},
     {"pekn", "peknyho", "sopekny", "nepekn", "pekno"}},
    {"robi|SLOVESO1",
     {"robi", "robim", "robime", "robis", "robinie", "robite", "rob", "robu", "vyrobim", "zarobu", "nerob"},
     {"robia", "urobim", "robte", "robiu"}},
    {"stroj|S",
     {"stroj", "stroje", "strojov", "strojmi", "strojoveho", "strojom", "stroji"},
     {"stroju", "strojy", "nestroje", "prestroj"}},
    {"kotel|S", {"kotel", "kotla", "kotlov"}, {"kotela", "kotelov"}},
    {"dlan|DL", {"dlan", "dlane", "dlaniach", "dlanou", "dlanami"}, {"dlanu", "dlany"}},
    {"piesen|DL", {"piesne", "piesnou"}, {"piesene", "piesenou"}},
    {"kost|K", {"kost", "kosti", "kostiam", "kostiach"}, {"koste", "kostou", "kostami"}},
    {"mesto|M", {"mesto", "mesta", "mestu", "mestach", "mestami", "mestom"}, {"mesti", "mestoa", "mestov"}},
    {"srdce|SR", {"srdce", "srdcia", "srdca", "srdciach", "srdcom", "srdcu"}, {"srdcov", "srdcy"}},
    {"vysvedcenie|V",
     {"vysvedcenia", "vysvedceniu", "vysvedceniami", "vysvedcenim"},
     {"vysvedcena", "vysvedcenieu"}},
    {"dievca|DI", {"dievcata", "dievcence", "dievcencami", "dievcatom", "dievcat"}, {"dievcu", "dievcami"}},
    {"hrdina|H", {"hrdinovia", "hrdinov", "hrdinovho", "hrdinu", "hrdinami"}, {"hrdine", "hrdiny"}},
    {"dub|D", {"duby", "duboch", "dubovej", "dube"}, {"dubovi", "dubu"}},
    {"zamok|D", {"zamok", "zamky", "zamka", "zamkoch"}, {"zamku", "zamoky", "zamoka"}},
    {"chlap|CH", {"chlapi", "chlapovi", "chlapov", "chlapovia", "chlai"}, {"chlapu", "chlapy", "chlaci"}},
    {"vojak|CH", {"vojaci", "vojakovi", "vojaki"}, {"vojaku"}},
    {"chlapec|CH", {"chlapca", "chlapcovi", "chlapec"}, {"chlapeca"}},
    {"zena|Z", {"zena", "zenam", "zeny", "zenou", "zeninho", "zenami"}, {"zenia", "zenovi"}},
    {"ulica|U", {"ulice", "ulicou", "uliciach", "uliciam", "ulicinej"}, {"ulicy", "ulicovi"}},
    {"piesen|U", {"piesne", "piesnou", "piesen"}, {"piesena"}},
    {"ako sa mas|Q",
     {"ahoj ako sa mas", "ako sa mas", "xako sa masy", "preco sa pytas ako sa mas dnes"},
     {"ako sa", "ako  sa mas", "mas sa ako"}},
    {"stroj", {"stroj"}, {"stroje"}},                   // no class: the exact word alone
    {"stroj|XYZ", {"stroj"}, {"stroje"}},               // an unknown class likewise
    {"stroj|S|ignored", {"stroje"}, {"strojignored"}},  // text behind a second "|" is ignored
};

TEST_F(RecognizerTest, EveryClassMatchesItsFormsAndNothingElse) {
    for (const FormCase& c : FormCases) {
        dictionary({"nic|S", c.entry});
        for (const char* input : c.matching) {
            EXPECT_EQ(findKeyword(ShortStr(std::string("tu ") + input)), 2) << c.entry << " / " << input;
            EXPECT_EQ(findKeyword(ShortStr(input)), 2) << c.entry << " / " << input;
        }
        for (const char* input : c.notMatching) {
            EXPECT_EQ(findKeyword(ShortStr(input)), 0) << c.entry << " / " << input;
        }
    }
}

// Entries and inputs in the code page; the inputs as the conversation normalises them (small letters,
// except the five capitals the case table leaves alone).
const std::vector<FormCase> FoldedCases = {
    {"šťastný|PEKNY",
     {"stastny", "stastnu", "nestastneho", "šťastný", "šťastnú", "nešťastného", "prešťastna", "šťastna"},
     {"stastn", "šťastn", "stastnyho"}},
    {"stastny|PEKNY", {"šťastný", "nešťastnú", "neštastnej"}, {"šťastn"}},
    {"ľúbi|SLOVESO1", {"lubi", "lubim", "ľúbim", "Ľúbim", "neľúbiš", "nelubis", "Ľúbime"}, {"lubia", "Ľúbia"}},
    {"zámok|D", {"zamok", "zamky", "zámky", "zámkoch", "zamkov"}, {"zamku", "zámku", "zámoky"}},
    {"stôl|D", {"stol", "stôl", "stly", "stlov"}, {"stoly"}},  // folded first, then the o is fleeting
    {"dievča|DI", {"dievcata", "dievčatá", "dievčencami"}, {"dievcu"}},
    {"ulica|U", {"uliciach", "ulíciach", "ulicou"}, {"ulicy", "ulíc"}},
    {"ako sa máš|Q", {"ahoj ako sa mas", "áko sa mas", "čo ako sa máš dnes"}, {"ako sa ma", "ako sa mám"}},
    {"ako sa mas|Q", {"ahoj ako sa máš"}, {"ako sa"}},
    {"áno", {"ano", "áno", "ánó"}, {"anoo", "nie"}},
    {"Áno", {}, {"ano", "áno"}},        // a capital the case table knows never meets the input
    // a capital it leaves alone does, as it always did
    {"Ľudia|Z", {"ludia", "ľudia", "Ľudiam", "ľudiach"}, {"ludi", "Ľudí"}},
    {"pekny|PEKNÝ", {"pekny", "pekný"}, {"peknu"}},    // the class is named as written: unknown
};

TEST_F(RecognizerTest, DiacriticsAreFoldedOnBothSides) {
    for (const FormCase& c : FoldedCases) {
        dictionary({"nic|S", cp(c.entry)});
        for (const char* input : c.matching) {
            const ShortStr line(cp(input));
            EXPECT_EQ(findKeyword(ShortStr("tu " + line.str())), 2) << c.entry << " / " << input;
            EXPECT_EQ(findKeyword(line), 2) << c.entry << " / " << input;
            EXPECT_NE(matchEntry(cp(c.entry), line).kind, MatchKind::None) << c.entry << " / " << input;
        }
        for (const char* input : c.notMatching) {
            const ShortStr line(cp(input));
            EXPECT_EQ(findKeyword(line), 0) << c.entry << " / " << input;
            EXPECT_EQ(matchEntry(cp(c.entry), line).kind, MatchKind::None) << c.entry << " / " << input;
        }
    }
}

TEST_F(RecognizerTest, TellsTheEntryAsStoredAndTheFormAsCompared) {
    dictionary({"nic|S", cp("šťastný|PEKNY")});
    const KeywordMatch found = findKeywordDetailed(cp("som nešťastná"));
    EXPECT_EQ(found.line, 2);
    EXPECT_EQ(found.entry, cp("šťastný|PEKNY"));
    EXPECT_EQ(found.word, 2);
    EXPECT_EQ(found.form, "nestastna");
    EXPECT_EQ(found.prefix, "ne");
}

TEST_F(RecognizerTest, TheEarliestMatchingLineWinsWhateverTheWordOrder) {
    dictionary({"kniha|Z", "pes|K", "pes|D", "strom|D", "mama|Z", "dom|D", "auto|M"});
    EXPECT_EQ(findKeyword("psy pes"), 2);
    EXPECT_EQ(findKeyword("pesy"), 3);  // only the second entry of the two builds "pesy"
    // the last word matches line 4, the first line 7: every entry sees all the words before the next
    EXPECT_EQ(findKeyword("auta su pri strome"), 4);
    EXPECT_EQ(findKeyword("mamou a knihou"), 1);
    EXPECT_EQ(findKeyword("nic tu nie je"), 0);
}

TEST_F(RecognizerTest, CaseOfTheClassDoesNotMatterButTheWordIsComparedExactly) {
    dictionary({"Auto|M", "pekny|pekny", "Mesto|m", "Ako sa|Q"});
    EXPECT_EQ(findKeyword("prepekneho"), 2);
    EXPECT_EQ(findKeyword("auto auta"), 0);
    EXPECT_EQ(findKeyword("mesto"), 0);
    EXPECT_EQ(findKeyword("ako sa mas"), 0);
}

TEST_F(RecognizerTest, AnEmptyInputMatchesOnlyAnEntryWithAnEmptyWord) {
    dictionary({"stroj|S", "pekny|PEKNY", "ako|Q"});
    EXPECT_EQ(findKeyword(""), 0);
    dictionary({"stroj|S", "ako|Q", "", "pekny|PEKNY"});
    EXPECT_EQ(findKeyword(""), 3);
    dictionary({"stroj|S", "|Q"});
    EXPECT_EQ(findKeyword(""), 2);      // by the exact word
    EXPECT_EQ(findKeyword("ahoj"), 0);  // an empty phrase never occurs
}

TEST_F(RecognizerTest, TheDictionaryIsReadWithTheResponseFileRules) {
    // CR alone, filler inside the word, and a line behind a byte 26 that is never read
    writeFile(DictionaryFile, scrambled("auto|M") + "\r" + "\xF3" + scrambled("ko") + "\xF9" +
                                  scrambled("st|K") + "\r\n" + "\x1A" + scrambled("strom|D") + "\r\n");
    EXPECT_EQ(findKeyword("kostiach"), 2);
    EXPECT_EQ(findKeyword("auta"), 1);
    EXPECT_EQ(findKeyword("strom"), 0);
}

TEST_F(RecognizerTest, TellsWhichWordFormAndPrefixMatched) {
    dictionary({"a|S", "b|S", "c|S", "d|S", "pekny|PEKNY", "ako sa mas|Q", "robi|SLOVESO1"});
    KeywordMatch found = findKeywordDetailed("mam peknu sestru");
    EXPECT_EQ(found.line, 5);
    EXPECT_EQ(found.kind, MatchKind::Form);
    EXPECT_EQ(found.word, 2);
    EXPECT_EQ(found.form, "peknu");
    EXPECT_EQ(found.prefix, "");
    EXPECT_EQ(found.entry, "pekny|PEKNY");

    found = findKeywordDetailed("to je nepekneho");
    EXPECT_EQ(found.line, 5);
    EXPECT_EQ(found.word, 3);
    EXPECT_EQ(found.prefix, "ne");

    found = findKeywordDetailed("ahoj ako sa mas");
    EXPECT_EQ(found.line, 6);
    EXPECT_EQ(found.kind, MatchKind::Phrase);
    EXPECT_EQ(found.word, 1);
    EXPECT_EQ(found.form, "ako sa mas");

    found = findKeywordDetailed("co robi pekny");
    EXPECT_EQ(found.line, 5);
    EXPECT_EQ(found.kind, MatchKind::Word);
    EXPECT_EQ(found.word, 3);

    found = findKeywordDetailed("vyrobim to");
    EXPECT_EQ(found.line, 7);
    EXPECT_EQ(found.form, "vyrobim");
    EXPECT_EQ(found.prefix, "vy");

    EXPECT_EQ(findKeywordDetailed("nic").line, 0);
}

TEST_F(RecognizerTest, TheScanAgreesWithBuildingEveryForm) {
    // A dictionary of short words over few letters, so that forms of one entry are words of others,
    // checked against the plain entry-by-entry, form-by-form test on inputs made of its forms.
    std::mt19937 rng(20260313);
    const std::string letters = "aeiouyklnrst";
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const auto randomWord = [&] {
        std::string w;
        const std::size_t len = 1 + pick(5);
        for (std::size_t i = 0; i < len; ++i) w += letters[pick(letters.size())];
        return w;
    };
    std::vector<std::string> lines;
    std::vector<std::string> classes(WordClassNames.begin(), WordClassNames.end());
    classes.insert(classes.end(), {"", "pekny", "xx"});
    for (int i = 0; i < 400; ++i) {
        std::string word = randomWord();
        if (pick(10) == 0) word += ' ' + randomWord();
        lines.push_back(pick(20) == 0 ? word : word + "|" + classes[pick(classes.size())]);
    }
    dictionary(lines);

    std::vector<std::string> pool;
    for (std::size_t i = 0; i < lines.size(); i += 7) {
        const WordClass cls = entryClass(lines[i]);
        for (const ClassForm& f : classForms(entryWord(lines[i]), cls)) pool.push_back(f.text.str());
    }
    int matched = 0;
    for (int t = 0; t < 300; ++t) {
        std::string input;
        const std::size_t words = 1 + pick(6);
        for (std::size_t w = 0; w < words; ++w) {
            if (w > 0) input += ' ';
            input += pick(3) == 0 ? randomWord() + randomWord() : pool[pick(pool.size())];
        }
        std::uint16_t expected = 0;
        for (std::size_t i = 0; i < lines.size() && expected == 0; ++i)
            if (matchEntry(lines[i], ShortStr(input)).kind != MatchKind::None)
                expected = static_cast<std::uint16_t>(i + 1);
        ASSERT_EQ(findKeyword(ShortStr(input)), expected) << input;
        matched += expected != 0;
    }
    EXPECT_GT(matched, 100);  // the inputs really exercise the forms
}

// The scan takes most lines straight from the file's bytes, 64 at a time, and looks at their first
// letters before it decodes them. Here it must agree, line number for line number, with the line reader
// and the plain matcher on a dictionary stored every way a response file may be: filler anywhere (the
// first byte too, and the threshold byte itself), CR LF, CR alone, an LF behind CR LF that opens the
// next line, blank lines, lines longer than a look or than 255 bytes, a second separator, a file that
// ends without CR or at a byte 26.
TEST_F(RecognizerTest, TheScanAgreesWithTheLineReaderOnEveryStoredShape) {
    std::mt19937 rng(19970313);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    // letters with diacritics too, so that the first look at the stored bytes must fold them
    const std::string letters = "aeioklnrst" + cp("áéíôľňšťäĽ");
    // the same letter with a diacritic and without: a form typed the other way round
    const std::string plainOnes = "aeiolnst";
    const std::string marked = cp("áéíôľňšť");
    const auto respelled = [&](std::string w) {
        for (char& c : w) {
            if (pick(3) != 0) continue;
            if (const auto k = plainOnes.find(c); k != std::string::npos) c = marked[k];
            else if (const auto j = marked.find(c); j != std::string::npos) c = plainOnes[j];
        }
        return w;
    };
    const auto randomWord = [&] {
        std::string w;
        for (std::size_t i = 0, n = 1 + pick(8); i < n; ++i) w += letters[pick(letters.size())];
        return w;
    };
    std::vector<std::string> classes(WordClassNames.begin(), WordClassNames.end());
    classes.insert(classes.end(), {"", "q", "pekny", "Sloveso1", "QQ", "xx"});
    const auto stored = [&](std::string_view plain) {
        std::string out;
        for (const char c : plain) {
            while (pick(6) == 0) out += static_cast<char>(FillerThreshold + pick(16));
            out += static_cast<char>(static_cast<std::uint8_t>(c) + ScrambleOffset);
        }
        if (pick(8) == 0) out += static_cast<char>(0xFF);
        return out;
    };
    const char* endings[] = {"\r\n", "\r\n", "\r\n", "\r", "\r\n\n"};

    for (int round = 0; round < 12; ++round) {
        std::vector<std::string> entries;
        std::string bytes;
        for (int i = 0, n = 150 + static_cast<int>(pick(150)); i < n; ++i) {
            std::string entry = randomWord();
            if (pick(6) == 0) entry += ' ' + randomWord();
            if (pick(40) == 0) entry += std::string(60 + pick(260), letters[pick(letters.size())]);
            if (pick(15) != 0) entry += "|" + classes[pick(classes.size())];
            if (pick(20) == 0) entry += '|' + randomWord();
            if (pick(30) == 0) entry.clear();
            entries.push_back(entry);
            bytes += stored(entry) + endings[pick(std::size(endings))];
        }
        if (round % 3 == 1) bytes.erase(bytes.size() - 2);  // no CR LF behind the last line
        if (round % 3 == 2) bytes += '\x1A' + stored(randomWord() + "|S") + "\r\n";
        writeFile(DictionaryFile, bytes);

        std::vector<std::string> pool;
        for (const std::string& e : entries)
            for (const ClassForm& f : classForms(entryWord(e), entryClass(e))) pool.push_back(f.text.str());
        int matched = 0;
        for (int t = 0; t < 60; ++t) {
            std::string input;
            for (std::size_t w = 0, n = 1 + pick(5); w < n; ++w) {
                if (w > 0) input += ' ';
                input += pick(3) == 0 || pool.empty() ? randomWord() : respelled(pool[pick(pool.size())]);
            }
            const ShortStr line(input);
            std::uint16_t expected = 0;
            LineReader reader(bytes);
            for (std::uint16_t n = 1; expected == 0 && !reader.atEnd(); ++n) {
                const ShortStr entry = decodeLine(reader.readStored());
                if (matchEntry(entry.view(), line).kind != MatchKind::None) expected = n;
            }
            ASSERT_EQ(findKeyword(line), expected) << "round " << round << ": " << input;
            matched += expected != 0;
        }
        EXPECT_GT(matched, 20) << "round " << round;
    }
}

TEST_F(RecognizerTest, AMissingDictionaryStopsWithRuntimeError2) {
    writeFile("zasoba/slova001.pdr", "");
    try {
        findKeyword("ahoj");
        FAIL() << "no run-time error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, DosError::FileNotFound);
    }
}

// what recognizeKeyword says goes through say; the transcript echo collects it
std::vector<std::string> spoken;
void collect(std::string_view text) { spoken.emplace_back(text); }

TEST_F(RecognizerTest, RecognizingAnswersTheMatchedEntryOrSaysNothing) {
    dictionary({"auto|M", "kost|K"});
    for (const char* name : {"zasoba/slova001.pdr", "zasoba/slova002.pdr", "zasoba/slova003.pdr"})
        writeFile(name, scrambled("O aute?") + "\r\n" + scrambled("Kosti!") + "\r\n");
    spoken.clear();
    screenState.echo = collect;
    EXPECT_TRUE(recognizeKeyword("bolia ma kosti"));
    EXPECT_FALSE(recognizeKeyword("nic"));
    EXPECT_EQ(spoken, (std::vector<std::string>{"Kosti!\r\n"}));
}

}  // namespace
}  // namespace brondel
