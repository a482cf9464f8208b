/*
 * Checks encoding and decoding against each other and against the line readers. One shared Text
 * goes through the round trip, the readers and a byte-by-byte look at the filler, while a sweep
 * over the byte values covers the storable characters. A table of single bad lines pins the
 * refusal messages, and the last test feeds decodeText bytes put together by hand, so that it does
 * not lean on encodeText.
 */
#include "tools/pdr/encode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/response_file.h"
#include "platform/cp895.h"
#include "support/headless_test.h"
#include "tools/pdr/source_text.h"

namespace brondel::pdr {
namespace {

using test::cp;

// Splits at CR LF and drops the pair; empty input gives no lines. A missing CR LF fails the test
// but does not stop it, so the break is needed: npos + 2 would wrap to 1 and the loop would go on
// from there.
std::vector<std::string> storedLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto crlf = bytes.find("\r\n", start);
        EXPECT_NE(crlf, std::string_view::npos) << "every line ends with CR LF";
        if (crlf == std::string_view::npos) break;
        lines.emplace_back(bytes.substr(start, crlf - start));
        start = crlf + 2;
    }
    return lines;
}

// Holds the edge cases for a line: an empty one, one beginning with the credits' heading marker,
// and one of exactly 255 characters, which leaves no room for filler.
const std::string Text =
    "Ahoj, ako sa mas? (PUDr. Dufo, 100% #1) ~{}|\\\n"
    "\n"
    "ľščťžýáíéúäôň ĽŠČŤŽÝÁÍÉÚÄÔŇ ěřůďĺŕöü ĚŘŮĎĹŔÖÜ ó Ó «» § ¼\n"
    "░▒▓│┤ ╗╝ └┴┬├─ █▄▌▐▀ αßπΣ ±≥≤÷≈°·√ⁿ²■\n"
    "$nadpis titulkov\n" +
    std::string(255, 'x') + "\n";

TEST(Encode, DecodesBackToTheSameText) {
    const Encoded e = encodeText(Text, "t.txt");
    ASSERT_TRUE(e.problems.empty());
    EXPECT_EQ(decodeText(e.bytes, false), Text);
    EXPECT_EQ(decodeText(e.bytes, true), Text);
}

// Uses the readers directly instead of decodeText, so the stored bytes are checked without the
// conversion back to UTF-8; the final atEnd shows that no extra line was written.
TEST(Encode, ProgramsReadTheKamenickyBytesOfEachLine) {
    const Encoded e = encodeText(Text, "t.txt");
    LineReader reader(e.bytes);
    for (std::string_view line : sourceLines(Text)) {
        ASSERT_FALSE(reader.atEnd());
        const std::string_view stored = reader.readStored();
        EXPECT_EQ(decodeLine(stored).view(), cp(line));
        EXPECT_EQ(decodeCreditsLine(stored).view(), cp(line));
    }
    EXPECT_TRUE(reader.atEnd());
}

TEST(Encode, SprinklesFillerBehindTheFirstCharacterWithinTheLineLimit) {
    const Encoded e = encodeText(Text, "t.txt");
    const auto lines = storedLines(e.bytes);
    const auto plain = sourceLines(Text);
    ASSERT_EQ(lines.size(), plain.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& s = lines[i];
        const std::size_t plainLength = cp(plain[i]).size();
        std::size_t filler = 0;
        for (std::size_t k = 0; k < s.size(); ++k) {
            const auto b = static_cast<std::uint8_t>(s[k]);
            if (b >= FillerThreshold) {
                ++filler;
                EXPECT_GT(b, FillerThreshold) << "the credits viewer keeps the threshold byte itself";
                EXPECT_GT(k, 0u) << "the first byte is the credits' colour marker";
            }
            EXPECT_TRUE(b != '\r' && b != 26) << "line " << i + 1;
        }
        EXPECT_LE(s.size(), 255u) << "line " << i + 1;
        EXPECT_EQ(s.size() - filler, plainLength);
        // An empty line has no first character to put filler behind and the 255-character line has
        // no room, so both must have none.
        if (plainLength > 0 && plainLength < 255) {
            EXPECT_GE(filler, 1u) << "line " << i + 1;
        } else {
            EXPECT_EQ(filler, 0u) << "line " << i + 1;
        }
    }
}

TEST(Encode, EveryStorableByteSurvivesTheRoundTrip) {
    std::string plain;
    for (int b = 0x20; b < 0xFF; ++b)
        if (unstorableReason(static_cast<std::uint8_t>(b)) == nullptr) plain += static_cast<char>(b);
    // The 223 values from 0x20 to 0xFE come down to 204, which still fits in one stored line.
    ASSERT_EQ(plain.size(), 0xFF - 0x20 - 1 - 18u);  // DEL and 18 signs cannot be stored
    const std::string text = cp895::toUtf8(plain, true) + "\n";
    const Encoded e = encodeText(text, "all.txt");
    ASSERT_TRUE(e.problems.empty()) << formatProblem(e.problems.front());
    LineReader reader(e.bytes);
    EXPECT_EQ(decodeLine(reader.readStored()).view(), plain);
}

TEST(Encode, TheSameSourceGivesTheSameFileWhateverItsLineEnds) {
    const std::string lf = "prvy\ndruhy\n\ntreti\n";
    const Encoded a = encodeText(lf, "a.txt");
    EXPECT_EQ(encodeText(lf, "a.txt").bytes, a.bytes);
    EXPECT_EQ(encodeText("prvy\r\ndruhy\r\n\r\ntreti\r\n", "a.txt").bytes, a.bytes);
    // A byte order mark, CR LF ends and a missing last line end must all be gone before the filler
    // seed is taken, or the bytes would differ.
    EXPECT_EQ(encodeText("\xEF\xBB\xBFprvy\ndruhy\n\ntreti", "a.txt").bytes, a.bytes);
    EXPECT_EQ(storedLines(a.bytes).size(), 4u);
    EXPECT_EQ(encodeText("", "e.txt").bytes, "");
    EXPECT_EQ(encodeText("\n", "e.txt").bytes, "\r\n");
}

struct Refusal {
    const char* name;
    std::string line;
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case in
// place of the raw bytes of the struct.
void PrintTo(const Refusal& x, std::ostream* os) { *os << x.name; }

class EncodeRefuses : public ::testing::TestWithParam<Refusal> {};

// The bad line stands between two good ones, so its number must be 2, and that one problem must
// keep the good lines from being encoded too.
TEST_P(EncodeRefuses, NamingFileLineAndCharacterAndEncodingNothing) {
    const Refusal& r = GetParam();
    const Encoded e = encodeText("dobry riadok\n" + r.line + "\ndalsi\n", "zasoba/x.txt");
    ASSERT_EQ(e.problems.size(), 1u);
    EXPECT_EQ(e.problems[0].file, "zasoba/x.txt");
    EXPECT_EQ(e.problems[0].line, 2);
    EXPECT_FALSE(e.problems[0].warning);
    EXPECT_NE(e.problems[0].message.find(r.says), std::string::npos) << e.problems[0].message;
    EXPECT_TRUE(e.bytes.empty());
}

// Columns count characters and not bytes: the euro sign in fifth place is reported in column 5,
// and the lone 0xC3 after "ab" in column 3.
INSTANTIATE_TEST_SUITE_P(
    Characters, EncodeRefuses,
    ::testing::Values(
        Refusal{"tab", "a\tb", "a tab (U+0009) cannot be stored: it is a control code in column 2"},
        Refusal{"lone_cr", "a\rb", "a CR (U+000D)"}, Refusal{"delete", "a\x7f", "U+007F"},
        Refusal{"quote", "\xE2\x80\x9Ehm",
                "\"\xE2\x80\x9E\" (U+201E) is not in the Kamenicky code page in column 1"},
        Refusal{"euro", "100 \xE2\x82\xAC", "(U+20AC) is not in the Kamenicky code page in column 5"},
        Refusal{"filler_sign", "\xE2\x95\xAC", "would be read as filler"},
        Refusal{"line_end_sign", "\xCE\x93", "would end the line"},
        Refusal{"end_of_file_sign", "\xE2\x88\xA9", "would end the file"},
        Refusal{"malformed", "ab\xC3", "malformed UTF-8 (byte 0xC3) in column 3"},
        Refusal{"long_line", std::string(256, 'a'), "256 characters long; at most 255"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Encode, ReportsEveryBadLineOfTheFile) {
    const Encoded e = encodeText("a\tb\nok\n\xE2\x82\xAC\n", "f.txt");
    ASSERT_EQ(e.problems.size(), 2u);
    EXPECT_EQ(e.problems[0].line, 1);
    EXPECT_EQ(e.problems[1].line, 3);
    EXPECT_EQ(formatProblem(e.problems[1]).rfind("f.txt:3: ", 0), 0u);
}

TEST(Decode, ReadsAsTheProgramsDo) {
    // a lone CR ends a line, a byte 26 ends the file; stored bytes at the threshold are filler except
    // for the credits viewer
    std::string stored;
    for (char c : std::string("ab")) stored += static_cast<char>(c + ScrambleOffset);
    stored += static_cast<char>(FillerThreshold);
    stored += "\r";
    stored += static_cast<char>('c' + ScrambleOffset);
    stored += "\r\n\x1A";
    // Stands behind the byte 26, so it must appear in neither decoding.
    stored += static_cast<char>('d' + ScrambleOffset);
    EXPECT_EQ(decodeText(stored, false), "ab\nc\n");
    EXPECT_EQ(decodeText(stored, true), "ab┼\nc\n");  // the threshold byte is plain 0xC5 there
}

}  // namespace
}  // namespace brondel::pdr
