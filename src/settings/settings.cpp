/*
 * Converts settings between structs and fixed-length byte records, and reads and writes the files
 * that hold them. Tables of fields drive the conversions in both directions, so reading and
 * writing share one layout. A file that cannot be read either raises a runtime error or counts as
 * zeros, depending on the reader called.
 */
#include "settings/settings.h"

#include <string_view>

#include "platform/exit.h"
#include "platform/files.h"

namespace brondel {

namespace {

// A record's bytes in file order, and back; bytes missing from a short record leave their fields 0.
template <class Record, std::size_t N, class Fields>
std::array<std::uint8_t, N> bytesOf(const Record& r, const Fields& fields) {
    std::array<std::uint8_t, N> out{};
    // Entry i of the table is byte i of the file: reordering the table changes the file format,
    // and it needs at least N entries.
    for (std::size_t i = 0; i < N; ++i) out[i] = fields[i].byte.get(r);
    return out;
}

template <class Record, class Fields>
Record fromBytes(const std::string& bytes, const Fields& fields) {
    Record r;
    // Bounded by both lengths, so surplus bytes are ignored and a short record is not read past
    // its end.
    for (std::size_t i = 0; i < fields.size() && i < bytes.size(); ++i)
        fields[i].byte.set(r, static_cast<std::uint8_t>(bytes[i]));
    return r;
}

}  // namespace

// These values come from the table; they are not the zeros that readSettingsQuietly gives for a
// missing file.
Settings defaultSettings() {
    Settings s;
    for (const SettingsField& f : SettingsFields) f.byte.set(s, f.defaultValue);
    return s;
}

std::array<std::uint8_t, Settings::Size> settingsBytes(const Settings& s) {
    return bytesOf<Settings, Settings::Size>(s, SettingsFields);
}

Settings settingsFromBytes(const std::string& bytes) { return fromBytes<Settings>(bytes, SettingsFields); }

std::array<std::uint8_t, PluginSettings::Size> pluginSettingsBytes(const PluginSettings& p) {
    return bytesOf<PluginSettings, PluginSettings::Size>(p, PluginSettingsFields);
}

PluginSettings pluginSettingsFromBytes(const std::string& bytes) {
    return fromBytes<PluginSettings>(bytes, PluginSettingsFields);
}

PluginSettings pluginSettingsOf(const Settings& s) {
    PluginSettings p;
    // settingsByte is the index of the same setting in the full record, so it must stay in step
    // with the order of SettingsFields.
    for (const PluginSettingsField& f : PluginSettingsFields)
        f.byte.set(p, SettingsFields[f.settingsByte].byte.get(s));
    return p;
}

Settings readSettingsOrStop(const std::string& path) {
    std::string bytes;
    const DosError rc = readFilePrefix(path, Settings::Size, bytes);
    if (rc != DosError::None) runtimeError(rc, path);
    // A file that ends early can be read without an error, so its length needs a check of its own.
    if (bytes.size() < Settings::Size) runtimeError(DosError::DiskReadError, path);
    return settingsFromBytes(bytes);
}

Settings readSettingsQuietly(const std::string& path) {
    std::string bytes;
    // Clearing drops whatever a failed read may have left, so the result is all zeros, not a
    // partial record.
    if (readFilePrefix(path, Settings::Size, bytes) != DosError::None) bytes.clear();
    return settingsFromBytes(bytes);
}

PluginSettings readPluginSettingsQuietly(const std::string& path) {
    std::string bytes;
    if (readFilePrefix(path, PluginSettings::Size, bytes) != DosError::None) bytes.clear();
    return pluginSettingsFromBytes(bytes);
}

namespace {
template <std::size_t N>
std::string_view asText(const std::array<std::uint8_t, N>& a) {
    // The view points into the array, which must outlive it. The length is given because the bytes
    // may include zeros.
    return {reinterpret_cast<const char*>(a.data()), N};
}
}  // namespace

bool writeSettingsFiles(const std::string& prefix, const Settings& s) {
    const auto main = settingsBytes(s);
    const auto plugin = pluginSettingsBytes(pluginSettingsOf(s));
    // Each result is stored before they are combined, so the second file is written even when the
    // first fails; after false, one of them may still be new.
    const bool first = replaceFile(prefix + SettingsFileName, asText(main)) == DosError::None;
    const bool second = replaceFile(prefix + PluginSettingsFileName, asText(plugin)) == DosError::None;
    return first && second;
}

}  // namespace brondel
