/*
 * Checks that files held in memory are found by full and by relative name, and that the file
 * functions prefer them to the disk. The later tests change a file after it was held, so the bytes
 * that come back show which source answered. They do this through global hooks, which are set and
 * cleared within each test.
 */
#include "platform/web/held_files.h"

#include <gtest/gtest.h>

#include "platform/exit.h"
#include "platform/files.h"
#include "support/headless_test.h"

namespace brondel {
namespace {

class HeldFilesTest : public test::HeadlessTest {
protected:
    HeldFilesTest() {
        writeFile("zasoba/slovicka.pdr", "dictionary");
        // The length is given because the text has a zero byte inside, which would otherwise end
        // it after "puzzle".
        writeFile("plugins/data/tajnicka/tajnicka.pdr", std::string("puzzle\0bytes", 12));
        writeFile("brondel.cfg", "settings!!!!");
        // "missing" does not exist: such a folder adds nothing and does not stop the others from
        // being held.
        held.hold(programDir, {"zasoba", "plugins/data", "missing"});
    }
    HeldFiles held;
};

TEST_F(HeldFilesTest, HoldsTheFilesOfTheFoldersGivenAndNothingElse) {
    std::string out;
    EXPECT_TRUE(held.read(programDir + "zasoba/slovicka.pdr", 1000, out));
    EXPECT_EQ(out, "dictionary");
    EXPECT_TRUE(held.read(programDir + "plugins/data/tajnicka/tajnicka.pdr", 1000, out));
    EXPECT_EQ(out, std::string("puzzle\0bytes", 12));
    EXPECT_TRUE(held.read("zasoba/slovicka.pdr", 4, out));  // relative to the program directory
    EXPECT_EQ(out, "dict");
    EXPECT_FALSE(held.read(programDir + "brondel.cfg", 1000, out));
    EXPECT_FALSE(held.read(programDir + "zasoba/nothing.pdr", 1000, out));
    // Only the two .pdr files count; brondel.cfg lies outside the folders given.
    EXPECT_EQ(held.size(), 2u);
}

// The file functions ask the held files first, and the file system for everything else.
TEST_F(HeldFilesTest, TheFileReadsAskTheHeldFilesFirst) {
    // The lambda captures nothing, so it reaches the fixture's files through a static pointer.
    static const HeldFiles* current = nullptr;
    current = &held;
    heldFileReader = [](const std::string& path, std::size_t limit, std::string& out) {
        return current->read(path, limit, out);
    };
    writeFile("zasoba/slovicka.pdr", "changed on the disk");
    std::string out;
    EXPECT_EQ(readWholeFile(programDir + "zasoba/slovicka.pdr", out), DosError::None);
    EXPECT_EQ(out, "dictionary");
    EXPECT_EQ(readFilePrefix(programDir + "brondel.cfg", 5, out), DosError::None);
    EXPECT_EQ(out, "setti");
    EXPECT_EQ(readWholeFile(programDir + "zasoba/nothing.pdr", out), DosError::FileNotFound);
    // The hook must be cleared before the fixture goes, or later reads would use held files that
    // no longer exist.
    heldFileReader = nullptr;
}

// A reader that takes a file piece by piece reads a held one where it is held, and the rest from the
// file system, in pieces of any room.
TEST_F(HeldFilesTest, APieceReaderReadsHeldFilesWhereTheyAreHeld) {
    static const HeldFiles* current = nullptr;
    current = &held;
    heldFileView = [](const std::string& path, std::string_view& bytes) { return current->view(path, bytes); };
    writeFile("zasoba/slovicka.pdr", "changed on the disk");
    // Written after the folder was held, so this file can come only from the disk.
    writeFile("zasoba/other.pdr", "from the disk");
    const auto readInPieces = [](const std::string& path, std::size_t room) {
        DataFileReader file;
        if (file.open(path) != DosError::None) return std::string("(not opened)");
        std::string out(room, '\0');
        std::string all;
        while (!file.atEnd()) {
            std::size_t got = 0;
            if (file.read(out.data(), room, got) != DosError::None) return std::string("(not read)");
            // Only the `got` bytes are new; the rest of the buffer may be left from the piece
            // before.
            all.append(out, 0, got);
        }
        return all;
    };
    // Room 3 divides neither length (10 and 13 bytes), so the last piece is a short one; 100 takes
    // either file whole.
    for (const std::size_t room : {1, 3, 100}) {
        EXPECT_EQ(readInPieces(programDir + "zasoba/slovicka.pdr", room), "dictionary") << room;
        EXPECT_EQ(readInPieces(programDir + "zasoba/other.pdr", room), "from the disk") << room;
    }
    EXPECT_EQ(readInPieces(programDir + "zasoba/nothing.pdr", 10), "(not opened)");
    heldFileView = nullptr;
}

}  // namespace
}  // namespace brondel
