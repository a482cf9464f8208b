// The base of the unit tests that drive the programs through the headless machine: a fresh machine,
// fresh program state, and a program directory of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/headless/headless_machine.h"

namespace brondel::test {

class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest();
    ~HeadlessTest() override;

    HeadlessMachine m;
    // A new empty folder, also the program directory (programDir, with its trailing "/").
    std::filesystem::path dir;

    // Writes a file under `dir` (folders made as needed), bytes as given.
    void writeFile(std::string_view relative, std::string_view bytes) const;
    std::string readFile(std::string_view relative) const;
};

// UTF-8 text as CP895 bytes (the letters with diacritics of the code page); throws on other characters.
std::string cp(std::string_view utf8);

}  // namespace brondel::test
