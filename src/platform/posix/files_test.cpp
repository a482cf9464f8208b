#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/exit.h"
#include "support/headless_test.h"

namespace brondel {
namespace {

struct ErrnoCase {
    int err;
    int reading;
    int writing;
};

const ErrnoCase ErrnoCases[] = {
    {ENOENT, FileNotFound, FileNotFound},
    {ENOTDIR, PathNotFound, PathNotFound},
    {ENAMETOOLONG, PathNotFound, PathNotFound},
    {ELOOP, PathNotFound, PathNotFound},
    {EMFILE, TooManyOpenFiles, TooManyOpenFiles},
    {ENFILE, TooManyOpenFiles, TooManyOpenFiles},
    {EACCES, AccessDenied, AccessDenied},
    {EPERM, AccessDenied, AccessDenied},
    {EROFS, AccessDenied, AccessDenied},
    {EISDIR, AccessDenied, AccessDenied},
    {EBADF, InvalidHandle, InvalidHandle},
    {EIO, DiskReadError, DiskWriteError},
    {ENOSPC, DiskReadError, DiskWriteError},
    {EDQUOT, DiskReadError, DiskWriteError},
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
        int error;
    };
    const Case cases[] = {
        {"zasoba/x.pdr", 0},
        {"zasoba/missing.pdr", FileNotFound},
        {"nofolder/x.pdr", PathNotFound},
        {"plain/x.pdr", PathNotFound},  // a file where a folder should be
        {"zasoba", AccessDenied},       // a folder where a file should be
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(readWholeFile(programDir + c.relative, out), c.error) << c.relative;
    }
    AppendFile log;
    EXPECT_EQ(log.open(programDir + "zaznamy/zaznamy.txt"), PathNotFound);
    EXPECT_EQ(log.open(programDir + "zasoba/none.txt"), FileNotFound);
}

TEST_F(FileErrors, AFileWithoutReadPermissionIsAccessDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    writeFile("locked.cfg", "x");
    ::chmod((dir / "locked.cfg").c_str(), 0);
    std::string out;
    EXPECT_EQ(readWholeFile(programDir + "locked.cfg", out), AccessDenied);
}

TEST_F(FileErrors, AFailedReplaceLeavesTheOldFile) {
    writeFile("brondel.cfg", "old");
    std::filesystem::create_directory(dir / "brondel.cfg.new");  // the temporary's name is taken
    std::filesystem::create_directory(dir / "brondel.cfg.new" / "x");
    EXPECT_NE(replaceFile(programDir + "brondel.cfg", "new"), 0);
    EXPECT_EQ(readFile("brondel.cfg"), "old");
}

}  // namespace
}  // namespace brondel
