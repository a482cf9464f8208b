#include "engine/response_file.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/random.h"
#include "console/text.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "settings/settings.h"

namespace brondel {

namespace {

constexpr char CarriageReturn = '\r';
constexpr char EndOfFileMark = 26;

std::string readOrStop(const std::string& path) {
    std::string bytes;
    const DosError rc = readWholeFile(path, bytes);
    if (rc != DosError::None) runtimeError(rc, path);
    return bytes;
}

char plainOf(std::uint8_t stored) {
    return static_cast<char>(static_cast<std::uint8_t>(stored - ScrambleOffset));
}

}  // namespace

std::string dataPath(std::string_view name) { return programDir + std::string(name); }

bool patientMode() { return settings.role == Role::PatientMode; }

std::string_view roleFile(std::string_view normalName, std::string_view patientName) {
    return patientMode() ? patientName : normalName;
}

std::size_t decodeLineInto(std::string_view stored, char* out) {
    // every byte is written, and the position moves on only for text: no branch per byte
    std::size_t n = 0;
    for (const char c : stored) {
        const auto b = static_cast<std::uint8_t>(c);
        out[n] = plainOf(b);
        n += b < FillerThreshold ? 1 : 0;
    }
    return n;
}

ShortStr decodeLine(std::string_view stored) {
    char plain[ShortStr::Capacity];
    if (stored.size() > ShortStr::Capacity) stored = stored.substr(0, ShortStr::Capacity);
    return ShortStr(std::string_view(plain, decodeLineInto(stored, plain)));
}

ShortStr decodeCreditsLine(std::string_view stored) {
    ShortStr line;
    for (const char c : stored) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b <= FillerThreshold) line += plainOf(b);
    }
    return line;
}

// Nothing behind the first byte 26 is ever read, so the file is taken to end there.
LineReader::LineReader(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find(EndOfFileMark))) {}

#if defined(__SSE2__)
namespace {

// A bit for every CR among the 64 bytes from `stored`.
std::uint64_t lineEndsAt(const char* stored) {
    const __m128i lineEnd = _mm_set1_epi8(CarriageReturn);
    const auto endsAt = [&](std::size_t at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + at));
        return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineEnd)))};
    };
    return endsAt(0) | endsAt(16) << 16 | endsAt(32) << 32 | endsAt(48) << 48;
}

// Set bits, with no instruction the baseline processor may lack.
std::size_t bitCount(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<std::size_t>((x * 0x0101010101010101ull) >> 56);
}

}  // namespace
#endif

std::size_t LineReader::lineEndFrom(std::size_t from) {
#if defined(__SSE2__)
    static_assert(MarkedBytes == 64);
    while (bytes_.size() - from >= MarkedBytes) {
        const std::uint64_t ends = lineEndsAt(bytes_.data() + from);
        marked_ = from;
        ends_ = ends;
        if (ends != 0) return from + static_cast<std::size_t>(std::countr_zero(ends));
        from += MarkedBytes;
    }
#endif
    // the last bytes of the file, too few to mark
    const std::size_t cr = bytes_.find(CarriageReturn, from);
    return cr == std::string_view::npos ? bytes_.size() : cr;
}

std::size_t LineReader::skipLines(std::size_t n) {
    std::size_t skipped = 0;
#if defined(__SSE2__)
    // Every line ends at its CR, so lines are skipped by counting the CRs of 64 bytes at a time rather
    // than by reading them one by one; the next 64 are looked at whatever these held, so that no look
    // waits for the one before it. The position moves only to the start of a line.
    std::size_t from = pos_;
    std::size_t lastEnd = 0;  // the last CR counted, when there is one
    while (skipped < n && bytes_.size() - from >= MarkedBytes) {
        std::uint64_t ends = lineEndsAt(bytes_.data() + from);
        const std::size_t lines = bitCount(ends);
        if (lines >= n - skipped) {
            for (std::size_t k = n - skipped; k > 1; --k) ends &= ends - 1;
            pos_ = behindLineEnd(from + static_cast<std::size_t>(std::countr_zero(ends)));
            return n;
        }
        if (lines > 0) lastEnd = from + static_cast<std::size_t>(std::bit_width(ends)) - 1;
        skipped += lines;
        from += MarkedBytes;
    }
    if (skipped > 0) pos_ = behindLineEnd(lastEnd);
#endif
    for (; skipped < n && !atEnd(); ++skipped) skipLine();
    return skipped;
}

ResponseFile::ResponseFile(const std::string& path) : bytes_(readOrStop(path)), reader_(bytes_) {}

std::uint16_t countLinesAt(const std::string& path) {
    ResponseFile file(path);
    // the count is a 16-bit one, as it always was
    return static_cast<std::uint16_t>(file.lines().skipLines(static_cast<std::size_t>(-1)));
}

ShortStr lineAtPath(const std::string& path, std::uint16_t n) {
    ResponseFile file(path);
    if (n == 0) return {};
    // n lines read, the last of them kept: past the end, that is an empty line
    file.lines().skipLines(n - 1u);
    return decodeLine(file.lines().readStored());
}

ShortStr randomLineAt(const std::string& path) {
    // counted and picked in two readings of the file, as every use reads it afresh
    const std::uint16_t n = countLinesAt(path);
    const auto k = static_cast<std::uint16_t>(random(n) + 1);
    return lineAtPath(path, k);
}

std::uint16_t countLines(std::string_view name) { return countLinesAt(dataPath(name)); }

ShortStr randomLine(std::string_view name) { return randomLineAt(dataPath(name)); }

ShortStr lineAt(std::string_view name, std::uint16_t n) { return lineAtPath(dataPath(name), n); }

ShortStr patientForm(const ShortStr& text) { return "> " + lowerCase(text); }

ShortStr roleForm(const ShortStr& text) { return patientMode() ? patientForm(text) : text; }

}  // namespace brondel
