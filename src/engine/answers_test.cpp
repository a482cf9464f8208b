#include "engine/answers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/random.h"
#include "console/screen.h"
#include "engine/recognizer.h"
#include "engine/response_file.h"
#include "platform/exit.h"
#include "settings/settings.h"
#include "support/headless_test.h"
#include "support/scrambled.h"

namespace brondel {
namespace {

using test::scrambled;

std::string pdr(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += scrambled(l) + "\r\n";
    return out;
}

// What the answers say (through the transcript echo of `say`) and which plugins they start.
std::vector<std::string> spoken;
std::vector<std::string> plugins;
int misses = 0;

void collectSpoken(std::string_view text) {
    std::string s(text);
    if (s.size() >= 2 && s.ends_with("\r\n")) s.resize(s.size() - 2);
    spoken.push_back(s);
}
void collectPlugin(const ShortStr& name) { plugins.push_back(name.str()); }
void countMiss() { ++misses; }

class AnswersTest : public test::HeadlessTest {
protected:
    AnswersTest() {
        answerHooks = AnswerHooks{};
        spoken.clear();
        plugins.clear();
        misses = 0;
        screenState.echo = collectSpoken;
        settings.role = Role::NormalMode;
    }

    void files(const std::string& stem, const std::vector<std::string>& one,
               const std::vector<std::string>& two, const std::vector<std::string>& three) {
        writeFile("zasoba/" + stem + "001.pdr", pdr(one));
        writeFile("zasoba/" + stem + "002.pdr", pdr(two));
        writeFile("zasoba/" + stem + "003.pdr", pdr(three));
    }

    // The answers to entry n over many draws, as the clock moves on between them.
    std::set<std::string> answersOver(std::uint32_t n, int times = 60) {
        for (int i = 0; i < times; ++i) {
            m.setTime(10, i % 60, (i * 7) % 60, (i * 13) % 100);
            randomize();
            answerKeyword(n);
        }
        return {spoken.begin(), spoken.end()};
    }
};

TEST_F(AnswersTest, EveryAnswerDrawsOneOfTheThreeFilesAnew) {
    writeFile(DictionaryFile, pdr({"auto|M", "kost|K"}));
    files("slova", {"A1", "A2"}, {"B1", "B2"}, {"C1", "C2"});
    EXPECT_EQ(answersOver(2), (std::set<std::string>{"A2", "B2", "C2"}));
    EXPECT_EQ(spoken.size(), 60u);
    EXPECT_TRUE(plugins.empty());
}

TEST_F(AnswersTest, AFileWithoutTheLineGivesAnEmptyAnswer) {
    files("slova", {"A1", "A2"}, {"B1"}, {"C1", "C2"});
    EXPECT_EQ(answersOver(2), (std::set<std::string>{"A2", "", "C2"}));
    settings.role = Role::PatientMode;
    files("plova", {"P1"}, {"P1"}, {"P1"});
    spoken.clear();
    answerKeyword(2);
    EXPECT_EQ(spoken, (std::vector<std::string>{"> "}));
}

TEST_F(AnswersTest, ARedirectSaysItsTargetsLineAsItStands) {
    writeFile(DictionaryFile, pdr({"auto|M", "kost|K", "strom|D", "pes|K"}));
    // entry 1 borrows the answer of entry 3, whose lines would redirect or start a plugin again
    files("slova", {"#strom|D", "#auto|M", "*tajnicka.exe", "x"}, {"#strom|D", "#auto|M", "#kost|K", "x"},
          {"#strom|D", "#auto|M", "Stromy.", "x"});
    EXPECT_EQ(answersOver(1), (std::set<std::string>{"*tajnicka.exe", "#kost|K", "Stromy."}));
    EXPECT_TRUE(plugins.empty());
}

TEST_F(AnswersTest, ARedirectDrawsItsOwnFile) {
    writeFile(DictionaryFile, pdr({"auto|M", "kost|K"}));
    // every file sends entry 1 to entry 2; the answer shows which file the redirect drew
    files("slova", {"#kost|K", "A"}, {"#kost|K", "B"}, {"#kost|K", "C"});
    EXPECT_EQ(answersOver(1), (std::set<std::string>{"A", "B", "C"}));
}

TEST_F(AnswersTest, ARedirectToNoLineOfTheDictionaryIsMissed) {
    writeFile(DictionaryFile, pdr({"auto|M", "kost|K"}));
    files("slova", {"A"}, {"B"}, {"C"});
    followRedirect("kost|k");  // the class differs in case: no line equals it
    followRedirect("kost");
    EXPECT_EQ(spoken, (std::vector<std::string>{"", ""}));

    answerHooks.redirectMissed = countMiss;
    spoken.clear();
    followRedirect("nic|S");
    EXPECT_EQ(misses, 1);
    EXPECT_TRUE(spoken.empty());

    followRedirect("kost|K");
    EXPECT_EQ(misses, 1);
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_EQ(spoken[0], "");  // the files hold no line 2

    settings.role = Role::PatientMode;
    answerHooks.redirectMissed = nullptr;
    files("plova", {"A"}, {"B"}, {"C"});
    spoken.clear();
    followRedirect("nic|S");
    EXPECT_EQ(spoken, (std::vector<std::string>{"> "}));
}

TEST_F(AnswersTest, PluginLinesStartThePluginInBothModes) {
    files("slova", {"*tajnicka.exe"}, {"*tajnicka.exe"}, {"*tajnicka.exe"});
    files("plova", {"* tajnicka.exe "}, {"* tajnicka.exe "}, {"* tajnicka.exe "});
    answerKeyword(1);  // without a launcher nothing happens
    EXPECT_TRUE(spoken.empty());

    answerHooks.launchPlugin = collectPlugin;
    answerKeyword(1);
    settings.role = Role::PatientMode;
    answerKeyword(1);
    EXPECT_EQ(plugins, (std::vector<std::string>{"tajnicka.exe", " tajnicka.exe "}));
    EXPECT_TRUE(spoken.empty());
}

TEST_F(AnswersTest, PatientModeReadsItsOwnFilesAndLowersThePairedCapitals) {
    files("slova", {"Normal"}, {"Normal"}, {"Normal"});
    const std::string line = test::cp("ČO ŠŤASTIE? ĽÔÄ ĚŘŽÝÁÍÉÚŮŇĎÓ");
    files("plova", {line}, {line}, {line});
    settings.role = Role::PatientMode;
    answerKeyword(1);
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_EQ(spoken[0], test::cp("> čo šťastie? ĽÔÄ ěřžýáíéúůňďó"));
}

// Entry numbers are 32-bit: the line that matches entry 65 538 is answered with answer line 65 538,
// not line 2, and a redirect to an entry beyond line 65 535 takes that entry's line.
TEST_F(AnswersTest, EntriesPastLine65535KeepTheirOwnAnswers) {
    constexpr std::uint32_t Entries = 65540;
    std::vector<std::string> dictionary;
    std::vector<std::vector<std::string>> answers(3);
    for (std::uint32_t n = 1; n <= Entries; ++n) {
        // the number behind its letter, put in front (GCC 12 misreads "w" + a string in a Release build)
        const auto numbered = [n](char letter) { return std::to_string(n).insert(0, 1, letter); };
        dictionary.push_back(numbered('w'));
        for (int k = 0; k < 3; ++k) answers[k].push_back(numbered("ABC"[k]));
    }
    for (auto& a : answers) a[0] = "#w65539";
    writeFile(DictionaryFile, pdr(dictionary));
    files("slova", answers[0], answers[1], answers[2]);
    EXPECT_EQ(findKeyword(ShortStr("to je w65538")), 65538u);
    for (int i = 0; i < 12; ++i) {
        m.setTime(11, i, (i * 7) % 60, (i * 13) % 100);
        randomize();
        EXPECT_TRUE(recognizeKeyword(ShortStr("to je w65538")));
    }
    EXPECT_EQ(std::set<std::string>(spoken.begin(), spoken.end()), (std::set<std::string>{"A65538", "B65538", "C65538"}));
    spoken.clear();
    EXPECT_EQ(answersOver(1, 12), (std::set<std::string>{"A65539", "B65539", "C65539"}));
}

TEST_F(AnswersTest, AMissingAnswerFileStopsWithRuntimeError2) {
    files("slova", {"A"}, {"B"}, {"C"});
    writeFile(DictionaryFile, pdr({"auto|M"}));
    settings.role = Role::PatientMode;  // the patient-mode files are absent
    try {
        answerKeyword(1);
        FAIL() << "no run-time error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, DosError::FileNotFound);
        EXPECT_TRUE(e.fileName.find("zasoba/plova00") != std::string::npos) << e.fileName;
    }
}

}  // namespace
}  // namespace brondel
