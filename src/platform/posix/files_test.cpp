#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/exit.h"
#include "support/headless_test.h"

namespace brondel {
namespace {

struct ErrnoCase {
    int err;
    DosError reading;
    DosError writing;
};

const ErrnoCase ErrnoCases[] = {
    {ENOENT, DosError::FileNotFound, DosError::FileNotFound},
    {ENOTDIR, DosError::PathNotFound, DosError::PathNotFound},
    {ENAMETOOLONG, DosError::PathNotFound, DosError::PathNotFound},
    {ELOOP, DosError::PathNotFound, DosError::PathNotFound},
    {EMFILE, DosError::TooManyOpenFiles, DosError::TooManyOpenFiles},
    {ENFILE, DosError::TooManyOpenFiles, DosError::TooManyOpenFiles},
    {EACCES, DosError::AccessDenied, DosError::AccessDenied},
    {EPERM, DosError::AccessDenied, DosError::AccessDenied},
    {EROFS, DosError::AccessDenied, DosError::AccessDenied},
    {EISDIR, DosError::AccessDenied, DosError::AccessDenied},
    {EBADF, DosError::InvalidHandle, DosError::InvalidHandle},
    {EIO, DosError::DiskReadError, DosError::DiskWriteError},
    {ENOSPC, DosError::DiskReadError, DosError::DiskWriteError},
    {EDQUOT, DosError::DiskReadError, DosError::DiskWriteError},
};

TEST(DosErrorFromErrno, MapsTheOperatingSystemsErrors) {
    for (const ErrnoCase& c : ErrnoCases) {
        EXPECT_EQ(dosErrorFromErrno(c.err, false), c.reading) << "errno " << c.err << " reading";
        EXPECT_EQ(dosErrorFromErrno(c.err, true), c.writing) << "errno " << c.err << " writing";
    }
}

class FileErrors : public test::HeadlessTest {};

TEST_F(FileErrors, OpeningTellsAMissingFileFromAMissingFolder) {
    writeFile("zasoba/x.pdr", "abc");
    writeFile("plain", "abc");
    struct Case {
        const char* relative;
        DosError error;
    };
    const Case cases[] = {
        {"zasoba/x.pdr", DosError::None},
        {"zasoba/missing.pdr", DosError::FileNotFound},
        {"nofolder/x.pdr", DosError::PathNotFound},
        {"plain/x.pdr", DosError::PathNotFound},  // a file where a folder should be
        {"zasoba", DosError::AccessDenied},       // a folder where a file should be
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(readWholeFile(programDir + c.relative, out), c.error) << c.relative;
    }
    AppendFile log;
    EXPECT_EQ(log.open(programDir + "zaznamy/zaznamy.txt"), DosError::PathNotFound);
    EXPECT_EQ(log.open(programDir + "zasoba/none.txt"), DosError::FileNotFound);
}

TEST_F(FileErrors, AFileWithoutReadPermissionIsAccessDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    writeFile("locked.cfg", "x");
    ::chmod((dir / "locked.cfg").c_str(), 0);
    std::string out;
    EXPECT_EQ(readWholeFile(programDir + "locked.cfg", out), DosError::AccessDenied);
}

// A regular file is read in one call into room sized by fstat; whatever its size, and whatever part of
// it is asked for, the bytes come back whole.
TEST_F(FileErrors, ReadsWholeFilesAndPrefixesOfEverySize) {
    std::string bytes;
    for (std::size_t i = 0; i < 200001; ++i) bytes += static_cast<char>((i * 7919) >> 3);
    for (const std::size_t size : {0, 1, 4095, 4096, 4097, 65535, 65536, 65537, 200001}) {
        const std::string content = bytes.substr(0, size);
        writeFile("f.pdr", content);
        std::string out = "stale";
        ASSERT_EQ(readWholeFile(programDir + "f.pdr", out), DosError::None) << size;
        EXPECT_EQ(out, content) << size;
        for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, size - 1, size, size + 1}) {
            if (limit > size + 1) continue;  // size - 1 of an empty file
            ASSERT_EQ(readFilePrefix(programDir + "f.pdr", limit, out), DosError::None) << size << " / " << limit;
            EXPECT_EQ(out, content.substr(0, limit)) << size << " / " << limit;
        }
    }
}

// A pipe has no size to go by and hands its bytes over as they come: it is read until its end.
TEST_F(FileErrors, ReadsAPipeToItsEnd) {
    const std::string path = programDir + "pipe";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string sent;
    for (int i = 0; i < 30000; ++i) sent += static_cast<char>('a' + i % 26);
    std::thread writer([&] {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);  // a reader gone early fails the write instead
        const int fd = ::open(path.c_str(), O_WRONLY);
        if (fd < 0) return;
        for (std::size_t at = 0; at < sent.size(); at += 10000) {
            if (::write(fd, sent.data() + at, 10000) != 10000) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(fd);
    });
    std::string out;
    EXPECT_EQ(readWholeFile(path, out), DosError::None);
    writer.join();
    EXPECT_EQ(out, sent);
}

TEST_F(FileErrors, AFailedReplaceLeavesTheOldFile) {
    writeFile("brondel.cfg", "old");
    std::filesystem::create_directory(dir / "brondel.cfg.new");  // the temporary's name is taken
    std::filesystem::create_directory(dir / "brondel.cfg.new" / "x");
    EXPECT_NE(replaceFile(programDir + "brondel.cfg", "new"), DosError::None);
    EXPECT_EQ(readFile("brondel.cfg"), "old");
}

}  // namespace
}  // namespace brondel
