/*
 * Checks the settings records through real files in the test's program directory. bytesOf spells
 * out file contents, the fixture's writeFile and readFile place and fetch them, and the readers
 * and writeSettingsFiles work on the same files in between. The first tests pin the byte order of
 * both files; the later ones cover missing, short, overlong, unwritable and read-only files, where
 * the stopping reader throws, the quiet readers leave zeros, and a failed write spares both the
 * old contents and the other file.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/exit.h"
#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/headless_test.h"

namespace brondel {
namespace {

// Adds the values one char at a time, so that zero bytes stay in the string; text taken from a
// plain literal would end at the first of them.
std::string bytesOf(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

using SettingsFileTest = test::HeadlessTest;

TEST_F(SettingsFileTest, DefaultsAreWrittenByteForByte) {
    std::filesystem::create_directories(dir / "plugins");
    ASSERT_TRUE(writeSettingsFiles(programDir, defaultSettings()));
    EXPECT_EQ(readFile("brondel.cfg"), bytesOf({0x0A, 0x02, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x02, 0x01, 0x07}));
    // Bytes 0, 1, 2, 5, 6 and 10 of the line above: colours 10, 2 and 0, then role, pauses and
    // keyboard, 1 each.
    EXPECT_EQ(readFile("plugins/0brondel.pfg"), bytesOf({0x0A, 0x02, 0x00, 0x01, 0x01, 0x01}));
}

TEST_F(SettingsFileTest, FieldsFollowTheFileOrder) {
    // Twelve different values, each one more than its offset, so that two swapped fields cannot go
    // unseen.
    writeFile("brondel.cfg", bytesOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    const Settings s = readSettingsOrStop(programDir + "brondel.cfg");
    EXPECT_EQ(s.dufoColour, 1);
    EXPECT_EQ(s.patientColour, 2);
    EXPECT_EQ(s.backgroundColour, 3);
    EXPECT_EQ(s.autoPrint, 4);
    EXPECT_EQ(s.logging, 5);
    // 6 matches no enumerator; the byte must still come through unchanged.
    EXPECT_EQ(s.role, Role{6});
    EXPECT_EQ(s.extraPauses, 7);
    EXPECT_EQ(s.soundCard, 8);
    EXPECT_EQ(s.graphicsCard, 9);
    EXPECT_EQ(s.language, 10);
    EXPECT_EQ(s.keyboardLayout, 11);
    EXPECT_EQ(s.notesColour, 12);
    const PluginSettings p = pluginSettingsOf(s);
    EXPECT_EQ(pluginSettingsBytes(p), (std::array<std::uint8_t, 6>{1, 2, 3, 6, 7, 11}));
}

TEST_F(SettingsFileTest, OnlyTheNotesColourChangesTheLastByte) {
    std::filesystem::create_directories(dir / "plugins");
    Settings s = defaultSettings();
    s.notesColour = 14;
    writeSettingsFiles(programDir, s);
    EXPECT_EQ(readFile("brondel.cfg"), bytesOf({0x0A, 0x02, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x02, 0x01, 0x0E}));
    // The notes colour has no copy in the plugin file, so its six bytes stay those of the
    // defaults.
    EXPECT_EQ(readFile("plugins/0brondel.pfg"), bytesOf({0x0A, 0x02, 0x00, 0x01, 0x01, 0x01}));
}

TEST_F(SettingsFileTest, BrondelStopsOnAMissingOrShortFile) {
    try {
        readSettingsOrStop(programDir + "brondel.cfg");
        // Reached only when nothing was thrown, which must fail the test.
        ADD_FAILURE();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, DosError::FileNotFound);
    }
    writeFile("brondel.cfg", "abc");
    try {
        readSettingsOrStop(programDir + "brondel.cfg");
        ADD_FAILURE();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, DosError::DiskReadError);
        EXPECT_EQ(e.fileName, programDir + "brondel.cfg");
    }
    // a longer file is read up to its twelfth byte
    writeFile("brondel.cfg", std::string(100, '\x05'));
    EXPECT_EQ(readSettingsOrStop(programDir + "brondel.cfg").notesColour, 5);
}

TEST_F(SettingsFileTest, QuietReadersLeaveWhatIsMissingAtZero) {
    // No file at all gives twelve zeros, not the defaults, whose first byte would be 10.
    EXPECT_EQ(readSettingsQuietly(programDir + "brondel.cfg"), Settings{});
    writeFile("brondel.cfg", bytesOf({9, 8, 7}));
    const Settings s = readSettingsQuietly(programDir + "brondel.cfg");
    EXPECT_EQ(s.dufoColour, 9);
    EXPECT_EQ(s.backgroundColour, 7);
    EXPECT_EQ(s.autoPrint, 0);
    EXPECT_EQ(s.notesColour, 0);
    writeFile("plugins/0brondel.pfg", bytesOf({3, 4}));
    const PluginSettings p = readPluginSettingsQuietly(programDir + "plugins/0brondel.pfg");
    EXPECT_EQ(p.dufoColour, 3);
    EXPECT_EQ(p.patientColour, 4);
    // Only two of the six bytes were there; the role, the fourth, stays 0, which is PatientMode.
    EXPECT_EQ(p.role, Role::PatientMode);
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenLeavesTheOtherWritten) {
    // no plugins folder: the plugin file cannot be created, brondel.cfg still is
    EXPECT_FALSE(writeSettingsFiles(programDir, defaultSettings()));
    EXPECT_EQ(readFile("brondel.cfg").size(), 12u);
    EXPECT_FALSE(std::filesystem::exists(dir / "plugins" / "0brondel.pfg.new"));
}

TEST_F(SettingsFileTest, AWriteThatFailsLeavesTheOldFileWhole) {
    writeFile("brondel.cfg", bytesOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    std::filesystem::create_directories(dir / "plugins");
    {
        // the disk fills up after 8 bytes: the 12 of brondel.cfg do not fit, the 6 of the plugin file do
        const test::FileSizeLimit diskFull(8);
        // False because one of the two failed; the second write is still tried.
        EXPECT_FALSE(writeSettingsFiles(programDir, defaultSettings()));
    }
    EXPECT_EQ(readFile("brondel.cfg"), bytesOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(readFile("plugins/0brondel.pfg").size(), 6u);
}

// A read-only brondel.cfg is the user's word: it stays as it is, and the plugin file is still written.
TEST_F(SettingsFileTest, AReadOnlySettingsFileStaysAsItIs) {
    writeFile("brondel.cfg", bytesOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ::chmod((dir / "brondel.cfg").c_str(), 0444);
    std::filesystem::create_directories(dir / "plugins");
    EXPECT_FALSE(writeSettingsFiles(programDir, defaultSettings()));
    EXPECT_EQ(readFile("brondel.cfg"), bytesOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(readFile("plugins/0brondel.pfg"), bytesOf({10, 2, 0, 1, 1, 1}));
}

}  // namespace
}  // namespace brondel
