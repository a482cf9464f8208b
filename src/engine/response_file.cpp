#include "engine/response_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "console/random.h"
#include "console/text.h"
#include "engine/line_end.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "settings/settings.h"

namespace brondel {

namespace {

constexpr char EndOfFileMark = 26;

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

// Nothing behind the first byte 26 is ever read, so the bytes are taken to end there.
LineReader::LineReader(std::string_view bytes)
    : data_(bytes.data() != nullptr ? bytes.data() : ""), size_(std::min(bytes.size(), bytes.find(EndOfFileMark))) {}

void LineReader::startOver(DataFileReader& file, char* buffer, std::size_t capacity, const std::string& path) {
    file_ = &file;
    buffer_ = buffer;
    capacity_ = capacity;
    path_ = &path;
    data_ = buffer;
    size_ = 0;
    pos_ = 0;
    dropped_ = false;
    more_ = true;
    // a file held in memory is read where it is held
    if (std::string_view held; file.held(held)) {
        file_ = nullptr;
        more_ = false;
        data_ = held.data();
        size_ = std::min(held.size(), held.find(EndOfFileMark));
        return;
    }
    fill();
}

void LineReader::fill() {
    const std::size_t kept = size_ - pos_;
    if (pos_ > 0) {
        std::memmove(buffer_, buffer_ + pos_, kept);
        dropped_ = true;
    }
    pos_ = 0;
    size_ = kept;
    // as much as the buffer takes in one read; a pipe or a file that changed may bring less
    while (more_ && size_ < Lookahead) {
        std::size_t got = 0;
        if (const DosError rc = file_->read(buffer_ + size_, capacity_ - size_, got); rc != DosError::None)
            runtimeError(rc, *path_);
        const void* mark = std::memchr(buffer_ + size_, EndOfFileMark, got);
        more_ = mark == nullptr && !file_->atEnd();
        size_ += mark == nullptr ? got : static_cast<std::size_t>(static_cast<const char*>(mark) - (buffer_ + size_));
    }
}

std::string_view LineReader::readLastOrLong(std::size_t start) {
    const std::size_t left = size_ - start;
    if (!more_ && left <= ShortStr::Capacity) {
        // the last line, with no CR behind it
        pos_ = size_;
        return {data_ + start, left};
    }
    return readLong(start);
}

std::string_view LineReader::readLong(std::size_t start) {
    // Its first 255 bytes are kept and the rest skipped. Over a file the skip may read further pieces
    // into the buffer, so the kept bytes are copied out of it first.
    const char* kept = data_ + start;
    if (file_ != nullptr) {
        std::memcpy(longLine_, kept, ShortStr::Capacity);
        kept = longLine_;
    }
    skipPastLineEnd(start + ShortStr::Capacity);
    return {kept, ShortStr::Capacity};
}

void LineReader::skipPastLineEnd(std::size_t from) {
    while (true) {
        const auto* cr = findLineEnd(data_ + from, size_ - from);
        if (cr != nullptr) {
            pos_ = static_cast<std::size_t>(cr - data_) + 1;
            // the LF that belongs to the CR may stand in the next piece
            fillIfLow();
            if (pos_ < size_ && data_[pos_] == '\n') ++pos_;
            return;
        }
        pos_ = size_;
        if (!more_) return;
        fill();
        from = pos_;
    }
}

std::size_t LineReader::skipLines(std::size_t n) {
    std::size_t skipped = 0;
    while (skipped < n && !atEnd()) {
        // The lines that end among the bytes at hand, one look for the CR each. While the file goes on,
        // a CR at the last byte at hand waits for the next piece, which may hold its LF.
        const char* at = data_ + pos_;
        const char* const end = data_ + size_;
        const char* const last = more_ ? end - 1 : end;
        while (skipped < n && at < last) {
            const auto* cr = findLineEnd(at, static_cast<std::size_t>(last - at));
            if (cr == nullptr) break;
            at = cr + 1 < end && cr[1] == '\n' ? cr + 2 : cr + 1;
            ++skipped;
        }
        pos_ = static_cast<std::size_t>(at - data_);
        if (skipped == n) break;
        if (!more_) {
            // the last line, with no CR behind it
            if (pos_ < size_) ++skipped;
            pos_ = size_;
            break;
        }
        // no line end among the bytes up to the last: they are let go of, and the next piece read
        pos_ = std::max(pos_, static_cast<std::size_t>(last - data_));
        fill();
    }
    return skipped;
}

ResponseFile::ResponseFile(std::string path, std::size_t bufferSize)
    : path_(std::move(path)), bufferSize_(std::max(bufferSize, SmallestBuffer)) {
    if (const DosError rc = file_.open(path_); rc != DosError::None) runtimeError(rc, path_);
    // a file held in memory needs no buffer; room that the read overwrites needs no filling first
    if (std::string_view held; !file_.held(held)) buffer_.reset(new char[bufferSize_]);
    reader_.startOver(file_, buffer_.get(), bufferSize_, path_);
}

LineReader& ResponseFile::fromTheStart() {
    if (reader_.holdsWholeFile()) {
        reader_.restart();
    } else {
        if (const DosError rc = file_.open(path_); rc != DosError::None) runtimeError(rc, path_);
        reader_.startOver(file_, buffer_.get(), bufferSize_, path_);
    }
    return reader_;
}

namespace {

// Line numbers and counts are 32-bit; a file of more lines counts as that many.
std::uint32_t countOf(std::size_t lines) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(lines, UINT32_MAX));
}

// n lines read, the last of them kept: past the end, that is an empty line.
ShortStr lineOf(LineReader& lines, std::uint32_t n) {
    if (n == 0) return {};
    lines.skipLines(n - 1u);
    return decodeLine(lines.readStored());
}

}  // namespace

std::uint32_t countLinesAt(const std::string& path) {
    ResponseFile file(path);
    return countOf(file.lines().skipLines(static_cast<std::size_t>(-1)));
}

ShortStr lineAtPath(const std::string& path, std::uint32_t n) {
    ResponseFile file(path);
    return lineOf(file.lines(), n);
}

ShortStr randomLineAt(const std::string& path) {
    // counted and picked in one reading of a file that fits the buffer; a longer one is read again
    ResponseFile file(path);
    const std::uint32_t n = countOf(file.lines().skipLines(static_cast<std::size_t>(-1)));
    const std::uint32_t k = static_cast<std::uint32_t>(random(n)) + 1;
    return lineOf(file.fromTheStart(), k);
}

std::uint32_t countLines(std::string_view name) { return countLinesAt(dataPath(name)); }

ShortStr randomLine(std::string_view name) { return randomLineAt(dataPath(name)); }

ShortStr lineAt(std::string_view name, std::uint32_t n) { return lineAtPath(dataPath(name), n); }

ShortStr patientForm(const ShortStr& text) { return "> " + lowerCase(text); }

ShortStr roleForm(const ShortStr& text) { return patientMode() ? patientForm(text) : text; }

}  // namespace brondel
