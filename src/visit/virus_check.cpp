#include "visit/virus_check.h"

#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/exit.h"
#include "platform/keys.h"
#include "platform/machine.h"

namespace brondel {

namespace {

// The warning goes out as plain console text, so it takes the colours the clearing left.
void warn(std::string_view message) {
    clearScreen();
    std::string screen = "Vbudovany antivirusovy test programu BRONDEL:\r\n";
    screen += " (!) ";
    screen += message;
    screen += "\r\n\r\n (ESC) = koniec; (ENTER) = pokracovat\r\n";
    machine().standardOutput(screen);
    while (true) {
        const std::uint8_t code = readKey(true);
        if (code == key::Escape) {
            clearScreen();
            showCursor();
            exitProgram(0);
        }
        if (code == key::Enter) {
            clearScreen();
            return;
        }
    }
}

}  // namespace

void checkResidentViruses() {
    if (machine().ideaResident()) warn("Virus IDEA.6128 najdeny v RAM!");
    // asked in every case, also after the user went on from the first warning
    if (machine().pojerResident()) warn("Virus POJER najdeny v RAM!");
}

}  // namespace brondel
