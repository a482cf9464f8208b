// Files, the way the programs use them: whole reads of small files, an append-only log, and settings
// files replaced whole. Failures come back as DOS error numbers (exit.h), so the callers can stop with
// the run-time error the DOS programs gave.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// The DOS error number for an errno value of a failed open, read or write.
int dosErrorFromErrno(int err, bool writing);

// Reads the whole file into `out`. Returns 0 or a DOS error number.
int readWholeFile(const std::string& path, std::string& out);

// Reads at most `limit` bytes from the start of the file. Returns 0 or a DOS error number; a file
// shorter than `limit` is no error here (out is then shorter).
int readFilePrefix(const std::string& path, std::size_t limit, std::string& out);

bool fileExists(const std::string& path);

// Replaces the file whole: the bytes are written to a new file beside it, flushed, and renamed over
// the old one, so a crash or a full disk never leaves a half-written file. Returns 0 or a DOS error.
int replaceFile(const std::string& path, std::string_view bytes);

// Creates an empty file when none exists. Returns 0 or a DOS error number.
int createEmptyFile(const std::string& path);

// A file open for appending; every write goes straight to the operating system, so what was written
// survives a crash or a kill of the program.
class AppendFile {
public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile();

    int open(const std::string& path);  // 0 or a DOS error number
    int write(std::string_view bytes);  // 0 or a DOS error number
    void close();
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace brondel
