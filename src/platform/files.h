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

// The DOS error for an errno value of a failed open, read or write.
DosError dosErrorFromErrno(int err, bool writing);

// Opens a data file for reading in a way that cannot hold the program: the open waits for no writer
// of a pipe and takes no terminal over. What is not a plain file (a pipe, a device, a folder) is
// refused as access denied, as DOS refused to read a device or a folder as a data file: a read of it
// could wait for bytes for ever, or never end. Gives the descriptor in `fd` (the caller closes
// it) with DosError::None.
DosError openDataFile(const std::string& path, int& fd);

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
