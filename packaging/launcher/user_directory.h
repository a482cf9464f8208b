// The user's own program directory: the writable files of one user (the settings, the log, the
// printer file) beside links to the installation's read-only data, so that the programs find the
// program directory they expect and an upgrade of the data reaches every user at once.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "installation.h"

namespace brondel::launcher {

// The variables that choose the directory, as the environment holds them (empty: unset).
struct Environment {
    std::string brondelHome;
    std::string xdgDataHome;
    std::string home;
};

Environment environmentNow();

// $BRONDEL_HOME, else $XDG_DATA_HOME/brondel, else $HOME/.local/share/brondel, made absolute; empty
// when none of them is set.
std::filesystem::path userDirectoryOf(const Environment& env);

// What the directory holds: real folders and the settings files belong to the user; the links lead
// into the installation.
enum class EntryKind { Folder, Settings, PluginSettings, Link };

struct Entry {
    std::string name;  // relative to the directory
    EntryKind kind;
    std::filesystem::path target;  // for a link
};

// Only what the installation has is linked: a build without the puzzle has no plugin to link.
std::vector<Entry> layoutOf(const Installation& installation);

// Makes the directory on the first start, or completes it: a missing entry is made, a link that leads
// elsewhere is pointed at this installation. What exists of the user's is never written over: the
// settings files, zaznamy/, lpt1, and a real file or folder where a link would go (a data set of the
// user's own). A first start builds the directory in a folder beside it and renames it into place,
// and every later step is one that two starts at once can both take, so they cannot spoil it.
// Returns an empty text, or what went wrong, naming the file.
std::string prepareUserDirectory(const std::filesystem::path& dir, const Installation& installation);

}  // namespace brondel::launcher
