// Response files: the scrambled line files (.pdr) that hold nearly everything the program says and the
// keyword dictionary. Lines end with CR LF (a CR alone ends a line too), byte 26 ends the file, at most
// 255 bytes of a line are read; each stored byte is the plain byte plus ScrambleOffset, and stored bytes
// at or above FillerThreshold are filler that carries no text. Nothing is cached: every use opens the
// file, reads it from its start and closes it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/short_str.h"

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

// Line reading over a file's bytes, shared by every reader of response files.
class LineReader {
public:
    explicit LineReader(std::string_view bytes);
    // At the end (physical end or a byte 26).
    bool atEnd() const { return pos_ >= bytes_.size(); }
    // The next stored line, at most 255 bytes; the rest of a longer line is skipped with its CR and an
    // LF right behind it. At the end it yields an empty line.
    std::string_view readStored() {
        const std::size_t start = pos_;
        // the line's CR is usually among the bytes marked already
        const std::size_t offset = start - marked_;
        const std::uint64_t ahead = offset < MarkedBytes ? ends_ >> offset : 0;
        const std::size_t end =
            ahead != 0 ? start + static_cast<std::size_t>(std::countr_zero(ahead)) : lineEndFrom(start);
        pos_ = behindLineEnd(end);
        return {bytes_.data() + start, std::min<std::size_t>(end - start, ShortStr::Capacity)};
    }
    void skipLine() { (void)readStored(); }
    // Skips n lines, or as many as are left; returns how many it skipped.
    std::size_t skipLines(std::size_t n);

    // For a scan that finds short lines itself: the bytes not read yet, and the step past the lines it
    // took from them (each up to its CR and an LF right behind it).
    std::string_view unread() const { return bytes_.substr(pos_); }
    void pass(std::size_t count) { pos_ += count; }

private:
    static constexpr std::size_t MarkedBytes = 64;
    std::size_t lineEndFrom(std::size_t from);  // the next CR, or the end; marks the bytes it looks at
    std::size_t behindLineEnd(std::size_t end) const {
        if (end >= bytes_.size()) return bytes_.size();
        return end + 1 < bytes_.size() && bytes_[end + 1] == '\n' ? end + 2 : end + 1;
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    // Where the CRs stand among the 64 bytes from `marked_`, a bit each, kept while lines of those bytes
    // are read: most lines are far shorter, and a line's end is then found without a look at its bytes.
    std::size_t marked_ = 0;
    std::uint64_t ends_ = 0;
};

// A response file opened by its full path: the whole file is read in one call; a file that cannot be
// opened or read stops the program with the run-time error carrying the DOS error code.
class ResponseFile {
public:
    explicit ResponseFile(const std::string& path);
    ResponseFile(const ResponseFile&) = delete;
    ResponseFile& operator=(const ResponseFile&) = delete;
    LineReader& lines() { return reader_; }

private:
    std::string bytes_;
    LineReader reader_;
};

// These take names relative to the program directory.
std::uint16_t countLines(std::string_view name);
ShortStr randomLine(std::string_view name);
ShortStr lineAt(std::string_view name, std::uint16_t n);

// The same with a full path: a base prefix of the caller's own followed by the name (the puzzle plugin
// gets its prefix on its command line).
std::uint16_t countLinesAt(const std::string& path);
ShortStr randomLineAt(const std::string& path);
ShortStr lineAtPath(const std::string& path, std::uint16_t n);

ShortStr patientForm(const ShortStr& text);  // "> " + the text in lower case
ShortStr roleForm(const ShortStr& text);     // the text in normal mode, patientForm in patient mode

}  // namespace brondel
