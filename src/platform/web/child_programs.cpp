/*
 * Finds a child's main in two steps: the file system must have the file, then the last part of its
 * path is looked up in the table.
 */
#include "platform/web/child_programs.h"

#include <sys/stat.h>

namespace brondel {

ChildProgram findChildProgram(const ProgramTable& programs, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Tells a missing file (2) from a missing folder (3); a path without a folder part, or
        // directly under the root, counts as having its folder.
        const auto slash = path.find_last_of('/');
        struct stat folder {};
        const bool folderThere =
            slash == std::string::npos || slash == 0 ||
            (::stat(path.substr(0, slash).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode));
        return {nullptr, folderThere ? ProgramFileNotFound : ProgramPathNotFound};
    }
    if (S_ISDIR(st.st_mode)) return {nullptr, ProgramBadFormat};
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto found = programs.find(name);
    if (found == programs.end()) return {nullptr, ProgramBadFormat};
    return {found->second, 0};
}

}  // namespace brondel
