// The installation a command belongs to: the folder of the programs (brondel, setup, kredity, ticho,
// plugins/) and the folder of the read-only data (zasoba/, keybs/, plugins/data/, INFO/).
#pragma once

#include <filesystem>
#include <string>

namespace brondel::launcher {

struct Installation {
    std::filesystem::path programs;
    std::filesystem::path data;
};

// From the command's own file, at the places the build put the folders beside it. `problem` says
// what is missing when the installation is not whole (the result is then not to be used).
Installation installationOf(const std::filesystem::path& commandFile, const std::string& program,
                            std::string& problem);

}  // namespace brondel::launcher
