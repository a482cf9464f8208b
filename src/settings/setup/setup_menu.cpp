/*
 * Runs the settings editor's screen: it reads the file into setupState, then loops over drawing,
 * reading a key and acting on it until Enter on the last line, and writes both files. Arrow keys
 * move only setupState.selected; Enter changes setupState.values through stepMenuLine and asks for
 * a redraw of the value column. The labels are drawn once, on a screen that clearSetupScreen has
 * prepared. runSetup must set programDir before the menu, as reading and writing build their paths
 * from it.
 */
#include "settings/setup/setup_menu.h"

#include "console/screen.h"
#include "launch_tokens.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "settings/setup/menu_items.h"

namespace brondel {

namespace {

constexpr std::uint8_t LightGreen = 10;
constexpr std::uint8_t Green = 2;
constexpr std::uint8_t Block = 0xDB;
constexpr std::uint8_t LeftTriangle = 0x11;
constexpr std::uint8_t RightTriangle = 0x10;

// A text the way `say` draws a line, without echo or pauses, in `colour` on black.
void drawAt(int column, int row, std::string_view text, std::uint8_t colour) {
    setCursor(column, row);
    drawLine(ShortStr(text), makeAttr(0, colour), makeAttr(0, colour));
}

// Characters written over cells that keep their colours (the marker and the blanks that erase it).
void writeKeepingColours(int column, int row, std::string_view text) {
    Video& v = machine().video();
    for (char c : text) {
        // The cell is read first so that only its character changes and its attribute goes back as
        // it was.
        Cell cell = v.cell(column, row);
        cell.ch = static_cast<std::uint8_t>(c);
        v.setCell(column, row, cell);
        ++column;
    }
    v.setCursor(column, row);
}

}  // namespace

bool setupTokenAccepted(const std::vector<std::string>& args) {
    // empty() is asked first, so args[0] exists when it is compared. The match is exact, and later
    // parameters are ignored.
    return !args.empty() && args[0] == SetupToken;
}

void clearSetupScreen() {
    Video& v = machine().video();
    v.setMode3();
    v.fill(0, makeAttr(0, Green));
    v.setCursor(0, 0);
}

void drawMenu() {
    std::string title(SetupTitle);
    title.append(9, ' ');
    title.append(SetupRightsNotice);
    drawAt(0, 0, title, LightGreen);
    for (int line = 1; line <= MenuLineCount; ++line)
        drawAt(LabelColumn, menuRow(line), menuLabel(line), LightGreen);
}

void drawValues(const Settings& s) {
    // A view of Nothing leaves the cells alone. Stepping never takes a shown value to one without
    // a text, so no old text is left standing.
    for (int line = 1; line <= 12; ++line) {
        const ValueView view = menuValueView(s, line);
        if (view.kind == ValueView::Text) {
            drawAt(ValueColumn, menuRow(line), view.text, view.colour);
        } else if (view.kind == ValueView::Swatch) {
            std::string swatch(3, static_cast<char>(Block));
            swatch.append(static_cast<std::size_t>(view.trailingBlanks), ' ');
            drawAt(ValueColumn, menuRow(line), swatch, view.colour);
        }
    }
}

void drawMarker(int selected) {
    // The selection moves one row at a time, so clearing the rows above and below covers where the
    // marker was.
    writeKeepingColours(MarkerColumn, menuRow(selected) - 1, "     ");
    writeKeepingColours(MarkerColumn, menuRow(selected) + 1, "     ");
    const char marker[] = {static_cast<char>(LeftTriangle), MarkerLetters[static_cast<std::size_t>(selected - 1)],
                           static_cast<char>(RightTriangle), ' ', ' '};
    // The array has no closing zero, so its length of 5 is given.
    writeKeepingColours(MarkerColumn, menuRow(selected), std::string_view(marker, sizeof marker));
}

void runSetupMenu() {
    SetupState& st = setupState;
    st.selected = 1;
    clearSetupScreen();
    st.values = readSettingsQuietly(programDir + SettingsFileName);
    clearSetupScreen();
    drawMenu();
    st.redraw = true;
    while (true) {
        if (st.redraw) {
            drawValues(st.values);
            st.redraw = false;
        }
        hideCursor();
        drawMarker(st.selected);
        // parked where the console's echo of the key would not be seen
        setCursor(100, 100);
        const std::uint8_t code = machine().dosReadKey();
        if (code == key::Extended) {
            // An extended key comes as two reads; the second must be taken here, or the scan code
            // would count as a key of its own.
            const std::uint8_t scanCode = machine().dosReadKey();
            if (scanCode == scan::Up && st.selected > 1) --st.selected;
            if (scanCode == scan::Down && st.selected < MenuLineCount) ++st.selected;
        } else if (code == key::Enter) {
            if (st.selected == SaveLine) break;
            stepMenuLine(st.values, st.selected);
            st.redraw = true;
        }
    }
    // a file that cannot be written is not reported; the other one is still written
    (void)writeSettingsFiles(programDir, st.values);
    clearSetupScreen();
}

void runSetup(const std::vector<std::string>& args) {
    if (!setupTokenAccepted(args)) return;
    programDir = currentDirectoryPrefix();
    runSetupMenu();
}

}  // namespace brondel
