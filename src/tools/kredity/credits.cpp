#include "tools/kredity/credits.h"

#include "console/screen.h"
#include "engine/response_file.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/machine.h"

namespace brondel {

namespace {

constexpr std::uint8_t Black = 0;
constexpr std::uint8_t Green = 2;
constexpr std::uint8_t LightGreen = 10;

// One key press, its value unused; an extended key's scan code belongs to the same press.
void awaitKey() {
    if (machine().biosReadKey() == key::Extended) (void)machine().biosReadKey();
}

}  // namespace

std::string emptyLineFiller() { return std::string(14, static_cast<char>(' ' + ScrambleOffset)); }

void showCredits(const std::string& path) {
    Video& v = machine().video();
    v.setMode3();
    v.fill(0, makeAttr(Black, Black));
    hideCursor();
    const std::string filler = emptyLineFiller();
    // nothing is reported: an unreadable file shows as no credits at all, or as those read before
    try {
        ResponseFile file(path);
        LineReader& lines = file.lines();
        int counter = 0;
        while (!lines.atEnd()) {
            std::string_view stored = lines.readStored();
            std::uint8_t colour = decodeCreditsLine(stored.substr(0, 1)) == std::string_view(&BrightMarker, 1)
                                      ? LightGreen
                                      : Green;
            if (stored.empty()) {
                colour = Black;
                stored = filler;
            }
            setCursor(CreditsColumn, Video::Rows - 1);
            drawLine(decodeCreditsLine(stored.substr(1)), makeAttr(Black, colour), makeAttr(Black, Black));
            if (++counter == LinesPerScreen) {
                awaitKey();
                counter = 0;
            }
            pause(CreditsPause);
        }
    } catch (const RuntimeError&) {
    }
    awaitKey();
    showCursor();
}

void runKredity() { showCredits(CreditsFileName); }

}  // namespace brondel
