#include "engine/response_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "console/random.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "settings/settings.h"
#include "support/headless_test.h"
#include "support/scrambled.h"

namespace brondel {
namespace {

using test::scrambled;

// A response file of the given plain lines, each ended with CR LF.
std::string pdr(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (const std::string_view l : lines) out += scrambled(l) + "\r\n";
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

// The line rule written out plainly, byte by byte, to hold the reader's quicker ways against.
std::vector<std::string> plainLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\r') ++end;
        lines.emplace_back(bytes.substr(pos, std::min<std::size_t>(end - pos, 255)));
        pos = end;
        if (pos < bytes.size() && ++pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }
    return lines;
}

// Long files of lines of every length and ending; every fourth has no full ending at its end, every
// fourth is ended early by a byte 26, and about one line in nine is longer than a stored line.
std::string randomLines(std::mt19937& rng, int round, std::size_t lines, std::size_t longest = 320) {
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const char* endings[] = {"\r\n", "\r\n", "\r", "\r\n\n", "\n\r"};
    std::string bytes;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::size_t length = pick(9) == 0 ? 60 + pick(longest - 60) : pick(40);
        for (std::size_t k = 0; k < length; ++k) bytes += static_cast<char>('a' + pick(26));
        bytes += endings[pick(std::size(endings))];
    }
    if (round % 4 == 1) bytes.resize(bytes.size() - 1 - pick(3));     // no full ending at the end
    if (round % 4 == 2) bytes.insert(pick(bytes.size()), 1, '\x1A');  // the file ends early
    return bytes;
}

// Lines read and skipped by turns, as `rng` says, each against the plain rule's.
void expectReadsAndSkips(LineReader& reader, const std::vector<std::string>& expected, std::mt19937& rng,
                         const std::string& what) {
    std::size_t at = 0;  // lines behind the reader
    while (at <= expected.size()) {
        const std::size_t n = rng() % 4 == 0 ? rng() % 40 : 0;
        ASSERT_EQ(reader.skipLines(n), std::min(n, expected.size() - at)) << what << ", line " << at;
        at = std::min(at + n, expected.size());
        const std::string_view line = reader.readStored();
        ASSERT_EQ(line, at < expected.size() ? expected[at] : "") << what << ", line " << at;
        ++at;
    }
    EXPECT_TRUE(reader.atEnd()) << what;
}

// Long files of lines of every length and ending must read and skip as the plain rule says, whatever
// mix of reads and skips takes them.
TEST(LineReader, ReadsAndSkipsLongFilesByThePlainRule) {
    std::mt19937 rng(1996);
    for (int round = 0; round < 40; ++round) {
        const std::string bytes = randomLines(rng, round, 20 + rng() % 300);
        const std::vector<std::string> expected = plainLines(bytes);
        ASSERT_EQ(allStored(bytes), expected) << "round " << round;
        EXPECT_EQ(LineReader(bytes).skipLines(static_cast<std::size_t>(-1)), expected.size());
        LineReader reader(bytes);
        expectReadsAndSkips(reader, expected, rng, "round " + std::to_string(round));
    }
}

TEST(LineReader, SkipsLinesAsReadingThemWould) {
    struct SkipCase {
        const char* name;
        std::string bytes;
        std::size_t n;
        std::size_t skipped;
        const char* next;
    };
    const std::string run70(70, 'b');
    const std::string run200(200, 'c');
    const std::vector<SkipCase> cases = {
        {"none", "a\r\nb\r\n", 0, 0, "a"},
        {"one line counted ahead, the rest behind it read",
         "a\r\n" + run70 + "\r\nc\r\n",
         3,
         3,
         ""},
        {"the CR of the 64th byte, its LF beyond", std::string(63, 'a') + "\r\nb\r\n" + run70, 1, 1, "b"},
        {"a line longer than a look", run200 + "\r\nd\r\n" + run70, 1, 1, "d"},
        {"fewer lines than asked", "a\r\nb", 5, 2, ""},
        {"a last line without CR counts", run70 + "\r\n" + run70, 9, 2, ""},
        {"an end mark hides the rest", run70 + "\r\nx\x1A" + run70 + "\r\n" + run70 + "\r\n", 9, 2, ""},
    };
    for (const SkipCase& c : cases) {
        LineReader reader(c.bytes);
        EXPECT_EQ(reader.skipLines(c.n), c.skipped) << c.name;
        EXPECT_EQ(reader.readStored(), c.next) << c.name;
    }
}

TEST(DecodeLine, UnscramblesAndDropsFillerAnywhere) {
    const std::string plain = test::cp("Dobrý deň, Ľudo!");
    EXPECT_EQ(decodeLine(scrambled(plain)), plain);

    const std::string filler = "\xF0\xFF\xF7";
    std::string stored = filler + scrambled("ab") + filler + scrambled("c") + filler;
    EXPECT_EQ(decodeLine(stored), "abc");
    EXPECT_EQ(decodeLine(filler + filler), "");
    // bytes below the offset wrap around
    EXPECT_EQ(decodeLine(std::string("\x2A\x2B")), std::string("\xFF\x00", 2));
}

TEST(DecodeLine, CreditsKeepTheThresholdByteItself) {
    const std::string stored = scrambled("a") + "\xF0" + "\xF1" + scrambled("b");
    EXPECT_EQ(decodeLine(stored), "ab");
    const char kept = static_cast<char>(static_cast<std::uint8_t>(FillerThreshold - ScrambleOffset));
    EXPECT_EQ(decodeCreditsLine(stored), std::string("a") + kept + "b");
}

class ResponseFileTest : public test::HeadlessTest {};

TEST_F(ResponseFileTest, CountsAndPicksLinesOfAFile) {
    writeFile("zasoba/x.pdr", pdr({"one", "", "three"}) + scrambled("four"));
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
        return DosError::None;
    };
    EXPECT_EQ(codeOf([] { countLines("zasoba/missing.pdr"); }), DosError::FileNotFound);
    EXPECT_EQ(codeOf([] { randomLine("zasoba/missing.pdr"); }), DosError::FileNotFound);
    EXPECT_EQ(codeOf([] { lineAt("zasoba/missing.pdr", 1); }), DosError::FileNotFound);
    EXPECT_EQ(codeOf([] { lineAt("nofolder/x.pdr", 1); }), DosError::PathNotFound);
    EXPECT_EQ(codeOf([] { lineAt("zasoba/present.pdr", 1); }), DosError::None);
    try {
        countLines("zasoba/missing.pdr");
        FAIL() << "no run-time error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.fileName, programDir + "zasoba/missing.pdr");
    }
}

// A file is read in pieces through a buffer of a few pages: lines, their CR and LF, and lines far
// longer than the buffer stand across the pieces, and reading and skipping must not see the seams.
TEST_F(ResponseFileTest, ReadsFilesInPiecesByThePlainRule) {
    std::mt19937 rng(1997);
    for (int round = 0; round < 24; ++round) {
        const bool hugeLines = round % 3 == 0;  // lines of up to 5 000 bytes, longer than the smallest buffer
        const std::string bytes = randomLines(rng, round, 200 + rng() % 2000, hugeLines ? 5000 : 320);
        writeFile("zasoba/x.pdr", bytes);
        const std::vector<std::string> expected = plainLines(bytes);
        const std::string path = dataPath("zasoba/x.pdr");
        for (const std::size_t buffer :
             {ResponseFile::SmallestBuffer, ResponseFile::SmallestBuffer + 7, ResponseFile::BufferSize}) {
            const std::string what = "round " + std::to_string(round) + ", buffer " + std::to_string(buffer);
            ResponseFile file(path, buffer);
            expectReadsAndSkips(file.lines(), expected, rng, what);
            // the second look of a random pick, from the first line again
            EXPECT_EQ(file.fromTheStart().skipLines(static_cast<std::size_t>(-1)), expected.size()) << what;
            LineReader& again = file.fromTheStart();
            for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(again.readStored(), expected[i]) << what;
        }
        EXPECT_EQ(countLines("zasoba/x.pdr"), expected.size()) << "round " << round;
    }
}

// A scan that takes short lines straight from the bytes (the dictionary's) relies on the look ahead:
// right after atEnd() the bytes not read yet are Lookahead or more, or the rest of the file.
TEST_F(ResponseFileTest, KeepsALookAheadForScansOfTheirOwn) {
    std::mt19937 rng(7);
    const std::string bytes = randomLines(rng, 0, 3000, 2000);
    writeFile("zasoba/x.pdr", bytes);
    const std::vector<std::string> expected = plainLines(bytes);
    // where each line starts, by the plain rule
    std::vector<std::size_t> starts{0};
    for (std::size_t pos = 0; starts.size() <= expected.size();) {
        pos = bytes.find('\r', pos);
        pos = pos + 1 < bytes.size() && bytes[pos + 1] == '\n' ? pos + 2 : pos + 1;
        starts.push_back(std::min(pos, bytes.size()));
    }
    ResponseFile file(dataPath("zasoba/x.pdr"), ResponseFile::SmallestBuffer);
    LineReader& lines = file.lines();
    std::size_t read = 0;
    while (!lines.atEnd()) {
        ASSERT_LT(read, expected.size());
        const std::string_view unread = lines.unread();
        ASSERT_TRUE(unread.size() >= LineReader::Lookahead || starts[read] + unread.size() == bytes.size())
            << "line " << read;
        ASSERT_EQ(unread, std::string_view(bytes).substr(starts[read], unread.size())) << "line " << read;
        // every other short line is taken straight from the bytes, as such a scan does
        const std::size_t cr = unread.find('\r');
        if (read % 2 == 0 && cr <= 255 && cr + 2 < unread.size()) {
            lines.pass(starts[read + 1] - starts[read]);
        } else {
            ASSERT_EQ(lines.readStored(), expected[read]) << "line " << read;
        }
        ++read;
    }
    EXPECT_EQ(read, expected.size());
}

// Counts and line numbers are 32-bit: a file of 65 540 lines is counted and read to its end, where a
// 16-bit count gave its first four lines.
TEST_F(ResponseFileTest, CountsAndReadsPastLine65535) {
    std::string bytes;
    for (int n = 1; n <= 65540; ++n) bytes += scrambled("line " + std::to_string(n)) + "\r\n";
    writeFile("zasoba/long.pdr", bytes);
    EXPECT_EQ(countLines("zasoba/long.pdr"), 65540u);
    EXPECT_EQ(lineAt("zasoba/long.pdr", 2), "line 2");
    EXPECT_EQ(lineAt("zasoba/long.pdr", 65538), "line 65538");
    EXPECT_EQ(lineAt("zasoba/long.pdr", 65540), "line 65540");
    EXPECT_EQ(lineAt("zasoba/long.pdr", 65541), "");
    // a random pick draws from all of them: a seed whose draw lands beyond line 65 535 picks that line
    std::uint32_t seed = 0;
    do setRandomSeed(++seed);
    while (random(65540) + 1 <= 65535);
    setRandomSeed(seed);
    const std::uint32_t k = random(65540) + 1;
    setRandomSeed(seed);
    EXPECT_EQ(randomLine("zasoba/long.pdr"), "line " + std::to_string(k));
}

// A random pick counts the lines and picks one in a single reading of a file that fits the buffer, in
// two of a longer one; either way it is the line of the one number drawn.
TEST_F(ResponseFileTest, ARandomPickIsTheLineOfItsDraw) {
    std::mt19937 rng(11);
    for (const std::size_t lines : {std::size_t{5}, std::size_t{300}, std::size_t{9000}}) {
        const std::string bytes = randomLines(rng, 0, lines);
        writeFile("zasoba/x.pdr", bytes);
        const std::vector<std::string> expected = plainLines(bytes);
        for (std::uint32_t seed = 0; seed < 30; ++seed) {
            setRandomSeed(seed * 104729);
            const ShortStr picked = randomLine("zasoba/x.pdr");
            setRandomSeed(seed * 104729);
            const std::uint32_t k = random(static_cast<std::uint32_t>(expected.size())) + 1;
            EXPECT_EQ(picked, decodeLine(expected[k - 1])) << lines << " lines, seed " << seed;
        }
    }
}

// What a reader keeps of a file is its buffer, whatever the file's size: a gigabyte that is one line
// (a sparse file of zero bytes behind two lines) is counted, skipped and read past without the
// process growing by more than a few pages.
TEST_F(ResponseFileTest, AGigabyteFileTakesNoMoreMemoryThanItsBuffer) {
    writeFile("zasoba/big.pdr", pdr({"one", "two"}));
    std::filesystem::resize_file(dir / "zasoba/big.pdr", (std::uintmax_t{1} << 30) + 16);
    const auto peakKiB = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long before = peakKiB();
    EXPECT_EQ(countLines("zasoba/big.pdr"), 3u);
    EXPECT_EQ(lineAt("zasoba/big.pdr", 2), "two");
    EXPECT_EQ(lineAt("zasoba/big.pdr", 3).size(), 255u);
    EXPECT_EQ(lineAt("zasoba/big.pdr", 4), "");
    EXPECT_LT(peakKiB() - before, 4 * 1024);
}

TEST_F(ResponseFileTest, TheRoleChoosesTheFileAndTheForm) {
    settings.role = Role::NormalMode;
    EXPECT_EQ(roleFile("zasoba/num.pdr", "zasoba/pnum.pdr"), "zasoba/num.pdr");
    EXPECT_EQ(roleForm("Ahoj"), "Ahoj");
    settings.role = Role::PatientMode;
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
