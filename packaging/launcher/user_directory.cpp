#include "user_directory.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/files.h"
#include "settings/settings.h"

namespace brondel::launcher {

namespace fs = std::filesystem;

namespace {

std::string variable(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

// A name beside `path` that no other start picks: the random part differs between processes, the
// counter between threads of one.
fs::path besideName(const fs::path& path) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    std::string name = ".";
    name += path.filename().string();
    name += ".new-";
    name += std::to_string(seed);
    name += '-';
    name += std::to_string(counter++);
    return path.parent_path() / name;
}

std::string failed(const char* doing, const fs::path& path, const std::error_code& ec) {
    return std::string("cannot ") + doing + " " + path.string() + ": " + ec.message();
}

std::string inTheWay(const fs::path& path, const char* wanted) {
    return path.string() + " is not " + wanted + "; move it out of the way and start again";
}

std::string settingsBytesFor(const fs::path& dir, EntryKind kind) {
    Settings s = defaultSettings();
    if (kind == EntryKind::Settings) {
        const auto b = settingsBytes(s);
        return std::string(b.begin(), b.end());
    }
    // the plugin's file mirrors the settings the user already has, as setup would write it
    std::string bytes;
    if (readFilePrefix((dir / SettingsFileName).string(), Settings::Size, bytes) == DosError::None &&
        bytes.size() == Settings::Size)
        s = settingsFromBytes(bytes);
    const auto b = pluginSettingsBytes(pluginSettingsOf(s));
    return std::string(b.begin(), b.end());
}

// Writes the file beside its place and links it in: it appears whole or not at all, and a file that
// is there already, however it came, stays as it is.
std::string makeFileOnce(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) {
        return fs::is_regular_file(path, ec) ? std::string() : inTheWay(path, "a file");
    }
    const fs::path temp = besideName(path);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // the open's own reason (a folder the user may not write to) says more than a stream's state
        if (!out) return failed("write", path, std::error_code(errno, std::generic_category()));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            return failed("write", path, std::make_error_code(std::errc::io_error));
        }
    }
    fs::create_hard_link(temp, path, ec);
    if (ec && ec != std::errc::file_exists) {
        // a file system without hard links: a rename, which can only lose to another start's rename
        // of the same default contents
        std::error_code exists;
        if (!fs::exists(fs::symlink_status(path, exists))) fs::rename(temp, path, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            return failed("write", path, ec);
        }
    }
    fs::remove(temp, ec);
    return {};
}

std::string makeFolder(const fs::path& path) {
    std::error_code ec;
    // a link to a folder elsewhere (the log kept on another disk) is as good as the folder
    if (fs::is_directory(path, ec)) return {};
    if (fs::exists(fs::symlink_status(path, ec))) return inTheWay(path, "a folder");
    fs::create_directory(path, ec);
    // another start may have made it meanwhile
    std::error_code again;
    if (ec && !fs::is_directory(path, again)) return failed("make", path, ec);
    return {};
}

std::string makeLink(const fs::path& path, const fs::path& target) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (fs::is_symlink(st)) {
        if (fs::read_symlink(path, ec) == target && !ec) return {};
    } else if (fs::exists(st)) {
        return {};  // the user's own file or folder in its place
    }
    // made beside and renamed over the old link, so the name never goes missing
    const fs::path temp = besideName(path);
    fs::create_symlink(target, temp, ec);
    if (ec) return failed("make the link", path, ec);
    fs::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        // a folder of the user's that appeared there meanwhile is theirs to keep
        if (fs::is_directory(fs::symlink_status(path, ignored))) return {};
        return failed("make the link", path, ec);
    }
    return {};
}

std::string fill(const fs::path& dir, const Installation& installation) {
    for (const Entry& e : layoutOf(installation)) {
        const fs::path path = dir / e.name;
        std::string problem;
        switch (e.kind) {
        case EntryKind::Folder:
            problem = makeFolder(path);
            break;
        case EntryKind::Settings:
        case EntryKind::PluginSettings:
            problem = makeFileOnce(path, settingsBytesFor(dir, e.kind));
            break;
        case EntryKind::Link:
            problem = makeLink(path, e.target);
            break;
        }
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace

Environment environmentNow() { return {variable("BRONDEL_HOME"), variable("XDG_DATA_HOME"), variable("HOME")}; }

fs::path userDirectoryOf(const Environment& env) {
    std::error_code ec;
    if (!env.brondelHome.empty()) return fs::absolute(env.brondelHome, ec);
    // XDG counts a relative XDG_DATA_HOME as unset
    if (!env.xdgDataHome.empty() && env.xdgDataHome[0] == '/') return fs::path(env.xdgDataHome) / "brondel";
    if (!env.home.empty()) return fs::absolute(fs::path(env.home) / ".local" / "share" / "brondel", ec);
    return {};
}

std::vector<Entry> layoutOf(const Installation& installation) {
    std::vector<Entry> entries = {
        {"zaznamy", EntryKind::Folder, {}},
        {"plugins", EntryKind::Folder, {}},
        {SettingsFileName, EntryKind::Settings, {}},
        {PluginSettingsFileName, EntryKind::PluginSettings, {}},
    };
    const struct {
        const char* name;
        fs::path target;
    } links[] = {
        {"zasoba", installation.data / "zasoba"},
        {"keybs", installation.data / "keybs"},
        {"INFO", installation.data / "INFO"},
        {"plugins/data", installation.data / "plugins" / "data"},
        {"plugins/tajnicka", installation.programs / "plugins" / "tajnicka"},
    };
    for (const auto& l : links) {
        std::error_code ec;
        if (fs::exists(l.target, ec)) entries.push_back({l.name, EntryKind::Link, l.target});
    }
    return entries;
}

std::string prepareUserDirectory(const fs::path& dir, const Installation& installation) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(dir, ec))) {
        const fs::path parent = dir.parent_path();
        fs::create_directories(parent, ec);
        if (ec) return failed("make", parent, ec);
        const fs::path temp = besideName(dir);
        fs::create_directory(temp, ec);
        if (ec) return failed("make", dir, ec);
        std::string problem = fill(temp, installation);
        if (problem.empty()) {
            fs::rename(temp, dir, ec);
            // another start that was quicker made it meanwhile: ours goes, theirs is completed below
            std::error_code again;
            const bool lost = ec && fs::exists(fs::symlink_status(dir, again));
            if (ec && !lost) problem = failed("make", dir, ec);
        }
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(temp, ignored))) fs::remove_all(temp, ignored);
        if (!problem.empty()) return problem;
    }
    if (!fs::is_directory(dir, ec)) return inTheWay(dir, "a folder");
    return fill(dir, installation);
}

}  // namespace brondel::launcher
