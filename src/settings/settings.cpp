#include "settings/settings.h"

#include <string_view>

#include "platform/exit.h"
#include "platform/files.h"

namespace brondel {

Settings defaultSettings() {
    Settings s;
    s.dufoColour = 10;
    s.patientColour = 2;
    s.backgroundColour = 0;
    s.autoPrint = 0;
    s.logging = 0;
    s.role = 1;
    s.extraPauses = 1;
    s.soundCard = 1;
    s.graphicsCard = 1;
    s.language = 2;
    s.keyboardLayout = 1;
    s.notesColour = 7;
    return s;
}

std::array<std::uint8_t, Settings::Size> settingsBytes(const Settings& s) {
    return {s.dufoColour,  s.patientColour, s.backgroundColour, s.autoPrint,
            s.logging,     s.role,          s.extraPauses,      s.soundCard,
            s.graphicsCard, s.language,     s.keyboardLayout,   s.notesColour};
}

Settings settingsFromBytes(const std::string& bytes) {
    std::array<std::uint8_t, Settings::Size> b{};
    for (std::size_t i = 0; i < b.size() && i < bytes.size(); ++i) b[i] = static_cast<std::uint8_t>(bytes[i]);
    Settings s;
    s.dufoColour = b[0];
    s.patientColour = b[1];
    s.backgroundColour = b[2];
    s.autoPrint = b[3];
    s.logging = b[4];
    s.role = b[5];
    s.extraPauses = b[6];
    s.soundCard = b[7];
    s.graphicsCard = b[8];
    s.language = b[9];
    s.keyboardLayout = b[10];
    s.notesColour = b[11];
    return s;
}

std::array<std::uint8_t, PluginSettings::Size> pluginSettingsBytes(const PluginSettings& p) {
    return {p.dufoColour, p.patientColour, p.backgroundColour, p.role, p.extraPauses, p.keyboardLayout};
}

PluginSettings pluginSettingsFromBytes(const std::string& bytes) {
    std::array<std::uint8_t, PluginSettings::Size> b{};
    for (std::size_t i = 0; i < b.size() && i < bytes.size(); ++i) b[i] = static_cast<std::uint8_t>(bytes[i]);
    return PluginSettings{b[0], b[1], b[2], b[3], b[4], b[5]};
}

PluginSettings pluginSettingsOf(const Settings& s) {
    return PluginSettings{s.dufoColour, s.patientColour, s.backgroundColour,
                          s.role,       s.extraPauses,   s.keyboardLayout};
}

Settings readSettingsOrStop(const std::string& path) {
    std::string bytes;
    const int rc = readFilePrefix(path, Settings::Size, bytes);
    if (rc != 0) runtimeError(rc, path);
    if (bytes.size() < Settings::Size) runtimeError(DiskReadError, path);
    return settingsFromBytes(bytes);
}

Settings readSettingsQuietly(const std::string& path) {
    std::string bytes;
    if (readFilePrefix(path, Settings::Size, bytes) != 0) bytes.clear();
    return settingsFromBytes(bytes);
}

PluginSettings readPluginSettingsQuietly(const std::string& path) {
    std::string bytes;
    if (readFilePrefix(path, PluginSettings::Size, bytes) != 0) bytes.clear();
    return pluginSettingsFromBytes(bytes);
}

namespace {
template <std::size_t N>
std::string_view asText(const std::array<std::uint8_t, N>& a) {
    return {reinterpret_cast<const char*>(a.data()), N};
}
}  // namespace

bool writeSettingsFiles(const std::string& prefix, const Settings& s) {
    const auto main = settingsBytes(s);
    const auto plugin = pluginSettingsBytes(pluginSettingsOf(s));
    const bool first = replaceFile(prefix + SettingsFileName, asText(main)) == 0;
    const bool second = replaceFile(prefix + PluginSettingsFileName, asText(plugin)) == 0;
    return first && second;
}

}  // namespace brondel
