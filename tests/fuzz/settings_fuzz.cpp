// The settings records and the keyboard layouts from fuzzed files. The first byte picks the
// `keyboardLayout` value, the rest is the content of every file read: brondel.cfg,
// plugins/0brondel.pfg and the layout file. A record takes its fields from the bytes in file order (0
// where the file is short) and gives them back unchanged; brondel stops on a short file with run-time
// error 100, setup and the plugins never stop; a layout translates every code as its pairs say.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "settings/settings.h"

#include "fuzz_support.h"

namespace {

using namespace brondel;

using fuzz::expect;


void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <std::size_t N>
std::array<std::uint8_t, N> padded(std::string_view bytes) {
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N && i < bytes.size(); ++i) out[i] = static_cast<std::uint8_t>(bytes[i]);
    return out;
}

// The run-time error the call stops with; none when it returns.
template <typename F>
DosError stopCode(F&& call) {
    try {
        call();
    } catch (const RuntimeError& e) {
        return e.code;
    }
    return DosError::None;
}

void checkRecords(const std::filesystem::path& dir, std::string_view bytes) {
    const std::string text(bytes);
    const Settings s = settingsFromBytes(text);
    expect(settingsBytes(s) == padded<Settings::Size>(bytes), "the settings fields are the bytes in file order");
    const PluginSettings p = pluginSettingsFromBytes(text);
    expect(pluginSettingsBytes(p) == padded<PluginSettings::Size>(bytes), "the plugin fields likewise");

    writeFile(dir / SettingsFileName, bytes);
    writeFile(dir / PluginSettingsFileName, bytes);
    expect(readSettingsQuietly(dir.string() + "/" + SettingsFileName) == s, "setup reads what the file holds");
    expect(readPluginSettingsQuietly(dir.string() + "/" + PluginSettingsFileName) == p,
           "a plugin reads what the file holds");
    Settings read;
    const DosError code = stopCode([&] { read = readSettingsOrStop(dir.string() + "/" + SettingsFileName); });
    if (bytes.size() < Settings::Size) {
        expect(code == DosError::DiskReadError, "brondel stops on a short brondel.cfg with run-time error 100");
    } else {
        expect(code == DosError::None && read == s, "brondel reads a whole record");
    }

    // what setup writes comes back as it was, in both files
    expect(writeSettingsFiles(dir.string() + "/", s), "both settings files written");
    expect(readSettingsQuietly(dir.string() + "/" + SettingsFileName) == s, "brondel.cfg written whole");
    expect(readPluginSettingsQuietly(dir.string() + "/" + PluginSettingsFileName) == pluginSettingsOf(s),
           "0brondel.pfg holds the plugin's part of the settings");
}

void checkLayout(const std::filesystem::path& dir, std::uint8_t value, std::string_view bytes) {
    settings.keyboardLayout = value;
    const std::string name = keyLayoutFileName(value);
    for (int v = 1; v <= 6; ++v) std::filesystem::remove(dir / "keybs" / keyLayoutFileName(v));
    if (!name.empty()) writeFile(dir / "keybs" / name, bytes);
    keyboardState = KeyboardState{};
    const DosError code = stopCode([] { loadKeyLayout(); });
    if (name.empty()) {
        expect(code == DosError::FileNotFound, "a layout value outside 1 to 6 names no file");
        return;
    }
    if (bytes.size() < keyboardState.layout.size()) {
        expect(code == DosError::DiskReadError, "a short layout file stops with run-time error 100");
        return;
    }
    expect(code == DosError::None, "a whole layout file loads");
    const KeyLayout& layout = keyboardState.layout;
    expect(layout == padded<184>(bytes), "the table is the file's first 184 bytes");
    for (int c = 0; c < 256; ++c) {
        const auto code8 = static_cast<std::uint8_t>(c);
        std::uint8_t want = code8;
        const bool neverTranslated = c <= 19 || c == 27 || c == 32;
        if (!neverTranslated)
            for (std::size_t k = 0; k < layout.size(); k += 2)
                if (layout[k] == code8) want = layout[k + 1];  // the last pair wins
        expect(translateKey(code8, layout) == want, "a key translates as the last of its pairs says");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ProgramFolder folder("settings", {"plugins", "keybs"});
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    checkRecords(folder.path, rest);
    // mostly the values 0 to 7, the six layouts and one on either side of them; now and then any byte
    const std::uint8_t value = data[0] >= 0xF8 ? data[0] : static_cast<std::uint8_t>(data[0] & 7);
    checkLayout(folder.path, value, rest);
    return 0;
}
