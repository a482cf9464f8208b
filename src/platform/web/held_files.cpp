#include "platform/web/held_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/files.h"

namespace brondel {

namespace {

// Every regular file under `folder` (which ends with "/"), read through the file functions.
void holdFolder(const std::string& folder, std::unordered_map<std::string, std::string>& files) {
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) return;
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + name;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            holdFolder(path + "/", files);
        } else if (S_ISREG(st.st_mode)) {
            std::string bytes;
            // a file that cannot be read is left to the file system, which reports it as the programs expect
            if (readWholeFile(path, bytes) == DosError::None) files[path] = std::move(bytes);
        }
    }
    ::closedir(d);
}

}  // namespace

void HeldFiles::hold(const std::string& dir, std::initializer_list<std::string_view> folders) {
    dir_ = dir;
    for (const std::string_view folder : folders) holdFolder(dir + std::string(folder) + "/", files_);
}

bool HeldFiles::read(const std::string& path, std::size_t limit, std::string& out) const {
    const auto found = files_.find(!path.empty() && path[0] == '/' ? path : dir_ + path);
    if (found == files_.end()) return false;
    out.assign(found->second, 0, std::min(limit, found->second.size()));
    return true;
}

bool HeldFiles::view(const std::string& path, std::string_view& bytes) const {
    const auto found = files_.find(!path.empty() && path[0] == '/' ? path : dir_ + path);
    if (found == files_.end()) return false;
    bytes = found->second;
    return true;
}

}  // namespace brondel
