// Response files: the scrambled line files (.pdr) that hold nearly everything the program says and the
// keyword dictionary. Lines end with CR LF (a CR alone ends a line too), byte 26 ends the file, at most
// 255 bytes of a line are read; each stored byte is the plain byte plus ScrambleOffset, and stored bytes
// at or above FillerThreshold are filler that carries no text. Nothing is cached: every use opens the
// file, reads it from its start and closes it, keeping no more of it than a buffer of a few pages.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "console/short_str.h"
#include "engine/line_end.h"
#include "platform/files.h"

namespace brondel {

inline constexpr std::uint8_t ScrambleOffset = 0x2B;   // chosen once for every program of the system
inline constexpr std::uint8_t FillerThreshold = 0xF0;  // stored bytes from here on are filler

// The program directory prefix followed by `name` (a relative name such as "zasoba/slovicka.pdr").
std::string dataPath(std::string_view name);
// The normal name in normal mode, the patient name in patient mode (settings.role).
std::string_view roleFile(std::string_view normalName, std::string_view patientName);
bool patientMode();

ShortStr decodeLine(std::string_view stored);
// The credits viewer keeps stored bytes equal to the threshold; only bytes above it are filler there.
ShortStr decodeCreditsLine(std::string_view stored);
// decodeLine into a buffer of the caller's (at least stored.size() bytes); returns the plain length.
// The dictionary scan decodes every entry this way without building a text for it.
std::size_t decodeLineInto(std::string_view stored, char* out);

// Line reading, shared by every reader of response files: over bytes held whole in memory (the data
// tool, the credits viewer), or over a file read piece by piece into a buffer of a few pages
// (ResponseFile), so that what a reader keeps does not grow with the file. Over a file, a line handed
// out stays valid until the next call on the reader; over bytes in memory, as long as the bytes.
class LineReader {
public:
    explicit LineReader(std::string_view bytes);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // At the end (physical end or a byte 26). Over a file it reads the next piece when too few bytes
    // are left unread, so that right after it unread() holds Lookahead bytes or the rest of the file.
    bool atEnd() {
        fillIfLow();
        return pos_ >= size_;
    }
    // The next stored line, at most 255 bytes; the rest of a longer line is skipped with its CR and an
    // LF right behind it. At the end it yields an empty line.
    std::string_view readStored() {
        fillIfLow();
        const std::size_t start = pos_;
        // a short line's CR stands among its first 256 bytes, which the look ahead keeps at hand
        const auto* cr = static_cast<const char*>(
            findLineEnd(data_ + start, std::min(size_ - start, ShortStr::Capacity + 1)));
        if (cr == nullptr) return readLastOrLong(start);
        const auto end = static_cast<std::size_t>(cr - data_);
        pos_ = end + 1 < size_ && data_[end + 1] == '\n' ? end + 2 : end + 1;
        return {data_ + start, end - start};
    }
    void skipLine() { (void)skipLines(1); }
    // Skips n lines, or as many as are left; returns how many it skipped.
    std::size_t skipLines(std::size_t n);

    // For a scan that finds short lines itself: the bytes not read yet, and the step past the lines it
    // took from them (each up to its CR and an LF right behind it).
    std::string_view unread() const { return {data_ + pos_, size_ - pos_}; }
    void pass(std::size_t count) { pos_ += count; }

    // Two of the longest stored lines with their line ends: a short line and the byte behind its CR
    // are always at hand.
    static constexpr std::size_t Lookahead = 2 * (ShortStr::Capacity + 2);

private:
    friend class ResponseFile;
    LineReader() = default;
    // Over `file`, opened already, through `buffer`; a failed read stops with the run-time error of `path`.
    void startOver(DataFileReader& file, char* buffer, std::size_t capacity, const std::string& path);
    // The buffer holds the whole file from its first byte, so a second look needs no reading.
    bool holdsWholeFile() const { return !dropped_ && !more_; }
    void restart() { pos_ = 0; }

    void fillIfLow() {
        if (more_ && size_ - pos_ < Lookahead) fill();
    }
    void fill();  // the unread bytes moved to the buffer's start, the next piece read behind them
    std::string_view readLastOrLong(std::size_t start);  // a line with no CR among its first 256 bytes
    std::string_view readLong(std::size_t start);
    void skipPastLineEnd(std::size_t from);  // from a byte of a line to the start of the next

    const char* data_ = nullptr;
    std::size_t size_ = 0;  // the bytes at data_, up to the first byte 26
    std::size_t pos_ = 0;
    // over a file: where its next piece goes, and what a failed read reports
    DataFileReader* file_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    const std::string* path_ = nullptr;
    bool more_ = false;     // the file may hold bytes behind those in the buffer
    bool dropped_ = false;  // bytes of the file have been let go of
    char longLine_[ShortStr::Capacity];  // the kept part of a long line, over a file
};

// A response file opened by its full path and read piece by piece through a buffer of its own (a file a
// backend holds in memory is read where it is held); a file that cannot be opened or read stops the
// program with the run-time error carrying the DOS error code. The file is closed when the object goes.
class ResponseFile {
public:
    static constexpr std::size_t BufferSize = 32 * 1024;
    // The least buffer a reader works with: a look ahead and as much again.
    static constexpr std::size_t SmallestBuffer = 2 * LineReader::Lookahead;

    // A buffer of `bufferSize` bytes (at least SmallestBuffer): a smaller one reads in more pieces.
    explicit ResponseFile(std::string path, std::size_t bufferSize = BufferSize);
    ResponseFile(const ResponseFile&) = delete;
    ResponseFile& operator=(const ResponseFile&) = delete;
    LineReader& lines() { return reader_; }
    // Back at the first line for a second look within the same use: a file the buffer holds whole is
    // not read again, a longer one is opened and read again from its start.
    LineReader& fromTheStart();

private:
    std::string path_;
    std::size_t bufferSize_;
    DataFileReader file_;
    std::unique_ptr<char[]> buffer_;
    LineReader reader_;
};

// These take names relative to the program directory. Counts and line numbers are 32-bit.
std::uint32_t countLines(std::string_view name);
ShortStr randomLine(std::string_view name);
ShortStr lineAt(std::string_view name, std::uint32_t n);

// The same with a full path: a base prefix of the caller's own followed by the name (the puzzle plugin
// gets its prefix on its command line).
std::uint32_t countLinesAt(const std::string& path);
ShortStr randomLineAt(const std::string& path);
ShortStr lineAtPath(const std::string& path, std::uint32_t n);

ShortStr patientForm(const ShortStr& text);  // "> " + the text in lower case
ShortStr roleForm(const ShortStr& text);     // the text in normal mode, patientForm in patient mode

}  // namespace brondel
