#include "platform/files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <vector>

#include "platform/exit.h"

namespace brondel {

std::string currentDirectoryPrefix() {
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    if (ec) return "./";
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

DosError dosErrorFromErrno(int err, bool writing) {
    switch (err) {
    case ENOENT:
        return DosError::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DosError::PathNotFound;
    case EMFILE:
    case ENFILE:
        return DosError::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
        return DosError::AccessDenied;
    case EBADF:
        return DosError::InvalidHandle;
    default:
        return writing ? DosError::DiskWriteError : DosError::DiskReadError;
    }
}

namespace {

// ENOENT means "file not found" when the folder exists, "path not found" when it does not.
DosError openError(const std::string& path, int err, bool writing) {
    if (err == ENOENT) {
        const auto slash = path.find_last_of('/');
        if (slash != std::string::npos && slash > 0) {
            struct stat st {};
            const std::string dir = path.substr(0, slash);
            if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DosError::PathNotFound;
        }
        return DosError::FileNotFound;
    }
    return dosErrorFromErrno(err, writing);
}

// Reads at most `limit` bytes straight into `out`. A file whose end is known (`knownEnd`, from the
// status a data file's open asked for anyway) or can be sought is read from its start into room for
// one byte more than that end promises (at first at most 64 KiB), so that a read which stops short
// exactly there is the last, with no further call to find the end; a file that turns out to hold more
// or less than it promised, and one with no end to seek to (a pipe), is read on until a read returns
// nothing. Seeking costs less than asking for the file's status, and a folder, which has no bytes to
// read, fails the read itself.
DosError readFrom(int fd, std::size_t limit, std::string& out, off_t knownEnd = -1) {
    constexpr std::uint64_t FirstRoom = 4096;
    constexpr std::uint64_t MostFirstRoom = 65536;
    const off_t end = knownEnd >= 0 ? knownEnd : ::lseek(fd, 0, SEEK_END);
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
    return DosError::None;
}

// A descriptor that takes no byte for this long (a pipe whose reader stopped reading) fails the write.
constexpr std::chrono::milliseconds StalledWrite{1000};

// Waits until the descriptor takes bytes again; false when it does not within StalledWrite.
bool waitWritable(int fd) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + StalledWrite;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p {fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;  // writable, or an error the next write reports
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

DosError writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (waitWritable(fd)) continue;
                return DosError::DiskWriteError;
            }
            return dosErrorFromErrno(errno, true);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return DosError::None;
}

// Non-blocking for the open only matters for a pipe or a device; for a plain file it changes nothing.
constexpr int UnheldOpen = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// openDataFile, and the file's size.
DosError openPlainFile(const std::string& path, int& fd, off_t& size) {
    do {
        fd = ::open(path.c_str(), O_RDONLY | UnheldOpen);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return openError(path, errno, false);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        return DosError::AccessDenied;
    }
    size = st.st_size;
    return DosError::None;
}

DosError readLimited(const std::string& path, std::size_t limit, std::string& out, bool plainFilesOnly) {
    out.clear();
    if (heldFileReader != nullptr && heldFileReader(path, limit, out)) return DosError::None;
    int fd;
    off_t size = -1;
    if (plainFilesOnly) {
        if (const DosError rc = openPlainFile(path, fd, size); rc != DosError::None) return rc;
    } else {
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return openError(path, errno, false);
    }
    const DosError rc = readFrom(fd, limit, out, size);
    ::close(fd);
    return rc;
}

}  // namespace

DosError openDataFile(const std::string& path, int& fd) {
    off_t size = 0;
    return openPlainFile(path, fd, size);
}

DosError readWholeFile(const std::string& path, std::string& out) {
    return readLimited(path, static_cast<std::size_t>(-1), out, true);
}

DosError readFilePrefix(const std::string& path, std::size_t limit, std::string& out) {
    return readLimited(path, limit, out, true);
}

DosError readAnyFile(const std::string& path, std::string& out) {
    return readLimited(path, static_cast<std::size_t>(-1), out, false);
}

DataFileReader::~DataFileReader() { close(); }

DosError DataFileReader::open(const std::string& path) {
    close();
    offset_ = 0;
    ended_ = false;
    checked_ = false;
    isHeld_ = heldFileView != nullptr && heldFileView(path, held_);
    if (!isHeld_ && heldFileReader != nullptr && heldFileReader(path, static_cast<std::size_t>(-1), copy_)) {
        isHeld_ = true;
        held_ = copy_;
    }
    if (isHeld_) {
        size_ = held_.size();
        return DosError::None;
    }
    do {
        fd_ = ::open(path.c_str(), O_RDONLY | UnheldOpen);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return openError(path, errno, false);
    return DosError::None;
}

DosError DataFileReader::read(char* into, std::size_t room, std::size_t& got) {
    got = 0;
    if (ended_ || room == 0) return DosError::None;
    if (isHeld_) {
        got = static_cast<std::size_t>(std::min<std::uint64_t>(room, size_ - offset_));
        std::copy_n(held_.data() + offset_, got, into);
        offset_ += got;
        ended_ = offset_ >= size_;
        return DosError::None;
    }
    if (fd_ < 0) return DosError::InvalidHandle;
    ssize_t n;
    do {
        // a read at an offset fails for what has none (a pipe, a socket, a terminal) and for a folder
        n = ::pread(fd_, into, room, static_cast<off_t>(offset_));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno == ESPIPE || errno == EAGAIN ? DosError::AccessDenied : dosErrorFromErrno(errno, false);
    got = static_cast<std::size_t>(n);
    offset_ += got;
    if (!checked_) {
        checked_ = true;
        // A plain file that the first read did not fill its room from is read whole: that read has
        // reached its end, and the file is what it seemed. One that gave nothing, or filled the room,
        // may be a device without end (or none at all): its status decides, and the size it gives
        // tells the read that reaches the end.
        if (got > 0 && got < room) {
            ended_ = true;
            return DosError::None;
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            got = 0;
            return DosError::AccessDenied;
        }
        size_ = static_cast<std::uint64_t>(st.st_size);
    }
    // A read that stops short at the size the file had is its last; one that fills its room, or stops
    // elsewhere (the file changed meanwhile), is followed by another, until one brings nothing.
    ended_ = n == 0 || (got < room && offset_ >= size_);
    return DosError::None;
}

void DataFileReader::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    isHeld_ = false;
    held_ = {};
    copy_.clear();
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

namespace {

// As many links as the system itself follows before it calls them a circle.
constexpr int MostLinks = 40;

// The name a link leads to, read from the link itself (relative to the link's folder when relative).
bool readLink(const std::string& link, std::string& target) {
    std::vector<char> buf(256);
    while (true) {
        const ssize_t n = ::readlink(link.c_str(), buf.data(), buf.size());
        if (n < 0) return false;
        if (static_cast<std::size_t>(n) < buf.size()) {
            target.assign(buf.data(), static_cast<std::size_t>(n));
            return true;
        }
        buf.resize(buf.size() * 2);
    }
}

// Follows the links of `path` to the name of the file at their end, which need not exist yet.
DosError followLinks(std::string& path) {
    for (int hops = 0; hops <= MostLinks; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return DosError::None;
        std::string target;
        if (!readLink(path, target)) return dosErrorFromErrno(errno, true);
        if (target.empty()) return DosError::FileNotFound;
        if (target.front() == '/') {
            path = target;
        } else {
            const auto slash = path.find_last_of('/');
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
    }
    return DosError::PathNotFound;  // links in a circle
}

// Whether DOS would refuse to open the file for writing: marked read-only (no write permission for
// anyone, whoever runs the program) or not writable by this user.
bool readOnly(const std::string& path, const struct stat& st) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// A new file beside `path` of a name no other save uses at the same time.
DosError createTemporary(const std::string& path, std::string& temp, int& fd) {
    static std::atomic<unsigned> counter{0};
    while (true) {
        temp = path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        do {
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) return DosError::None;
        if (errno != EEXIST) return openError(temp, errno, true);  // a leftover of a crash: the next name
    }
}

}  // namespace

DosError replaceFile(const std::string& path, std::string_view bytes) {
    std::string target = path;
    if (const DosError rc = followLinks(target); rc != DosError::None) return rc;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || readOnly(target, old))) return DosError::AccessDenied;
    if (!exists && errno != ENOENT) return openError(target, errno, true);

    std::string temp;
    int fd = -1;
    if (const DosError rc = createTemporary(target, temp, fd); rc != DosError::None) return rc;
    DosError rc = writeAll(fd, bytes);
    if (rc == DosError::None && exists) {
        // the owner first: a change of owner may clear the set-id bits the mode then sets again
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        if (::fchmod(fd, old.st_mode & 07777) != 0) rc = dosErrorFromErrno(errno, true);
    }
    if (rc == DosError::None && ::fsync(fd) != 0) rc = dosErrorFromErrno(errno, true);
    if (::close(fd) != 0 && rc == DosError::None) rc = dosErrorFromErrno(errno, true);
    if (rc == DosError::None && ::rename(temp.c_str(), target.c_str()) != 0) rc = dosErrorFromErrno(errno, true);
    if (rc != DosError::None) ::unlink(temp.c_str());
    return rc;
}

DosError createEmptyFile(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | UnheldOpen, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return openError(path, errno, true);
    ::close(fd);
    return DosError::None;
}

AppendFile::~AppendFile() { close(); }

DosError AppendFile::open(const std::string& path) {
    close();
    do {
        fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | UnheldOpen);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return openError(path, errno, true);
    return DosError::None;
}

DosError AppendFile::write(std::string_view bytes) {
    if (fd_ < 0) return DosError::InvalidHandle;
    return writeAll(fd_, bytes);
}

void AppendFile::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace brondel
