// The read-only part of a program directory held in memory: every file under the folders given, read
// once when they are held. Nothing in a running edition writes there (the data set, the layouts, the
// puzzles, the documentation), so a read from here sees what the file system holds; the writable files
// (settings, log, printer) are never held and are read from the file system itself.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brondel {

class HeldFiles {
public:
    // Holds every file under dir + folder for each folder; `dir` ends with "/". A relative name read
    // later is taken relative to `dir`.
    void hold(const std::string& dir, std::initializer_list<std::string_view> folders);
    // At most `limit` bytes of a held file; false when the file is not held.
    bool read(const std::string& path, std::size_t limit, std::string& out) const;
    // The bytes of a held file where they are held; false when the file is not held.
    bool view(const std::string& path, std::string_view& bytes) const;
    std::size_t size() const { return files_.size(); }

private:
    std::string dir_;
    std::unordered_map<std::string, std::string> files_;
};

}  // namespace brondel
