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

// The DOS error for an errno value of a failed open, read or write.
DosError dosErrorFromErrno(int err, bool writing);

// Reads the whole file into `out`.
DosError readWholeFile(const std::string& path, std::string& out);

// Reads at most `limit` bytes from the start of the file; a file shorter than `limit` is no error here
// (out is then shorter).
DosError readFilePrefix(const std::string& path, std::size_t limit, std::string& out);

bool fileExists(const std::string& path);

// Replaces the file whole: the bytes are written to a new file beside it, flushed, and renamed over
// the old one, so a crash or a full disk never leaves a half-written file.
DosError replaceFile(const std::string& path, std::string_view bytes);

// Creates an empty file when none exists.
DosError createEmptyFile(const std::string& path);

// A file open for appending; every write goes straight to the operating system, so what was written
// survives a crash or a kill of the program.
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
