/*
 * Runs byte strings through KeyDecoder and compares the keys it appends with the DOS codes
 * expected for them; no terminal is needed, since the quiet is a plain call to timeout. Table rows
 * go through one parameterised test: decode plays a row's reads into a new decoder, and describe
 * turns the actual and the expected keys into text for the comparison. The tests after the tables
 * drive a decoder by hand, because they look at pending or call reset between two reads.
 */
#include "platform/posix/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brondel {
namespace {

// Takes an int so that character literals and codes above 0x7F, such as 0x87, can both be written
// in the tables without a cast.
DosKey ch(int code) { return DosKey{static_cast<std::uint8_t>(code), false}; }
// The leading 0 that DOS delivers is carried by the flag and is no entry of its own: F1 is the
// single key ext(59).
DosKey ext(int scanCode) { return DosKey{static_cast<std::uint8_t>(scanCode), true}; }

// An aggregate filled by position, so reordering the fields means reordering every row.
struct Case {
    const char* name;
    // Each string is one call of feed, so where a row splits its bytes decides what the decoder
    // must hold over.
    std::vector<std::string> reads;  // what the terminal delivered, read by read
    // When false, bytes still held give no key; that is how a row shows that a lone ESC is
    // waiting.
    bool quietAfter;                 // the escape delay passed after the last read
    std::vector<DosKey> keys;
};

// The decoder is new for each case, so a held byte or a remembered CR cannot leak into the next
// row. The quiet can come only after the last read, not between reads.
std::vector<DosKey> decode(const Case& c) {
    KeyDecoder decoder;
    std::vector<DosKey> out;
    for (const std::string& bytes : c.reads) decoder.feed(bytes, out);
    if (c.quietAfter) decoder.timeout(out);
    return out;
}

// Text makes a failed comparison readable. F1 followed by the letter a becomes "0,59 97 ", and the
// comma keeps an extended key distinct from a character with code 0.
std::string describe(const std::vector<DosKey>& keys) {
    std::string s;
    for (const DosKey& k : keys) s += (k.extended ? "0," : "") + std::to_string(k.code) + " ";
    return s;
}

class KeyDecoderCases : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderCases, GiveTheDosCodes) {
    const Case& c = GetParam();
    // The name is printed on failure because the rows are otherwise told apart only by their
    // index.
    EXPECT_EQ(describe(decode(c)), describe(c.keys)) << c.name;
}

// Some literals are cut in two, as in "\xFF" "a", because a hex escape takes in every hex digit
// after it and would swallow the letter. In the last row E2 announces three bytes but two came;
// the quiet drops E2, then 96, which cannot start a character.
const Case Characters[] = {
    {"printable ASCII as itself", {"aZ~ 0"}, false, {ch('a'), ch('Z'), ch('~'), ch(' '), ch('0')}},
    {"letters with diacritics as their CP895 bytes", {"\xC4\x8D\xC4\xBD\xC3\xB4\xC5\xA0"}, false,
     {ch(0x87), ch(0x9C), ch(0x93), ch(0x9B)}},
    {"a CP437 sign the code page has", {"\xE2\x96\x88"}, false, {ch(0xDB)}},
    {"characters the code page has not, and no plain counterpart, are ignored",
     {"\xC5\x91" "a\xF0\x9F\x98\x80" "b"}, false, {ch('a'), ch('b')}},
    {"typographic quotes, dashes and the ellipsis as their plain characters",
     {"\xE2\x80\x9E" "a\xE2\x80\x9C \xE2\x80\x93\xE2\x80\x94\xE2\x80\x9A\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9D"}, false,
     {ch('"'), ch('a'), ch('"'), ch(' '), ch('-'), ch('-'), ch('\''), ch('\''), ch('\''), ch('"')}},
    {"the ellipsis split over two reads as three full stops", {"\xE2\x80", "\xA6"}, false,
     {ch('.'), ch('.'), ch('.')}},
    {"the euro sign as EUR, the non-breaking space as a blank", {"5\xC2\xA0\xE2\x82\xAC"}, false,
     {ch('5'), ch(' '), ch('E'), ch('U'), ch('R')}},
    {"invalid UTF-8 is ignored, what follows is not", {"\xFF" "a\x80" "b\xC0\xAF" "c\xED\xA0\x80" "d"}, false,
     {ch('a'), ch('b'), ch('c'), ch('d')}},
    {"a UTF-8 character split over two reads", {"\xC3", "\xA1"}, false, {ch(0xA0)}},
    {"a UTF-8 character broken off by another", {"\xC3" "a"}, false, {ch('a')}},
    {"a UTF-8 character that never ends is dropped", {"\xE2\x96"}, true, {}},
};

// CR and LF in separate reads are still one Enter, since the decoder remembers the CR across
// calls. The NUL row gives a length because a string built from a bare literal would end at the
// NUL and be empty.
const Case Controls[] = {
    {"^H and ^? are both Backspace", {"\x08\x7F"}, false, {ch(8), ch(8)}},
    {"CR and LF are Enter", {"\r", "\n"}, false, {ch(13)}},
    {"LF alone is Enter", {"\n\n"}, false, {ch(13), ch(13)}},
    {"CR LF is one Enter, CR CR two", {"\r\n\r\r"}, false, {ch(13), ch(13), ch(13)}},
    {"Tab, Ctrl-C and other control codes as themselves", {"\t\x03\x01\x1A"}, false,
     {ch(9), ch(3), ch(1), ch(26)}},
    {"Ctrl-@ is the BIOS's extended 0, 3", {std::string(1, '\0')}, false, {ext(3)}},
};

// Control F1 arrives with modifier 5: 5 - 1 = 4 is the control bit, and 93 + 1 gives 94. In the
// endless sequence the scan stops at 32 bytes, dropping ESC [ and 30 digits; the other ten are
// discarded up to the final ~, so just the a is typed.
const Case Escapes[] = {
    {"a lone ESC, once the terminal is quiet", {"\x1B"}, true, {ch(27)}},
    {"a lone ESC waits for the quiet", {"\x1B"}, false, {}},
    {"ESC ESC: the first at once, the second after the quiet", {"\x1B\x1B"}, true, {ch(27), ch(27)}},
    {"F1 as xterm, VT220 and the Linux console send it", {"\x1BOP\x1B[11~\x1B[[A"}, false,
     {ext(59), ext(59), ext(59)}},
    {"F2 to F10", {"\x1BOQ\x1BOR\x1BOS\x1B[15~\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~"}, false,
     {ext(60), ext(61), ext(62), ext(63), ext(64), ext(65), ext(66), ext(67), ext(68)}},
    {"F11 and F12", {"\x1B[23~\x1B[24~"}, false, {ext(133), ext(134)}},
    {"arrows in both cursor modes", {"\x1B[A\x1B[B\x1B[D\x1B[C\x1BOA\x1BOB\x1BOD\x1BOC"}, false,
     {ext(72), ext(80), ext(75), ext(77), ext(72), ext(80), ext(75), ext(77)}},
    {"Home and End in their many forms", {"\x1B[H\x1BOH\x1B[1~\x1B[7~\x1B[F\x1BOF\x1B[4~\x1B[8~"}, false,
     {ext(71), ext(71), ext(71), ext(71), ext(79), ext(79), ext(79), ext(79)}},
    {"PgUp, PgDn, Ins, Del", {"\x1B[5~\x1B[6~\x1B[2~\x1B[3~"}, false, {ext(73), ext(81), ext(82), ext(83)}},
    {"shifted, control and alt F1", {"\x1B[1;2P\x1B[1;5P\x1B[1;3P\x1B[11;5~"}, false,
     {ext(84), ext(94), ext(104), ext(94)}},
    {"control arrows and Del; shift leaves the grey keys as they are",
     {"\x1B[1;5C\x1B[1;5D\x1B[3;5~\x1B[1;2A"}, false, {ext(116), ext(115), ext(147), ext(72)}},
    {"rxvt's control, shift and control-shift forms", {"\x1B[3^\x1B[2$\x1BOd\x1B[c\x1B[5@"}, false,
     {ext(147), ext(82), ext(115), ext(77), ext(132)}},
    {"Shift-Tab", {"\x1B[Z"}, false, {ext(15)}},
    {"the keypad in application mode types its characters", {"\x1BOM\x1BOp\x1BOy\x1BOk\x1BOo"}, false,
     {ch(13), ch('0'), ch('9'), ch('+'), ch('/')}},
    {"Alt with a letter, a digit, a sign", {"\x1Bx\x1BQ\x1B" "1\x1B="}, false,
     {ext(45), ext(16), ext(120), ext(131)}},
    {"ESC before a character with no Alt form", {"\x1B\xC4\x8D"}, false, {ch(27), ch(0x87)}},
    {"a sequence split over reads is one key", {"\x1B", "[", "1", "1~"}, false, {ext(59)}},
    {"sequences of no key are swallowed whole", {"\x1B[200~a\x1B[?1;2cb\x1B[<0;10;5Mc\x1B[I"}, false,
     {ch('a'), ch('b'), ch('c')}},
    {"an endless sequence is dropped", {"\x1B[" + std::string(40, '1') + "~a"}, false, {ch('a')}},
    {"a broken sequence keeps what follows", {"\x1B[1\x01" "a"}, false, {ch(1), ch('a')}},
    {"ESC O and ESC [ left unfinished are Alt-O and Alt-[", {"\x1BO"}, true, {ext(24)}},
    {"ESC [ left unfinished", {"\x1B["}, true, {ext(26)}},
};

// What a terminal reports of itself (mouse clicks, colours, names) arrives as input too; none of it is
// typing.
const Case Reports[] = {
    {"an X10 mouse report and the keys around it", {"a\x1B[M !!b"}, false, {ch('a'), ch('b')}},
    {"X10 reports whose bytes look like keys or letters", {"\x1B[M#\xC3\xA1\x1B[M 1\x1B" "c"}, false,
     {ch('c')}},
    {"an X10 report split over reads", {"\x1B[", "M", " ", "!", "!x"}, false, {ch('x')}},
    {"an X10 report broken off is dropped", {"\x1B[M!"}, true, {}},
    {"an OSC reply ended by BEL", {"a\x1B]11;rgb:0000/0000/0000\x07" "b"}, false, {ch('a'), ch('b')}},
    {"an OSC reply ended by ESC \\", {"\x1B]10;rgb:ffff/ffff/ffff\x1B\\c"}, false, {ch('c')}},
    {"an OSC string with letters beyond ASCII", {"\x1B]l\xC4\x8D\xC3\xA1p\x1B\\d"}, false, {ch('d')}},
    {"an OSC reply split over reads, ESC and backslash apart", {"\x1B", "]11;rgb:1", "2/34\x1B", "\\e"},
     false, {ch('e')}},
    {"an OSC string longer than any sequence", {"\x1B]52;c;" + std::string(300, 'Q') + "\x07" "f"}, false,
     {ch('f')}},
    {"an OSC string cut short by another sequence", {"\x1B]11;rgb\x1B[A"}, false, {ext(72)}},
    {"an OSC string that never ends stops at the quiet", {"\x1B]11;rgb:00"}, true, {}},
    {"DCS and APC replies", {"\x1BP1$r0m\x1B\\g\x1B_Gi=1;OK\x1B\\h"}, false, {ch('g'), ch('h')}},
    {"Alt-] and Alt-P alone are still keys", {"\x1B]"}, true, {ext(27)}},
    {"Alt-P", {"\x1BP"}, true, {ext(25)}},
};

// The first argument sets apart the runs of the same test. A row added to a table is picked up by
// itself, but a new table needs a line of its own here.
INSTANTIATE_TEST_SUITE_P(Characters, KeyDecoderCases, ::testing::ValuesIn(Characters));
INSTANTIATE_TEST_SUITE_P(Controls, KeyDecoderCases, ::testing::ValuesIn(Controls));
INSTANTIATE_TEST_SUITE_P(Escapes, KeyDecoderCases, ::testing::ValuesIn(Escapes));
INSTANTIATE_TEST_SUITE_P(Reports, KeyDecoderCases, ::testing::ValuesIn(Reports));

TEST(KeyDecoder, HoldsBackOnlyWhatCanStillBecomeAKey) {
    KeyDecoder decoder;
    std::vector<DosKey> out;
    decoder.feed("a\x1B[1", out);
    EXPECT_EQ(describe(out), describe({ch('a')}));
    EXPECT_TRUE(decoder.pending());
    // Joined to the held bytes this reads ESC [ 15 ~, which is F5: 58 + 5 = 63.
    decoder.feed("5~", out);
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(describe(out), describe({ch('a'), ext(63)}));
}

// The string's bytes are dropped as they come, so nothing is held back here and pending must
// answer from the open string alone.
TEST(KeyDecoder, WaitsForTheQuietInsideAnUnfinishedString) {
    KeyDecoder decoder;
    std::vector<DosKey> out;
    decoder.feed("\x1B]11;rgb:00", out);
    EXPECT_TRUE(decoder.pending());  // so that the quiet is waited for and ends it
    decoder.feed("00/0000/0000\x07" "a", out);
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(describe(out), describe({ch('a')}));
}

TEST(KeyDecoder, ResetForgetsAHalfSequence) {
    KeyDecoder decoder;
    std::vector<DosKey> out;
    decoder.feed("\x1B[1", out);
    decoder.reset();
    EXPECT_FALSE(decoder.pending());
    // Had the half sequence survived, this would complete ESC [ 1 ~ and give Home, 71, instead of
    // the character.
    decoder.feed("~", out);
    EXPECT_EQ(describe(out), describe({ch('~')}));
}

// Without the reset between them, CR and LF would count as one Enter; the second 13 shows that the
// remembered CR is forgotten too.
TEST(KeyDecoder, ACarriageReturnBeforeAResetDoesNotSwallowTheNextLineFeed) {
    KeyDecoder decoder;
    std::vector<DosKey> out;
    decoder.feed("\r", out);
    decoder.reset();
    decoder.feed("\n", out);
    EXPECT_EQ(describe(out), describe({ch(13), ch(13)}));
}

}  // namespace
}  // namespace brondel
