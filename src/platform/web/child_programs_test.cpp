/*
 * Checks the lookup of child programs against real files in a temporary directory and a small
 * table of mains. Files and table overlap only in part, so each way to fail can be reached by
 * itself.
 */
#include "platform/web/child_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace brondel {
namespace {

// The mains are never run here; the tests only compare their addresses.
int puzzleMain(Machine&, const std::vector<std::string>&) { return 0; }
int creditsMain(Machine&, const std::vector<std::string>&) { return 0; }

// "tajnicka" has both a file and a main, "unknown" only a file, "kredity" only a main. "folder" is
// in the table but is a directory on the disk, so its refusal cannot come from a missing name.
class ChildProgramsTest : public ::testing::Test {
protected:
    ChildProgramsTest() {
        std::filesystem::create_directories(dir / "plugins" / "folder");
        std::ofstream(dir / "plugins" / "tajnicka") << "program\n";
        std::ofstream(dir / "plugins" / "unknown") << "program\n";
    }
    ~ChildProgramsTest() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& relative) const { return (dir / relative).string(); }

    // The test's name is part of the directory's, so that one test's clean-up does not remove the
    // files of another.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("brondel-child-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ProgramTable programs{{"tajnicka", puzzleMain}, {"kredity", creditsMain}, {"folder", creditsMain}};
};

TEST_F(ChildProgramsTest, AProgramFileOfTheDirectoryRunsTheMainOfItsName) {
    const ChildProgram found = findChildProgram(programs, path("plugins/tajnicka"));
    EXPECT_EQ(found.error, 0);
    EXPECT_EQ(found.main, &puzzleMain);
}

TEST_F(ChildProgramsTest, WhatCannotStartGivesTheLaunchErrorsOfDos) {
    struct Case {
        const char* relative;
        LaunchError error;
    };
    const Case cases[] = {
        {"plugins/kredity", ProgramFileNotFound},  // linked in, but no such file in the folder
        {"plugins/tajnicka ", ProgramFileNotFound},  // the answer line's trailing blank names no file
        {"nowhere/tajnicka", ProgramPathNotFound},
        {"plugins/unknown", ProgramBadFormat},  // a file, but no program of that name
        {"plugins/folder", ProgramBadFormat},
    };
    for (const Case& c : cases) {
        const ChildProgram found = findChildProgram(programs, path(c.relative));
        EXPECT_EQ(found.error, c.error) << c.relative;
        // A failed lookup must leave no main that a caller could start by mistake.
        EXPECT_EQ(found.main, nullptr) << c.relative;
    }
}

}  // namespace
}  // namespace brondel
