#include "engine/response_file.h"

#include <algorithm>

#include "console/random.h"
#include "console/text.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "settings/settings.h"

namespace brondel {

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char EndOfFileMark = 26;

std::string readOrStop(const std::string& path) {
    std::string bytes;
    const int rc = readWholeFile(path, bytes);
    if (rc != 0) runtimeError(rc, path);
    return bytes;
}

char plainOf(std::uint8_t stored) {
    return static_cast<char>(static_cast<std::uint8_t>(stored - ScrambleOffset));
}

}  // namespace

std::string dataPath(std::string_view name) { return programDir + std::string(name); }

bool patientMode() { return settings.role == 0; }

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

bool LineReader::atEnd() const { return pos_ >= bytes_.size(); }

std::string_view LineReader::readStored() {
    const std::size_t start = pos_;
    const std::size_t size = bytes_.size();
    const std::size_t cr = bytes_.find(CarriageReturn, start);
    const std::size_t end = cr == std::string_view::npos ? size : cr;
    // the rest of an overlong line is skipped with it
    pos_ = end;
    if (pos_ < size) {
        ++pos_;
        if (pos_ < size && bytes_[pos_] == LineFeed) ++pos_;
    }
    return bytes_.substr(start, std::min<std::size_t>(end - start, ShortStr::Capacity));
}

ResponseFile::ResponseFile(const std::string& path) : bytes_(readOrStop(path)), reader_(bytes_) {}

std::uint16_t countLinesAt(const std::string& path) {
    ResponseFile file(path);
    std::uint16_t count = 0;
    while (!file.lines().atEnd()) {
        file.lines().skipLine();
        ++count;
    }
    return count;
}

ShortStr lineAtPath(const std::string& path, std::uint16_t n) {
    ResponseFile file(path);
    std::string_view stored;
    for (std::uint16_t i = 0; i < n; ++i) stored = file.lines().readStored();
    return decodeLine(stored);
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
