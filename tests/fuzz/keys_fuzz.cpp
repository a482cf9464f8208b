// The terminal key decoder on any bytes a terminal (or a line noise) can send. However the bytes are cut
// into reads, the keys are the same; a pause in the middle decides only what was held back; every key
// reaches the program as a DOS code: a character other than 0, or an extended key as 0 and a scan code
// other than 0. Text without escape sequences decodes as a model of the PC keyboard says, and every
// character of the code page typed as UTF-8 arrives as its byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp895.h"
#include "platform/posix/terminal_keys.h"

#include "fuzz_support.h"

namespace {

using namespace brondel;

using fuzz::expect;

// The bytes as DOS hands them to a program: an extended key as 0, then its scan code.
std::vector<std::uint8_t> dosBytes(const std::vector<DosKey>& keys) {
    std::vector<std::uint8_t> out;
    for (const DosKey& k : keys) {
        if (k.extended) out.push_back(0);
        out.push_back(k.code);
    }
    return out;
}

void expectDosCodes(const std::vector<DosKey>& keys, std::size_t bytesFed) {
    expect(keys.size() <= bytesFed, "no more keys than bytes");
    const std::vector<std::uint8_t> dos = dosBytes(keys);
    for (std::size_t i = 0; i < dos.size(); ++i) {
        if (dos[i] != 0) continue;
        // a 0 always opens an extended key and is followed by its scan code
        expect(i + 1 < dos.size() && dos[i + 1] != 0, "a 0 is followed by a scan code");
        ++i;
    }
}

// Reads of 1 to 8 bytes, their lengths drawn from the seed.
std::vector<std::string_view> reads(std::string_view bytes, std::uint32_t seed) {
    std::minstd_rand rng(seed + 1);
    std::vector<std::string_view> out;
    while (!bytes.empty()) {
        const std::size_t n = std::min<std::size_t>(bytes.size(), 1 + rng() % 8);
        out.push_back(bytes.substr(0, n));
        bytes.remove_prefix(n);
    }
    return out;
}

// The PC keyboard for text without ESC and without bytes above 127.
std::vector<DosKey> plainKeys(std::string_view bytes) {
    std::vector<DosKey> out;
    bool afterCR = false;
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        const bool lf = b == '\n';
        if (b == 0) out.push_back(DosKey{3, true});  // Ctrl-Space
        else if (b == 8 || b == 0x7F) out.push_back(DosKey{8, false});
        else if (b == '\r' || (lf && !afterCR)) out.push_back(DosKey{13, false});
        else if (!lf) out.push_back(DosKey{b, false});
        afterCR = b == '\r';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint32_t seed = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    KeyDecoder whole;
    std::vector<DosKey> atOnce;
    whole.feed(bytes, atOnce);
    whole.timeout(atOnce);
    expect(!whole.pending(), "nothing held back after the quiet");
    expectDosCodes(atOnce, bytes.size());

    KeyDecoder piecewise;
    std::vector<DosKey> inReads;
    for (const std::string_view r : reads(bytes, seed)) piecewise.feed(r, inReads);
    piecewise.timeout(inReads);
    expect(inReads == atOnce, "the same keys however the bytes are cut into reads");

    // quiet moments between some reads: the keys may differ, they must still be DOS codes
    KeyDecoder paused;
    std::vector<DosKey> withPauses;
    std::minstd_rand rng(seed);
    for (const std::string_view r : reads(bytes, seed)) {
        paused.feed(r, withPauses);
        if (rng() % 3 == 0) {
            paused.timeout(withPauses);
            expect(!paused.pending(), "nothing held back after a quiet moment");
        }
    }
    paused.timeout(withPauses);
    expectDosCodes(withPauses, bytes.size());

    std::string plain;
    for (const char c : bytes)
        if (c != 0x1B && static_cast<std::uint8_t>(c) < 0x80) plain += c;
    KeyDecoder text;
    std::vector<DosKey> typed;
    text.feed(plain, typed);
    expect(typed == plainKeys(plain), "text without escape sequences as the PC keyboard gives it");

    std::string utf8;
    std::vector<DosKey> want;
    for (const char c : bytes) {
        const char32_t shown = cp895::glyph(static_cast<std::uint8_t>(c));
        utf8 += cp895::utf8(shown);
        if (const auto b = cp895::fromUnicode(shown)) want.push_back(DosKey{*b, false});
    }
    KeyDecoder letters;
    std::vector<DosKey> got;
    letters.feed(utf8, got);
    expect(got == want, "every character of the code page typed as UTF-8 arrives as its byte");
    return 0;
}
