// Files, the way the programs use them: whole reads of small files, an append-only log, and settings
// files replaced whole. Failures come back as DOS errors (exit.h), so the callers can stop with the
// run-time error the DOS programs gave.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/exit.h"

namespace brondel {

// The program directory: the current directory at start-up with exactly one trailing separator.
// Every data file name is programDir + a relative name.
inline std::string programDir;

// The current directory followed by exactly one "/".
std::string currentDirectoryPrefix();

// Files a backend holds in memory, read-only: the browser edition keeps its data set in the module's
// own memory, where a read is a copy instead of a round of file-system calls through JavaScript. The
// reads below ask it first; it answers false for a file it does not hold.
using HeldFileReader = bool (*)(const std::string& path, std::size_t limit, std::string& out);
inline HeldFileReader heldFileReader = nullptr;
// The same files seen where they are held, for a reader that takes them piece by piece (DataFileReader):
// the bytes stay valid as long as the backend holds them.
using HeldFileView = bool (*)(const std::string& path, std::string_view& bytes);
inline HeldFileView heldFileView = nullptr;

// The DOS error for an errno value of a failed open, read or write.
DosError dosErrorFromErrno(int err, bool writing);

// Opens a data file for reading in a way that cannot hold the program: the open waits for no writer
// of a pipe and takes no terminal over. What is not a plain file (a pipe, a device, a folder) is
// refused as access denied, as DOS refused to read a device or a folder as a data file: a read of it
// could wait for bytes for ever, or never end. Gives the descriptor in `fd` (the caller closes
// it) with DosError::None.
DosError openDataFile(const std::string& path, int& fd);

// A data file read from its start piece by piece into room of the caller's, so that what a reader
// keeps does not grow with the file (or a file a backend holds, taken where it is held). It refuses
// what openDataFile refuses, as access denied, but learns it from its reads where it can: a pipe or a
// folder fails the first, and a file that the first read takes whole in less than its room is a plain
// one read to its end, with no call for its status; only a file that gives nothing or fills the room
// is asked for its status (a device could give bytes without end). A plain file's end is known from
// its size, so the read that reaches it is the last call.
class DataFileReader {
public:
    DataFileReader() = default;
    DataFileReader(const DataFileReader&) = delete;
    DataFileReader& operator=(const DataFileReader&) = delete;
    ~DataFileReader();

    DosError open(const std::string& path);
    // Up to `room` bytes into `into`, their count in `got` (0 at the end).
    DosError read(char* into, std::size_t room, std::size_t& got);
    // Every byte has been read.
    bool atEnd() const { return ended_; }
    // A file a backend holds: its bytes where they are held, which a reader may take without reads.
    bool held(std::string_view& bytes) const {
        if (isHeld_) bytes = held_;
        return isHeld_;
    }
    void close();

private:
    int fd_ = -1;
    bool isHeld_ = false;
    std::string_view held_;  // a held file's bytes, where the backend holds them or in copy_
    std::string copy_;
    bool ended_ = false;
    bool checked_ = false;      // the first read has told what the file is
    std::uint64_t size_ = 0;    // as its status gave it
    std::uint64_t offset_ = 0;  // the next byte to read
};

// Reads the whole data file into `out`.
DosError readWholeFile(const std::string& path, std::string& out);

// Reads at most `limit` bytes from the start of the data file; a file shorter than `limit` is no error here (out is then shorter).
DosError readFilePrefix(const std::string& path, std::size_t limit, std::string& out);

// Reads a file a tool's user names as its input to its end, whatever it is: there a pipe from another
// program may stand for a file, and the user who waits on it can stop the tool.
DosError readAnyFile(const std::string& path, std::string& out);

bool fileExists(const std::string& path);

// Replaces the file whole: the bytes are written to a new file of a name of its own beside it,
// flushed, and renamed over the old one, so a crash, a full disk or another save at the same time
// never leaves a half-written file. The file keeps its mode (and its owner, where that may be kept).
// A link is followed to the file it names, which is replaced where it lies, so the link stays a link.
// A file marked read-only (no write permission for anyone), one the user may not write, and what is
// not a plain file are left as they are: access denied.
DosError replaceFile(const std::string& path, std::string_view bytes);

// Creates an empty file when none exists.
DosError createEmptyFile(const std::string& path);

// A file open for appending; every write goes straight to the operating system, so what was written
// survives a crash or a kill of the program. Neither the open nor a write can hold the program: a pipe
// without a reader fails the open, and one whose reader stops taking bytes fails the write.
class AppendFile {
public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile();

    DosError open(const std::string& path);
    DosError write(std::string_view bytes);
    void close();
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace brondel
