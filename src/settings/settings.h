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

// Who the user plays. The byte read from a file is kept as it is, whatever its value: only the menu
// brings it into range, when the user steps it.
enum class Role : std::uint8_t {
    PatientMode = 0,  // the user plays Dufo and the program the patient
    NormalMode = 1,   // the user is the patient and the program speaks as Dufo
};

struct Settings {
    std::uint8_t dufoColour = 0;
    std::uint8_t patientColour = 0;
    std::uint8_t backgroundColour = 0;
    std::uint8_t autoPrint = 0;
    std::uint8_t logging = 0;
    Role role = Role::PatientMode;
    std::uint8_t extraPauses = 0;
    std::uint8_t soundCard = 0;
    std::uint8_t graphicsCard = 0;
    std::uint8_t language = 0;
    std::uint8_t keyboardLayout = 0;
    std::uint8_t notesColour = 0;

    static constexpr std::size_t Size = 12;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// Six fields of Settings, copied (PluginSettingsFields).
struct PluginSettings {
    std::uint8_t dufoColour = 0, patientColour = 0, backgroundColour = 0;
    Role role = Role::PatientMode;
    std::uint8_t extraPauses = 0, keyboardLayout = 0;

    static constexpr std::size_t Size = 6;
    friend bool operator==(const PluginSettings&, const PluginSettings&) = default;
};

// How a table reaches one byte field of a record, whatever the field's type.
template <class Record>
struct FieldByte {
    std::uint8_t (*get)(const Record&);
    void (*set)(Record&, std::uint8_t);
};

template <auto Member>
struct MemberOf;
template <class R, class F, F R::*Member>
struct MemberOf<Member> {
    using Record = R;
    using Field = F;
};

template <auto Member>
constexpr FieldByte<typename MemberOf<Member>::Record> fieldByte() {
    using Record = typename MemberOf<Member>::Record;
    using Field = typename MemberOf<Member>::Field;
    return {[](const Record& r) { return static_cast<std::uint8_t>(r.*Member); },
            [](Record& r, std::uint8_t b) { r.*Member = static_cast<Field>(b); }};
}

// The fields of brondel.cfg, in file order (entry k is byte k): each with its value in "ORIGINALNE
// NASTAVENIE" and the setup menu's line that shows and steps it. Reading, writing and the menu all go
// by this table.
struct SettingsField {
    FieldByte<Settings> byte;
    std::uint8_t defaultValue;
    int menuLine;
};

inline constexpr std::array<SettingsField, Settings::Size> SettingsFields = {{
    {fieldByte<&Settings::dufoColour>(), 10, 1},
    {fieldByte<&Settings::patientColour>(), 2, 2},
    {fieldByte<&Settings::backgroundColour>(), 0, 4},
    {fieldByte<&Settings::autoPrint>(), 0, 5},
    {fieldByte<&Settings::logging>(), 0, 6},
    {fieldByte<&Settings::role>(), 1, 8},
    {fieldByte<&Settings::extraPauses>(), 1, 7},
    {fieldByte<&Settings::soundCard>(), 1, 9},
    {fieldByte<&Settings::graphicsCard>(), 1, 10},
    {fieldByte<&Settings::language>(), 2, 11},
    {fieldByte<&Settings::keyboardLayout>(), 1, 12},
    {fieldByte<&Settings::notesColour>(), 7, 3},
}};

// The fields of plugins/0brondel.pfg, in file order, each a copy of one byte of brondel.cfg.
struct PluginSettingsField {
    FieldByte<PluginSettings> byte;
    std::size_t settingsByte;
};

inline constexpr std::array<PluginSettingsField, PluginSettings::Size> PluginSettingsFields = {{
    {fieldByte<&PluginSettings::dufoColour>(), 0},
    {fieldByte<&PluginSettings::patientColour>(), 1},
    {fieldByte<&PluginSettings::backgroundColour>(), 2},
    {fieldByte<&PluginSettings::role>(), 5},
    {fieldByte<&PluginSettings::extraPauses>(), 6},
    {fieldByte<&PluginSettings::keyboardLayout>(), 10},
}};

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
