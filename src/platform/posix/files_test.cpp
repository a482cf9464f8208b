#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "platform/exit.h"
#include "support/file_size_limit.h"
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

// A pipe named as a tool's input has no size to go by and hands its bytes over as they come: it is
// read until its end.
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
    EXPECT_EQ(readAnyFile(path, out), DosError::None);
    writer.join();
    EXPECT_EQ(out, sent);
}

// The names in the folder, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

// A file read in pieces comes back whole whatever the room of each read, and what is not a plain file
// (a pipe, a folder, a device that gives nothing or gives without end) is refused as access denied.
TEST_F(FileErrors, ReadsPlainFilesInPiecesAndRefusesTheRest) {
    std::string bytes;
    for (std::size_t i = 0; i < 70001; ++i) bytes += static_cast<char>((i * 7919) >> 3);
    const auto readAll = [](const std::string& path, std::size_t room, std::string& out) {
        DataFileReader file;
        out.clear();
        if (const DosError rc = file.open(path); rc != DosError::None) return rc;
        std::vector<char> piece(room);
        for (std::size_t reads = 0; !file.atEnd(); ++reads) {
            if (reads > out.size() / room + 2) return DosError::DiskReadError;  // it did not end
            std::size_t got = 0;
            if (const DosError rc = file.read(piece.data(), room, got); rc != DosError::None) return rc;
            out.append(piece.data(), got);
        }
        return DosError::None;
    };
    for (const std::size_t size : {0, 1, 4096, 65536, 70001}) {
        writeFile("f.pdr", bytes.substr(0, size));
        for (const std::size_t room : {1, 7, 4096, 65536, 100000}) {
            std::string out;
            ASSERT_EQ(readAll(programDir + "f.pdr", room, out), DosError::None) << size << " / " << room;
            EXPECT_EQ(out, bytes.substr(0, size)) << size << " / " << room;
        }
    }
    const std::string fifo = programDir + "pipe.pdr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.pdr");
    std::string out;
    for (const std::string& refused : {fifo, programDir + "folder.pdr", std::string("/dev/null"), std::string("/dev/zero")})
        EXPECT_EQ(readAll(refused, 4096, out), DosError::AccessDenied) << refused;
    EXPECT_EQ(readAll(programDir + "none.pdr", 4096, out), DosError::FileNotFound);
}

TEST_F(FileErrors, AFailedReplaceLeavesTheOldFile) {
    writeFile("brondel.cfg", "old");
    {
        const test::FileSizeLimit diskFull(2);  // the new bytes do not fit
        EXPECT_EQ(replaceFile(programDir + "brondel.cfg", "new"), DosError::DiskWriteError);
    }
    EXPECT_EQ(readFile("brondel.cfg"), "old");
    EXPECT_EQ(namesIn(dir), Names{"brondel.cfg"});  // nothing left beside it
}

// A call that hung in the kernel before files were opened the way they are: it runs on a thread of
// its own, and when it has not returned within a few seconds, `release` frees it (again and again,
// until it returns) so that the test fails instead of hanging.
bool returnsPromptly(const std::function<void()>& call, const std::function<void()>& release) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        call();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const bool prompt = done;
    while (!done) {
        release();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    worker.join();
    return prompt;
}

// Opening and closing the other end of a pipe wakes whoever waits in an open or a read of it.
void knock(const std::string& fifo, int flags) {
    const int fd = ::open(fifo.c_str(), flags | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
}

// A data file that is a pipe or a device is refused as a file that cannot be read, at once: no open
// waits for a writer, no read waits for bytes or goes on without end.
TEST_F(FileErrors, DataFilesThatAreNoPlainFilesAreRefusedWithoutWaiting) {
    const std::string fifo = programDir + "slovicka.pdr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string out;
    DosError rc = DosError::None;

    // nobody writes into the pipe: the open waited for a writer
    EXPECT_TRUE(returnsPromptly([&] { rc = readWholeFile(fifo, out); }, [&] { knock(fifo, O_WRONLY); }));
    EXPECT_EQ(rc, DosError::AccessDenied);

    // a writer that never writes: the read waited for bytes
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    EXPECT_TRUE(returnsPromptly([&] { rc = readFilePrefix(fifo, 12, out); }, [&] {
        const std::string bytes(12, 'x');
        [[maybe_unused]] const ssize_t n = ::write(writer, bytes.data(), bytes.size());
    }));
    EXPECT_EQ(rc, DosError::AccessDenied);
    ::close(writer);

    std::filesystem::create_symlink("/dev/null", dir / "null.pdr");
    std::filesystem::create_symlink("/dev/zero", dir / "zero.key");
    EXPECT_EQ(readWholeFile(programDir + "null.pdr", out), DosError::AccessDenied);
    EXPECT_EQ(readFilePrefix(programDir + "zero.key", 184, out), DosError::AccessDenied);
    EXPECT_EQ(out, "");
}

// The log and the empty file made for it: a pipe without a reader, or with one that stops reading,
// fails the open or the write instead of holding the program.
TEST_F(FileErrors, ALogOnAPipeNeverHoldsTheProgram) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const std::string fifo = programDir + "zaznamy.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    AppendFile log;
    DosError rc = DosError::None;
    EXPECT_TRUE(returnsPromptly([&] { rc = log.open(fifo); }, [&] { knock(fifo, O_RDONLY); }));
    EXPECT_NE(rc, DosError::None);
    EXPECT_TRUE(returnsPromptly([&] { rc = createEmptyFile(fifo); }, [&] { knock(fifo, O_RDONLY); }));
    EXPECT_NE(rc, DosError::None);

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(log.open(fifo), DosError::None);
    EXPECT_TRUE(returnsPromptly([&] { rc = log.write(std::string(1 << 20, 'x')); }, [&] {
        char buf[65536];
        while (::read(reader, buf, sizeof buf) > 0) {
        }
    }));
    EXPECT_EQ(rc, DosError::DiskWriteError);
    log.close();
    ::close(reader);
    std::signal(SIGPIPE, previous);
}

mode_t modeOf(const std::filesystem::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode;
}

// A file marked read-only is not replaced, not even by the superuser; its content and its mode stay.
TEST_F(FileErrors, AReadOnlyFileIsNotReplaced) {
    writeFile("brondel.cfg", "old");
    ::chmod((dir / "brondel.cfg").c_str(), 0444);
    EXPECT_EQ(replaceFile(programDir + "brondel.cfg", "new"), DosError::AccessDenied);
    EXPECT_EQ(readFile("brondel.cfg"), "old");
    EXPECT_EQ(modeOf(dir / "brondel.cfg") & 07777, 0444u);
    EXPECT_EQ(namesIn(dir), Names{"brondel.cfg"});
}

TEST_F(FileErrors, AFileTheUserMayNotWriteIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    writeFile("brondel.cfg", "old");
    ::chmod((dir / "brondel.cfg").c_str(), 0044);  // others may write it, its owner may not
    EXPECT_EQ(replaceFile(programDir + "brondel.cfg", "new"), DosError::AccessDenied);
    EXPECT_EQ(readFile("brondel.cfg"), "old");
}

TEST_F(FileErrors, AReplacedFileKeepsItsMode) {
    for (const mode_t mode : {0600u, 0640u, 0664u, 0666u}) {
        writeFile("brondel.cfg", "old");
        ::chmod((dir / "brondel.cfg").c_str(), mode);
        ASSERT_EQ(replaceFile(programDir + "brondel.cfg", "new"), DosError::None) << std::oct << mode;
        EXPECT_EQ(readFile("brondel.cfg"), "new");
        EXPECT_EQ(modeOf(dir / "brondel.cfg") & 07777, mode) << std::oct << mode;
    }
}

// A link is saved through to the file it names, which is replaced whole where it lies; the link stays.
TEST_F(FileErrors, ALinkIsSavedThroughToItsTarget) {
    writeFile("elsewhere/real.pfg", "old");
    std::filesystem::create_directories(dir / "plugins");
    std::filesystem::create_symlink("../elsewhere/real.pfg", dir / "plugins" / "middle");  // relative
    std::filesystem::create_symlink(dir / "plugins" / "middle", dir / "plugins" / "0brondel.pfg");
    ASSERT_EQ(replaceFile(programDir + "plugins/0brondel.pfg", "new"), DosError::None);
    EXPECT_EQ(readFile("elsewhere/real.pfg"), "new");
    EXPECT_TRUE(S_ISLNK(modeOf(dir / "plugins" / "0brondel.pfg")));
    EXPECT_TRUE(S_ISLNK(modeOf(dir / "plugins" / "middle")));
    EXPECT_EQ(namesIn(dir / "elsewhere"), Names{"real.pfg"});
    EXPECT_EQ(namesIn(dir / "plugins"), (Names{"0brondel.pfg", "middle"}));

    // a link to a file not there yet makes that file
    std::filesystem::create_symlink("fresh.cfg", dir / "brondel.cfg");
    ASSERT_EQ(replaceFile(programDir + "brondel.cfg", "new"), DosError::None);
    EXPECT_EQ(readFile("fresh.cfg"), "new");
    EXPECT_TRUE(S_ISLNK(modeOf(dir / "brondel.cfg")));

    // a read-only target is left as it is, whatever link leads to it
    ::chmod((dir / "elsewhere" / "real.pfg").c_str(), 0444);
    EXPECT_EQ(replaceFile(programDir + "plugins/0brondel.pfg", "newer"), DosError::AccessDenied);
    EXPECT_EQ(readFile("elsewhere/real.pfg"), "new");

    // links in a circle lead nowhere
    std::filesystem::create_symlink("ring2", dir / "ring1");
    std::filesystem::create_symlink("ring1", dir / "ring2");
    EXPECT_EQ(replaceFile(programDir + "ring1", "x"), DosError::PathNotFound);
}

TEST_F(FileErrors, APipeOrAFolderInPlaceOfTheFileIsNotReplaced) {
    ASSERT_EQ(::mkfifo((dir / "brondel.cfg").c_str(), 0600), 0);
    EXPECT_EQ(replaceFile(programDir + "brondel.cfg", "new"), DosError::AccessDenied);
    EXPECT_TRUE(S_ISFIFO(modeOf(dir / "brondel.cfg")));
    std::filesystem::create_directories(dir / "plugins" / "0brondel.pfg");
    EXPECT_EQ(replaceFile(programDir + "plugins/0brondel.pfg", "new"), DosError::AccessDenied);
    EXPECT_EQ(namesIn(dir), (Names{"brondel.cfg", "plugins"}));
}

// Two programs saving the same file at the same time: every save is whole, and whoever reads the file
// meanwhile finds one save or the other, never a part.
TEST_F(FileErrors, TwoSavesAtOnceNeverLeaveAShortFile) {
    const std::string path = programDir + "brondel.cfg";
    const std::string first(12, 'a');
    const std::string second(12, 'b');
    writeFile("brondel.cfg", first);
    std::atomic<bool> saving{true};
    std::atomic<int> failedSaves{0};
    std::string odd;  // the first content seen that is neither save
    std::thread reader([&] {
        while (saving) {
            std::string out;
            const DosError rc = readFilePrefix(path, 100, out);
            if (odd.empty() && (rc != DosError::None || (out != first && out != second)))
                odd = "rc " + std::to_string(static_cast<int>(rc)) + ": '" + out + "'";
        }
    });
    const auto saver = [&](const std::string& bytes) {
        for (int i = 0; i < 150; ++i)
            if (replaceFile(path, bytes) != DosError::None) ++failedSaves;
    };
    std::thread one(saver, first);
    std::thread two(saver, second);
    one.join();
    two.join();
    saving = false;
    reader.join();
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(odd, "");
    EXPECT_EQ(namesIn(dir), Names{"brondel.cfg"});
}

}  // namespace
}  // namespace brondel
