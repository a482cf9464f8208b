#include "settings/setup/menu_items.h"

#include <array>

namespace brondel {

namespace {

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

template <std::size_t N>
ValueView listText(const std::array<std::string_view, N>& list, std::uint8_t value) {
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

const std::uint8_t* menuField(const Settings& s, int line) {
    switch (line) {
    case 1:
        return &s.dufoColour;
    case 2:
        return &s.patientColour;
    case 3:
        return &s.notesColour;
    case 4:
        return &s.backgroundColour;
    case 5:
        return &s.autoPrint;
    case 6:
        return &s.logging;
    case 7:
        return &s.extraPauses;
    case 8:
        return &s.role;
    case 9:
        return &s.soundCard;
    case 10:
        return &s.graphicsCard;
    case 11:
        return &s.language;
    case 12:
        return &s.keyboardLayout;
    default:
        return nullptr;
    }
}

std::uint8_t* menuField(Settings& s, int line) {
    return const_cast<std::uint8_t*>(menuField(static_cast<const Settings&>(s), line));
}

void stepMenuLine(Settings& s, int line) {
    if (line == DefaultsLine) {
        s = defaultSettings();
        return;
    }
    std::uint8_t* field = menuField(s, line);
    if (field == nullptr) return;
    std::uint8_t& v = *field;
    if (line <= 3) {
        // text colours: 1 to 15; black would vanish on the black screen, so 0 is never offered
        v = v >= 15 ? 1 : static_cast<std::uint8_t>(v + 1);
    } else if (line == 4) {
        v = v >= 7 ? 0 : static_cast<std::uint8_t>(v + 1);
    } else if (line <= 8) {
        v = v == 1 ? 0 : 1;
    } else {
        // a value above the list keeps counting (255 wraps to 0) until it comes back into range
        v = v == listEnd(line) ? 1 : static_cast<std::uint8_t>(v + 1);
    }
}

ValueView menuValueView(const Settings& s, int line) {
    const std::uint8_t* field = menuField(s, line);
    const std::uint8_t v = field == nullptr ? 0 : *field;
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
