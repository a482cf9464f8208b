// The phrases that switch the printer transcript on and off, compared with the whole normalised input
// with its diacritics folded ("zapni tlač" switches it on too).
#include "visit/print_phrases.h"

#include <array>
#include <string_view>

#include "console/folding.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "visit/transcript.h"

namespace brondel {

namespace {

constexpr std::array<std::string_view, 3> SwitchOn = {"vytlac rozhovor", "tlac rozhovor", "zapni tlac"};
constexpr std::array<std::string_view, 3> SwitchOff = {"netlac rozhovor", "vypni tlac", "prestan tlacit"};

bool isOneOf(const ShortStr& input, const std::array<std::string_view, 3>& phrases) {
    for (std::string_view p : phrases)
        if (sameFolded(input, p)) return true;
    return false;
}

void switchPrintingOn() {
    if (transcriptState.printingOn) {
        say("Uz ho tlacim!");
        return;
    }
    if (!probePrinter(SwitchOnProbe)) {
        say("Nemas zapnutu tlaciaren!");
        return;
    }
    // said while printing is still off, so the paper starts with the header
    say("Fajn, odteraz tlacim nas rozhovor!");
    transcriptState.printingOn = true;
    printHeader(HeaderVariant::OnRequest);
}

void switchPrintingOff() {
    if (!transcriptState.printingOn) say("Pche, netlacil som ho!");
    transcriptState.printingOn = false;
    say("Tvoje prianie je mi rozkazom!!!");
}

}  // namespace

bool runPrintPhrase() {
    if (isOneOf(currentInput, SwitchOn)) {
        switchPrintingOn();
        return true;
    }
    if (isOneOf(currentInput, SwitchOff)) {
        switchPrintingOff();
        return true;
    }
    return false;
}

}  // namespace brondel
