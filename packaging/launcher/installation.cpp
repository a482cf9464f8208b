/*
 * Works out the programs and data folders from the place of the command's own file and checks that
 * the wanted program and zasoba are there.
 */
#include "installation.h"

#include <system_error>

#include "install_paths.h"

namespace brondel::launcher {

namespace fs = std::filesystem;

Installation installationOf(const fs::path& commandFile, const std::string& program, std::string& problem) {
    const fs::path commands = commandFile.parent_path();
    std::error_code ec;
    // weakly_canonical accepts paths that do not exist, so a missing folder can still be named
    // below.
    Installation i{fs::weakly_canonical(commands / ProgramsFromCommands, ec),
                   fs::weakly_canonical(commands / DataFromCommands, ec)};
    // Only the first lack is told, and `problem` stays untouched when there is none, so the caller
    // passes it in empty.
    if (!fs::is_regular_file(i.programs / program, ec))
        problem = "the installation has no " + (i.programs / program).string();
    else if (!fs::is_directory(i.data / "zasoba", ec))
        problem = "the installation has no " + (i.data / "zasoba").string();
    return i;
}

}  // namespace brondel::launcher
