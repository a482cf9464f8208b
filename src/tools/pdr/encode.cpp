/*
 * Turns UTF-8 source text into scrambled stored lines and reads stored bytes back as UTF-8.
 * Encoding takes two passes: plainLine first converts every line and collects the problems, and
 * only when there are none does appendStored scramble the bytes and mix in filler. One
 * FillerSource, seeded from a hash of the converted text, serves all lines in turn, so a change in
 * one line may move the filler in the others too. Decoding leaves line splitting and filler
 * removal to LineReader and the two line decoders.
 */
#include "tools/pdr/encode.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/response_file.h"
#include "platform/cp895.h"
#include "tools/pdr/source_text.h"

namespace brondel::pdr {

namespace {

constexpr std::size_t MaxStoredLine = 255;

// splitmix64: small, and the same on every machine, so encoded files do not change between builds.
class FillerSource {
public:
    explicit FillerSource(std::uint64_t seed) : state_(seed) {}
    // A remainder by zero is undefined, so an empty range gives 0 and draws nothing from the
    // sequence.
    std::uint32_t below(std::uint32_t n) { return n == 0 ? 0 : static_cast<std::uint32_t>(next() % n); }

private:
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (char c : bytes) {
        // Without the cast a char of 0x80 or above would be sign-extended where char is signed,
        // and the seed, and with it the filler, would differ between machines.
        h ^= static_cast<std::uint8_t>(c);
        h *= 0x100000001B3ULL;
    }
    return h;
}

// The Kamenický bytes of one source line; problems go to `problems`.
std::string plainLine(std::string_view utf8, const std::string& fileName, int number, Problems& problems) {
    std::string plain;
    std::size_t column = 0;
    while (!utf8.empty()) {
        ++column;
        // Taken before nextCodePoint moves utf8 on, since the message for malformed input shows
        // the byte it began with.
        const auto before = static_cast<std::uint8_t>(utf8.front());
        const auto c = cp895::nextCodePoint(utf8);
        auto complain = [&](const std::string& what) {
            problems.push_back({fileName, number, what + " in column " + std::to_string(column)});
        };
        if (!c) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", before);
            complain(std::string("malformed UTF-8 (byte ") + hex + ")");
            continue;
        }
        if (*c < 0x20 || *c == 0x7F || (*c >= 0x80 && *c < 0xA0)) {
            complain(describeChar(*c) + " cannot be stored: it is a control code");
            continue;
        }
        const auto b = cp895::fromUnicode(*c);
        if (!b) {
            complain(describeChar(*c) + " is not in the Kamenicky code page");
            continue;
        }
        if (const char* why = unstorableReason(*b)) {
            complain(describeChar(*c) + " cannot be stored: " + why);
            continue;
        }
        plain += static_cast<char>(*b);
    }
    if (plain.size() > MaxStoredLine)
        problems.push_back({fileName, number,
                            "the line is " + std::to_string(plain.size()) + " characters long; at most " +
                                std::to_string(MaxStoredLine) + " can be stored"});
    return plain;
}

void appendStored(std::string& out, std::string_view plain, FillerSource& rng) {
    // filler goes behind character 1 and later; a line with no room left gets none
    std::vector<std::uint8_t> fillerAfter(plain.size() + 1, 0);
    // Needs plain to be at most MaxStoredLine bytes, or this unsigned subtraction wraps;
    // encodeText returns before it gets here with a longer line.
    const std::size_t room = MaxStoredLine - plain.size();
    if (!plain.empty() && room > 0) {
        // The count grows with the length: 24 characters draw 1 to 3 filler bytes, while 254 draw
        // up to 22 and are then cut to the one byte of room.
        std::size_t count = 1 + rng.below(static_cast<std::uint32_t>(plain.size() / 12 + 1));
        if (count > room) count = room;
        for (std::size_t i = 0; i < count; ++i)
            ++fillerAfter[1 + rng.below(static_cast<std::uint32_t>(plain.size()))];
    }
    // Runs one step past the last character, because i counts the characters already written and
    // filler may also close the line.
    for (std::size_t i = 0; i <= plain.size(); ++i) {
        for (std::uint8_t k = 0; k < fillerAfter[i]; ++k)
            out += static_cast<char>(FillerThreshold + 1 + rng.below(0xFF - FillerThreshold));
        if (i < plain.size()) out += static_cast<char>(static_cast<std::uint8_t>(plain[i]) + ScrambleOffset);
    }
    out += "\r\n";
}

}  // namespace

Encoded encodeText(std::string_view utf8, const std::string& fileName) {
    Encoded result;
    std::vector<std::string> plain;
    int number = 0;
    for (std::string_view line : sourceLines(utf8))
        plain.push_back(plainLine(line, fileName, ++number, result.problems));
    if (!result.problems.empty()) return result;

    std::string all;
    for (const auto& line : plain) all += line + '\n';
    FillerSource rng(fnv1a(all));
    for (const auto& line : plain) appendStored(result.bytes, line, rng);
    return result;
}

std::string decodeText(std::string_view stored, bool credits) {
    std::string out;
    LineReader reader(stored);
    while (!reader.atEnd()) {
        const std::string_view line = reader.readStored();
        const ShortStr plain = credits ? decodeCreditsLine(line) : decodeLine(line);
        out += cp895::toUtf8(plain.view(), true);
        out += '\n';
    }
    return out;
}

}  // namespace brondel::pdr
