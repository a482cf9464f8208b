// A small complete program directory for the data tool's tests: every response file, the layouts,
// the settings files and the puzzle plugin, all of it correct, so that a test can break one thing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "settings/settings.h"
#include "support/headless_test.h"
#include "tools/pdr/encode.h"

namespace brondel::pdr::test {

class DataSetTest : public brondel::test::HeadlessTest {
public:
    // open to the tables of faults that break one file each
    using HeadlessTest::dir;
    using HeadlessTest::writeFile;

    // Writes `relative` as a response file of the given UTF-8 lines.
    void writeText(std::string_view relative, std::string_view utf8) const {
        const Encoded e = encodeText(utf8, std::string(relative));
        ASSERT_TRUE(e.problems.empty()) << formatProblem(e.problems.front());
        writeFile(relative, e.bytes);
    }

    void makeExecutable(std::string_view relative) const {
        std::filesystem::permissions(dir / relative, std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
    }

    void writeDataSet() const {
        writeText("zasoba/slovicka.pdr", "pes|CH\nmama|Z\nako sa mas|Q\n");
        for (const char* mode : {"slova", "plova"}) {
            const std::string files = std::string("zasoba/") + mode;
            writeText(files + "001.pdr", "Pes!\n#pes|CH\nDobre.\n");
            writeText(files + "002.pdr", "Haf.\nMama?\n*tajnicka\n");
            writeText(files + "003.pdr", "Psik.\nMamka.\nZle.\n");
        }
        for (const char* name : {"standard", "pstndard"})
            writeText(std::string("zasoba/") + name + ".pdr", "dobry den\na\nb\nc\nd\ne\n-\n");
        for (const char* name : {"days", "pdays"})
            writeText(std::string("zasoba/") + name + ".pdr", "24.12.\nVianoce!\nDarceky!\nKapor!\n");
        writeText("zasoba/cislovky.pdr", "dva\ntisic\n");
        for (const char* name :
             {"num", "pnum", "dianie", "pdianie", "dontknow", "pdntknow", "diagnoza", "liecba", "goodbye",
              "pgoodbye", "present", "ppresent", "continue", "pontinue", "gurzun", "magyar"})
            writeText(std::string("zasoba/") + name + ".pdr", "Riadok.\n");
        writeText("zasoba/kreditz.pdr", "$BRONDEL\n Dufo\n\n");
        writeText("plugins/data/tajnicka/tajnicka.pdr", "Zviera:PES\nPrislovie:KTO SA SMEJE\n");
        for (const char* name : {"ibm", "svkty", "svktz", "czety", "czetz", "czeam"})
            writeFile(std::string("keybs/") + name + ".key", std::string(184, '\0'));
        writeFile("plugins/tajnicka", "#!/bin/sh\n");
        makeExecutable("plugins/tajnicka");
        ASSERT_TRUE(writeSettingsFiles(programDir, defaultSettings()));
    }
};

}  // namespace brondel::pdr::test
