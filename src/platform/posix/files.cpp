#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

int readFrom(int fd, std::size_t limit, std::string& out) {
    out.clear();
    char buf[65536];
    while (out.size() < limit) {
        const std::size_t want = std::min(sizeof buf, limit - out.size());
        const ssize_t n = ::read(fd, buf, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return dosErrorFromErrno(errno, false);
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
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
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return openError(path, errno, false);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return AccessDenied;
    }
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
