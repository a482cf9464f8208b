// The settings records all programs share: `Settings` in brondel.cfg (12 bytes) and `PluginSettings`
// in plugins/0brondel.pfg (6 bytes), one field a byte in file order, no header. Only the settings
// editor writes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace brondel {

inline constexpr const char* SettingsFileName = "brondel.cfg";
inline constexpr const char* PluginSettingsFileName = "plugins/0brondel.pfg";

struct Settings {
    std::uint8_t dufoColour = 0;
    std::uint8_t patientColour = 0;
    std::uint8_t backgroundColour = 0;
    std::uint8_t autoPrint = 0;
    std::uint8_t logging = 0;
    std::uint8_t role = 0;  // 1: normal mode (the user is the patient), 0: patient mode
    std::uint8_t extraPauses = 0;
    std::uint8_t soundCard = 0;
    std::uint8_t graphicsCard = 0;
    std::uint8_t language = 0;
    std::uint8_t keyboardLayout = 0;
    std::uint8_t notesColour = 0;

    static constexpr std::size_t Size = 12;
    friend bool operator==(const Settings&, const Settings&) = default;
};

struct PluginSettings {
    std::uint8_t dufoColour = 0;
    std::uint8_t patientColour = 0;
    std::uint8_t backgroundColour = 0;
    std::uint8_t role = 0;
    std::uint8_t extraPauses = 0;
    std::uint8_t keyboardLayout = 0;

    static constexpr std::size_t Size = 6;
    friend bool operator==(const PluginSettings&, const PluginSettings&) = default;
};

// The values of "ORIGINALNE NASTAVENIE".
Settings defaultSettings();

// The record's bytes in file order, and back. Bytes missing from a short record stay 0.
std::array<std::uint8_t, Settings::Size> settingsBytes(const Settings& s);
Settings settingsFromBytes(const std::string& bytes);
std::array<std::uint8_t, PluginSettings::Size> pluginSettingsBytes(const PluginSettings& p);
PluginSettings pluginSettingsFromBytes(const std::string& bytes);
PluginSettings pluginSettingsOf(const Settings& s);

// brondel's reading: a missing or short file stops the program with the run-time error
// (2 or 3 when it cannot be opened, 100 when it is short).
Settings readSettingsOrStop(const std::string& path);
// The settings editor's and the plugins' reading: nothing is reported; what could not be read is 0.
Settings readSettingsQuietly(const std::string& path);
PluginSettings readPluginSettingsQuietly(const std::string& path);

// Writes both files whole, brondel.cfg first; a file that cannot be written is skipped and the other
// is still written. Returns true when both were written.
bool writeSettingsFiles(const std::string& prefix, const Settings& s);

// The settings in force in this run of a program.
inline Settings settings;

}  // namespace brondel
