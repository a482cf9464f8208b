/*
 * Puts the program's global state into a known condition before a test and tears it down
 * afterwards. The constructor points programDir at the same directory that writeFile and readFile
 * resolve names against, so files a test plants are where program code looks.
 */
#include "support/headless_test.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "console/keyboard.h"
#include "console/random.h"
#include "console/screen.h"
#include "platform/cp895.h"
#include "platform/files.h"
#include "settings/settings.h"

namespace brondel::test {

HeadlessTest::HeadlessTest() {
    setMachine(&m);
    screenState = ScreenState{};
    keyboardState = KeyboardState{};
    currentInput.clear();
    settings = defaultSettings();
    // A fixed seed makes random draws repeat from run to run.
    setRandomSeed(12345);
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() /
          ("brondel-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    programDir = dir.string() + "/";
}

HeadlessTest::~HeadlessTest() {
    std::error_code ec;
    // Restores owner rights a test may have removed, which could block deletion; the error_code
    // overloads keep the destructor from throwing.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir, ec);
    setMachine(nullptr);
}

void HeadlessTest::writeFile(std::string_view relative, std::string_view bytes) const {
    const auto path = dir / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened gives an empty string, just like an empty file.
std::string HeadlessTest::readFile(std::string_view relative) const {
    std::ifstream in(dir / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string cp(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        const auto c = cp895::nextCodePoint(utf8);
        if (!c) throw std::invalid_argument("malformed UTF-8");
        // ASCII, control characters included, passes through unchanged: "A" stays 0x41.
        if (*c < 0x80) {
            out += static_cast<char>(*c);
            continue;
        }
        const auto b = cp895::fromUnicode(*c, true);
        if (!b) throw std::invalid_argument("not in code page 895");
        out += static_cast<char>(*b);
    }
    return out;
}

}  // namespace brondel::test
