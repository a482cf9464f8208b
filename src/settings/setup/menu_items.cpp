#include "settings/setup/menu_items.h"

#include <array>

namespace brondel {

namespace {

// Indexed by line - 1. The dots bring the first twelve to 31 characters: from column 24 they end
// at 54, one blank before the values at column 56.
constexpr std::array<std::string_view, MenuLineCount> Labels = {
    "FARBA TEXTU - DUFO.............",
    "FARBA TEXTU - PACIENT..........",
    "FARBA TEXTU - POZNAMKY.........",
    "FARBA POZADIA..................",
    "AUTOMATICKA TLAC...............",
    "TVORBA ZAZNAMOV................",
    "UPRATOVANIE ORDINACIE..........",
    "KTO CHCES BYT?.................",
    "ZVUKOVA KARTA..................",
    "GRAFICKA KARTA.................",
    "MEDZINARODNA JAZYKOVA PODPORA..",
    "KLAVESNICA.....................",
    "ORIGINALNE NASTAVENIE",
    "KONIEC + ULOZENIE ZMIEN",
};

// The texts of the four list settings, each padded to its list's width, so that a shorter text
// covers a longer one drawn before it.
constexpr std::array<std::string_view, 6> SoundCards = {
    "PC Vykecavac       ", "VybuchovacZvuku    ", "VybuchovacZvuku 2.0",
    "Adlib Zlato        ", "Generalmajor MIDI  ", "PsychoSound (yeah) ",
};
constexpr std::array<std::string_view, 11> GraphicsCards = {
    "CGA              ", "EGA              ", "VGA              ", "SuperVGA         ",
    "SDK              ", "SMK              ", "SNS              ", "HZDS             ",
    "S4 KVARTETO 64-  ", "Cirrus Nelogic   ", "OpityScreen Profi",
};
constexpr std::array<std::string_view, 11> Languages = {
    "slovencina   ", "madarcina    ", "cestina      ", "rustina      ",
    "svahilcina   ", "arabcina     ", "cinstina     ", "japoncina    ",
    "esperanto    ", "dufovcina    ", "zvieracia rec",
};
constexpr std::array<std::string_view, 6> KeyboardLayouts = {
    "IBM             ", "slovenska QWERTY", "slovenska QWERTZ",
    "ceska QWERTY    ", "ceska QWERTZ    ", "ceska amaterska ",
};

constexpr std::uint8_t Green = 2;

// Lines 1 to 12 show the twelve settings, each of them once.
constexpr bool eachSettingHasItsLine() {
    // menuField returns the first match, so a line number used twice would hide a setting, and one
    // left out would give a null field. A wrong table stops the build here.
    for (int line = 1; line <= 12; ++line) {
        int fields = 0;
        for (const SettingsField& f : SettingsFields) fields += f.menuLine == line ? 1 : 0;
        if (fields != 1) return false;
    }
    return true;
}
static_assert(eachSettingHasItsLine());

template <std::size_t N>
ValueView listText(const std::array<std::string_view, N>& list, std::uint8_t value) {
    // 0 and values past the end have no text; the default view is Nothing. Sound card 3 gives
    // list[2], "VybuchovacZvuku 2.0".
    if (value < 1 || value > N) return {};
    return {ValueView::Text, list[value - 1u], Green, 0};
}

// The last value of a list line; Enter goes from it back to 1.
std::uint8_t listEnd(int line) {
    switch (line) {
    case 9:
        return SoundCards.size();
    case 10:
        return GraphicsCards.size();
    case 11:
        return Languages.size();
    default:
        return KeyboardLayouts.size();
    }
}

}  // namespace

std::string_view menuLabel(int line) {
    if (line < 1 || line > MenuLineCount) return {};
    return Labels[static_cast<std::size_t>(line - 1)];
}

// The pointer goes into the constant table, so it stays valid for the whole run.
const SettingsField* menuField(int line) {
    for (const SettingsField& f : SettingsFields)
        if (f.menuLine == line) return &f;
    return nullptr;
}

void stepMenuLine(Settings& s, int line) {
    if (line == DefaultsLine) {
        s = defaultSettings();
        return;
    }
    const SettingsField* field = menuField(line);
    if (field == nullptr) return;
    std::uint8_t v = field->byte.get(s);
    if (line <= 3) {
        // text colours: 1 to 15; black would vanish on the black screen, so 0 is never offered
        v = v >= 15 ? 1 : static_cast<std::uint8_t>(v + 1);
    } else if (line == 4) {
        // 7 is the last background: 6 gives 7, and 7 or more gives 0, black, which is allowed
        // here.
        v = v >= 7 ? 0 : static_cast<std::uint8_t>(v + 1);
    } else if (line <= 8) {
        v = v == 1 ? 0 : 1;
    } else {
        // a value above the list keeps counting (255 wraps to 0) until it comes back into range
        v = v == listEnd(line) ? 1 : static_cast<std::uint8_t>(v + 1);
    }
    field->byte.set(s, v);
}

ValueView menuValueView(const Settings& s, int line) {
    const SettingsField* field = menuField(line);
    // Only lines without a field take the 0, and they end in the default case.
    const std::uint8_t v = field == nullptr ? 0 : field->byte.get(s);
    switch (line) {
    case 1:
    case 2:
    case 3:
        return {ValueView::Swatch, {}, v, 0};
    case 4:
        if (v == 0) return {ValueView::Text, "cierna", Green, 0};
        return {ValueView::Swatch, {}, v, 3};
    case 5:
    case 6:
    case 7:
        return {ValueView::Text, v == 1 ? "hej" : "nie", Green, 0};
    case 8:
        // Both texts are 11 wide, so that Dufo covers pacient.
        if (v == 1) return {ValueView::Text, "pacient    ", Green, 0};
        if (v == 0) return {ValueView::Text, "Dufo       ", Green, 0};
        return {};
    case 9:
        return listText(SoundCards, v);
    case 10:
        return listText(GraphicsCards, v);
    case 11:
        return listText(Languages, v);
    case 12:
        return listText(KeyboardLayouts, v);
    default:
        return {};
    }
}

}  // namespace brondel
