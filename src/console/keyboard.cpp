/*
 * Turns key presses into the user's line. readKey(true) translates through the table that
 * loadKeyLayout fills; readLine edits currentInput key by key, redrawing the whole line before
 * each read, and on F1 calls showHelp, which saves the screen and puts it back.
 */
#include "console/keyboard.h"

#include <array>
#include <string_view>

#include "console/help_text.h"
#include "console/screen.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "settings/settings.h"

namespace brondel {

namespace {

constexpr std::array<const char*, 6> LayoutFiles = {"ibm.key",   "svkty.key", "svktz.key",
                                                    "czety.key", "czetz.key", "czeam.key"};

// The editor writes through the console, so the typed text takes the attribute of its cells.
void consoleWrite(std::string_view text) { machine().video().consoleWrite(text); }

}  // namespace

std::string keyLayoutFileName(int keyboardLayout) {
    if (keyboardLayout < 1 || keyboardLayout > 6) return {};
    return LayoutFiles[static_cast<std::size_t>(keyboardLayout - 1)];
}

void loadKeyLayout() {
    const std::string path = programDir + "keybs/" + keyLayoutFileName(settings.keyboardLayout);
    std::string bytes;
    // a value outside 1 to 6 leaves only the folder's name, which is no file
    const DosError rc = keyLayoutFileName(settings.keyboardLayout).empty()
                            ? DosError::FileNotFound
                            : readFilePrefix(path, keyboardState.layout.size(), bytes);
    if (rc != DosError::None) runtimeError(rc, path);
    // A short file reads without an error, so its length is checked apart, before the copy indexes
    // all 184 bytes.
    if (bytes.size() < keyboardState.layout.size()) runtimeError(DosError::DiskReadError, path);
    for (std::size_t i = 0; i < keyboardState.layout.size(); ++i)
        keyboardState.layout[i] = static_cast<std::uint8_t>(bytes[i]);
}

bool neverTranslated(std::uint8_t code) { return code <= 19 || code == key::Escape || code == ' '; }

std::uint8_t translateKey(std::uint8_t code, const KeyLayout& layout) {
    if (neverTranslated(code)) return code;
    std::uint8_t result = code;
    // Pairs are matched against the code read, not the result, so a layout that swaps y and z does
    // not swap them back.
    for (std::size_t k = 0; k < layout.size(); k += 2)
        if (layout[k] == code) result = layout[k + 1];
    return result;
}

std::uint8_t readKey(bool translate) {
    const int column = cursorColumn();
    const int row = cursorRow();
    // parked off the screen, where DOS's echo of the key would not be seen
    setCursor(20, 30);
    const std::uint8_t code = machine().dosReadKey();
    setCursor(column, row);
    return translate ? translateKey(code, keyboardState.layout) : code;
}

void readLine() {
    currentInput.clear();
    // The insertion point, counted from 1 and kept at size + 1, so editing happens at the end:
    // with "ab" p is 3, and Backspace erases index 1 and makes p 2.
    std::size_t p = 1;
    const int c0 = cursorColumn();
    const int r0 = cursorRow();
    std::uint8_t code = 0;
    do {
        setCursor(c0, r0);
        consoleWrite((currentInput + Caret).view());
        hideCursor();
        // Blanks what a longer line or its caret left behind, up to column 78: from column 2 with
        // 4 characters, the caret is at 6 and 72 spaces fill 7 to 78.
        const int n = 78 - c0 - static_cast<int>(currentInput.size());
        if (n > 0) consoleWrite(std::string(static_cast<std::size_t>(n), ' '));
        code = readKey(true);
        setCursor(c0 + static_cast<int>(p) - 1, cursorRow());
        showCursor();
        if (code == key::Backspace && p > 1) {
            currentInput.erase(p - 2);
            --p;
        }
        if (code == key::Extended) {
            // The second code of an extended key is read raw, and the marker then stored over the
            // prefix keeps both from being inserted; code 72 would otherwise be typed as H.
            if (readKey(false) == scan::F1) showHelp();
            code = key::EditorConsumed;
        }
        if (code != key::Extended && code != key::Enter && code != key::Escape && code != key::Backspace &&
            code != key::EditorConsumed && p < MaxInputLength + 1) {
            currentInput.insert(p - 1, static_cast<char>(code));
            ++p;
        }
    } while (code != key::Enter);
    // The cursor stands on the caret here, so this blanks the arrow before the line ends.
    consoleWrite(" \b \b");
    consoleWrite("\r\n");
}

void showHelp() {
    saveScreen();
    clearScreen();
    setCursor(0, 24);
    hideCursor();
    for (std::string_view line : HelpLines) {
        writeMarkedLine(ShortStr(line));
        pause(8);
    }
    while (readKey(true) != key::Escape) {
    }
    restoreScreen();
}

}  // namespace brondel
