// What the fuzz targets share: checks that name what they hold for, and a program directory of the
// run's own.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>

#include "platform/files.h"

namespace brondel::fuzz {

// Every check names what it holds for, so the message alone finds it.
inline void expect(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// A program directory with the given folders, made programDir, removed at the end of the run.
struct ProgramFolder {
    std::filesystem::path path;
    ProgramFolder(const char* name, std::initializer_list<const char*> folders) {
        std::random_device seed;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        do path = base / (std::string(name) + "-" + std::to_string(seed()));
        while (!std::filesystem::create_directory(path));
        for (const char* folder : folders) std::filesystem::create_directory(path / folder);
        programDir = path.string() + "/";
    }
    ~ProgramFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace brondel::fuzz
