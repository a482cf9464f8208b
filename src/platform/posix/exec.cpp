/*
 * Replaces the running process with another program, and finds the file the running one was
 * started from.
 */
#include "platform/exec.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace brondel {

std::string replaceProgram(const std::string& path, const std::vector<std::string>& args) {
    // execv takes pointers to mutable chars, so they point into copies, which must outlive the
    // call.
    std::vector<std::string> copies(args);
    std::vector<char*> argv;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    // Reached only when execv failed, since a successful call does not return.
    return std::strerror(errno);
}

namespace {

std::string resolved(const std::string& path) {
    char buf[PATH_MAX];
    // An empty string means the path could not be resolved.
    return ::realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

}  // namespace

std::string runningProgramFile(const char* argv0) {
    // Linux says it; elsewhere the shell's argument 0 is a path, or a name found on PATH.
    if (std::string self = resolved("/proc/self/exe"); !self.empty()) return self;
    const std::string_view name = argv0 != nullptr ? argv0 : "";
    if (name.empty()) return {};
    if (name.find('/') != std::string_view::npos) return resolved(std::string(name));
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "";
    while (true) {
        const auto colon = dirs.find(':');
        // Without a colon, substr takes the whole remainder as the last entry: "/bin::/opt" yields
        // "/bin", then "." for the empty entry, then "/opt".
        const std::string_view dir = dirs.substr(0, colon);
        std::string candidate(dir.empty() ? std::string_view(".") : dir);  // an empty entry is the current folder
        candidate += '/';
        candidate += name;
        // The first match ends the search, so PATH order decides.
        if (::access(candidate.c_str(), X_OK) == 0) return resolved(candidate);
        if (colon == std::string_view::npos) return {};
        dirs.remove_prefix(colon + 1);
    }
}

}  // namespace brondel
