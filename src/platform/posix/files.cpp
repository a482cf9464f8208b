#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "platform/exit.h"

namespace brondel {

std::string currentDirectoryPrefix() {
    std::vector<char> buf(PATH_MAX + 1);
    std::string dir;
    while (true) {
        if (::getcwd(buf.data(), buf.size()) != nullptr) {
            dir = buf.data();
            break;
        }
        if (errno != ERANGE) {
            dir = ".";
            break;
        }
        buf.resize(buf.size() * 2);
    }
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

int dosErrorFromErrno(int err, bool writing) {
    switch (err) {
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return PathNotFound;
    case EMFILE:
    case ENFILE:
        return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
        return AccessDenied;
    case EBADF:
        return InvalidHandle;
    default:
        return writing ? DiskWriteError : DiskReadError;
    }
}

namespace {

// ENOENT means "file not found" when the folder exists, "path not found" when it does not.
int openError(const std::string& path, int err, bool writing) {
    if (err == ENOENT) {
        const auto slash = path.find_last_of('/');
        if (slash != std::string::npos && slash > 0) {
            struct stat st {};
            const std::string dir = path.substr(0, slash);
            if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return PathNotFound;
        }
        return FileNotFound;
    }
    return dosErrorFromErrno(err, writing);
}

// Reads at most `limit` bytes straight into `out`. A file with an end to seek to is read from its start
// into room for one byte more than that end promises (at first at most 64 KiB), so that a read which
// stops short exactly there is the last, with no further call to find the end; a file that turns out to
// hold more or less than it promised, and one with no end to seek to (a pipe), is read on until a read
// returns nothing. Seeking costs less than asking for the file's status, and a folder, which has no
// bytes to read, fails the read itself.
int readFrom(int fd, std::size_t limit, std::string& out) {
    constexpr std::uint64_t FirstRoom = 4096;
    constexpr std::uint64_t MostFirstRoom = 65536;
    const off_t end = ::lseek(fd, 0, SEEK_END);
    const bool seekable = end >= 0;
    const std::uint64_t promised = seekable ? static_cast<std::uint64_t>(end) : 0;
    const auto room = [&](std::uint64_t wanted) {
        return static_cast<std::size_t>(std::min<std::uint64_t>(limit, wanted));
    };
    out.resize(room(std::min(seekable ? promised + 1 : FirstRoom, MostFirstRoom)));
    std::size_t have = 0;
    while (have < limit) {
        if (have == out.size())
            out.resize(room(std::max({std::uint64_t{out.size()} * 2, FirstRoom, promised + 1})));
        char* const into = out.data() + have;
        const std::size_t want = out.size() - have;
        const ssize_t n =
            seekable ? ::pread(fd, into, want, static_cast<off_t>(have)) : ::read(fd, into, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.clear();
            return dosErrorFromErrno(errno, false);
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        if (seekable && have == promised && have < out.size()) break;
    }
    out.resize(have);
    return 0;
}

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return dosErrorFromErrno(errno, true);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int readLimited(const std::string& path, std::size_t limit, std::string& out) {
    out.clear();
    if (heldFileReader != nullptr && heldFileReader(path, limit, out)) return 0;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return openError(path, errno, false);
    const int rc = readFrom(fd, limit, out);
    ::close(fd);
    return rc;
}

}  // namespace

int readWholeFile(const std::string& path, std::string& out) {
    return readLimited(path, static_cast<std::size_t>(-1), out);
}

int readFilePrefix(const std::string& path, std::size_t limit, std::string& out) {
    return readLimited(path, limit, out);
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

int replaceFile(const std::string& path, std::string_view bytes) {
    const std::string temp = path + ".new";
    int fd;
    do {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return openError(temp, errno, true);
    int rc = writeAll(fd, bytes);
    if (rc == 0 && ::fsync(fd) != 0) rc = dosErrorFromErrno(errno, true);
    if (::close(fd) != 0 && rc == 0) rc = dosErrorFromErrno(errno, true);
    if (rc == 0 && ::rename(temp.c_str(), path.c_str()) != 0) rc = dosErrorFromErrno(errno, true);
    if (rc != 0) ::unlink(temp.c_str());
    return rc;
}

int createEmptyFile(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return openError(path, errno, true);
    ::close(fd);
    return 0;
}

AppendFile::~AppendFile() { close(); }

int AppendFile::open(const std::string& path) {
    close();
    do {
        fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return openError(path, errno, true);
    return 0;
}

int AppendFile::write(std::string_view bytes) {
    if (fd_ < 0) return InvalidHandle;
    return writeAll(fd_, bytes);
}

void AppendFile::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace brondel
