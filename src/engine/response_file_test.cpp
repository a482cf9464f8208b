#include "engine/response_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/random.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "settings/settings.h"
#include "support/headless_test.h"

namespace brondel {
namespace {

std::string scramble(std::string_view plain) {
    std::string out;
    for (const char c : plain) out += static_cast<char>(static_cast<std::uint8_t>(c) + ScrambleOffset);
    return out;
}

// A response file of the given plain lines, each ended with CR LF.
std::string pdr(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (const std::string_view l : lines) out += scramble(l) + "\r\n";
    return out;
}

std::vector<std::string> allStored(std::string_view bytes) {
    LineReader reader(bytes);
    std::vector<std::string> lines;
    while (!reader.atEnd()) lines.emplace_back(reader.readStored());
    return lines;
}

struct ReaderCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(LineReader, SplitsLinesTheDosWay) {
    const std::string longLine(300, 'x');
    std::string longWithMark(300, 'y');
    longWithMark[280] = 26;
    const std::vector<ReaderCase> cases = {
        {"crlf", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"cr alone ends a line", "ab\rcd\r", {"ab", "cd"}},
        {"lf alone is a byte of the line", "ab\ncd\r\n", {"ab\ncd"}},
        {"only one lf behind a cr is skipped", "ab\r\n\ncd", {"ab", "\ncd"}},
        {"blank lines count", "\r\n\r\nab\r\n", {"", "", "ab"}},
        {"last line without cr lf", "ab\r\ncd", {"ab", "cd"}},
        {"26 in the middle ends the file",
         std::string("ab\r\ncd\x1A"
                     "ef\r\ngh\r\n"),
         {"ab", "cd"}},
        {"26 first: no lines",
         std::string("\x1A"
                     "ab\r\n"),
         {}},
        {"empty file", "", {}},
        {"300-byte line is cut, the next read starts at the next line",
         longLine + "\r\nnext\r\n",
         {std::string(255, 'x'), "next"}},
        {"26 in the skipped rest of a long line still ends the file",
         longWithMark + "\r\nnext\r\n",
         {std::string(255, 'y')}},
    };
    for (const ReaderCase& c : cases) EXPECT_EQ(allStored(c.bytes), c.lines) << c.name;
}

TEST(LineReader, ReadingPastTheEndYieldsEmptyLines) {
    LineReader reader("ab");
    EXPECT_EQ(reader.readStored(), "ab");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.readStored(), "");
    EXPECT_EQ(reader.readStored(), "");
}

TEST(DecodeLine, UnscramblesAndDropsFillerAnywhere) {
    const std::string plain = test::cp("Dobrý deň, Ľudo!");
    EXPECT_EQ(decodeLine(scramble(plain)), plain);

    const std::string filler = "\xF0\xFF\xF7";
    std::string stored = filler + scramble("ab") + filler + scramble("c") + filler;
    EXPECT_EQ(decodeLine(stored), "abc");
    EXPECT_EQ(decodeLine(filler + filler), "");
    // bytes below the offset wrap around
    EXPECT_EQ(decodeLine(std::string("\x2A\x2B")), std::string("\xFF\x00", 2));
}

TEST(DecodeLine, CreditsKeepTheThresholdByteItself) {
    const std::string stored = scramble("a") + "\xF0" + "\xF1" + scramble("b");
    EXPECT_EQ(decodeLine(stored), "ab");
    const char kept = static_cast<char>(static_cast<std::uint8_t>(FillerThreshold - ScrambleOffset));
    EXPECT_EQ(decodeCreditsLine(stored), std::string("a") + kept + "b");
}

class ResponseFileTest : public test::HeadlessTest {};

TEST_F(ResponseFileTest, CountsAndPicksLinesOfAFile) {
    writeFile("zasoba/x.pdr", pdr({"one", "", "three"}) + scramble("four"));
    EXPECT_EQ(countLines("zasoba/x.pdr"), 4);
    EXPECT_EQ(lineAt("zasoba/x.pdr", 1), "one");
    EXPECT_EQ(lineAt("zasoba/x.pdr", 2), "");
    EXPECT_EQ(lineAt("zasoba/x.pdr", 4), "four");
    EXPECT_EQ(lineAt("zasoba/x.pdr", 5), "");
    EXPECT_EQ(lineAt("zasoba/x.pdr", 0), "");

    // every line, the blank one and the last one without CR LF too, can be drawn
    std::set<std::string> drawn;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        setRandomSeed(seed);
        drawn.insert(randomLine("zasoba/x.pdr").str());
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"one", "", "three", "four"}));
}

TEST_F(ResponseFileTest, LinesBehindAnEndMarkAreNeitherCountedNorDrawn) {
    writeFile("zasoba/x.pdr", pdr({"one", "two"}) + "\x1A" + pdr({"hidden"}));
    EXPECT_EQ(countLines("zasoba/x.pdr"), 2);
    EXPECT_EQ(lineAt("zasoba/x.pdr", 3), "");
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        setRandomSeed(seed);
        EXPECT_NE(randomLine("zasoba/x.pdr"), "hidden");
    }
}

TEST_F(ResponseFileTest, OneLineFileAlwaysGivesItsLineAndAnEmptyFileAnEmptyOne) {
    writeFile("zasoba/one.pdr", pdr({"only"}));
    writeFile("zasoba/empty.pdr", "");
    writeFile("zasoba/filler.pdr", "\xF5\xF6\r\n");
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        setRandomSeed(seed * 7919);
        EXPECT_EQ(randomLine("zasoba/one.pdr"), "only");
        EXPECT_EQ(randomLine("zasoba/empty.pdr"), "");
        EXPECT_EQ(randomLine("zasoba/filler.pdr"), "");
    }
    EXPECT_EQ(countLines("zasoba/empty.pdr"), 0);
    EXPECT_EQ(countLines("zasoba/filler.pdr"), 1);
}

TEST_F(ResponseFileTest, ReadsUnderAPrefixOfTheCallersOwn) {
    const std::string other = (dir / "elsewhere").string() + "/";
    writeFile("elsewhere/plugins/data/t.pdr", pdr({"first", "second"}));
    EXPECT_EQ(countLinesAt(other + "plugins/data/t.pdr"), 2);
    EXPECT_EQ(lineAtPath(other + "plugins/data/t.pdr", 2), "second");
    setRandomSeed(3);
    const ShortStr picked = randomLineAt(other + "plugins/data/t.pdr");
    EXPECT_TRUE(picked == "first" || picked == "second") << picked.str();
    EXPECT_EQ(dataPath("zasoba/a.pdr"), programDir + "zasoba/a.pdr");
}

TEST_F(ResponseFileTest, AFileThatCannotBeOpenedStopsWithItsDosCode) {
    writeFile("zasoba/present.pdr", pdr({"x"}));
    const auto codeOf = [](auto read) {
        try {
            read();
        } catch (const RuntimeError& e) {
            return e.code;
        }
        return 0;
    };
    EXPECT_EQ(codeOf([] { countLines("zasoba/missing.pdr"); }), FileNotFound);
    EXPECT_EQ(codeOf([] { randomLine("zasoba/missing.pdr"); }), FileNotFound);
    EXPECT_EQ(codeOf([] { lineAt("zasoba/missing.pdr", 1); }), FileNotFound);
    EXPECT_EQ(codeOf([] { lineAt("nofolder/x.pdr", 1); }), PathNotFound);
    EXPECT_EQ(codeOf([] { lineAt("zasoba/present.pdr", 1); }), 0);
    try {
        countLines("zasoba/missing.pdr");
        FAIL() << "no run-time error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.fileName, programDir + "zasoba/missing.pdr");
    }
}

TEST_F(ResponseFileTest, TheRoleChoosesTheFileAndTheForm) {
    settings.role = 1;
    EXPECT_EQ(roleFile("zasoba/num.pdr", "zasoba/pnum.pdr"), "zasoba/num.pdr");
    EXPECT_EQ(roleForm("Ahoj"), "Ahoj");
    settings.role = 0;
    EXPECT_EQ(roleFile("zasoba/num.pdr", "zasoba/pnum.pdr"), "zasoba/pnum.pdr");
    EXPECT_EQ(roleForm("Ahoj"), "> ahoj");
    EXPECT_EQ(roleForm(""), "> ");
    // the 15 paired capitals are lowered; Ľ, Ĺ, Ô, Ä, Ŕ and the rest stay
    EXPECT_EQ(patientForm(test::cp("ĚŠČŘŽÝÁÍÉÚŮŤŇĎÓ ĽĹÔÄŔÖÜ ABC")),
              test::cp("> ěščřžýáíéúůťňďó ĽĹÔÄŔÖÜ abc"));
    // a full line loses its last characters behind the "> "
    EXPECT_EQ(patientForm(ShortStr(std::string(255, 'A'))).size(), 255u);
}

}  // namespace
}  // namespace brondel
