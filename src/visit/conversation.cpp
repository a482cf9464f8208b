#include "visit/conversation.h"

#include <string_view>

#include "console/keyboard.h"
#include "console/random.h"
#include "console/screen.h"
#include "console/text.h"
#include "engine/recognizer.h"
#include "engine/responders.h"
#include "engine/response_file.h"
#include "platform/machine.h"
#include "visit/commands.h"
#include "visit/transcript.h"

namespace brondel {

namespace {

// The minus sign stands in the set twice, as it always has.
constexpr std::string_view Punctuation = ";.,:\"'-=/!?<>+-*()[]%";
constexpr std::string_view Blanks = "                     ";
static_assert(Punctuation.size() == 21 && Blanks.size() == Punctuation.size());

void readTurn() {
    machine().flushKeys();
    // the prompt is written like the editor's own text, in the colour of the cells it lands on
    if (!patientMode()) machine().video().consoleWrite("> ");
    showCursor();
    readLine();
    hideCursor();
}

void raisePrice() {
    // a signed 32-bit count that wraps rather than overflows
    responderState.visitPrice = static_cast<std::int32_t>(static_cast<std::uint32_t>(responderState.visitPrice) +
                                                          static_cast<std::uint32_t>(PricePerLine));
}

void answer() {
    if (runPrintPhrase() || answerInJokeMode()) return;
    if (answerStandard() || recognizeKeyword(currentInput) || answerNumeral()) return;
    answerDontKnow();
}

// One turn; false when it ended the conversation.
bool runTurn() {
    readTurn();
    raisePrice();
    conversationState.rawInput = currentInput;
    currentInput = normalizeInput(currentInput);
    const ShortStr& raw = conversationState.rawInput;
    recordUserLine(raw);
    const bool goOn = !trimBlanks(raw).empty();
    if (goOn && !runDotCommand(raw)) {
        if (random(10) == 0) sayEvent();
        if (!checkRepetition()) answer();
    }
    rememberInput();
    return goOn;
}

void sayClosing() {
    const bool brokenDown = repetitionState.repetitionLevel >= BreakdownLevel;
    if (!brokenDown) sayGoodbye();
    say(" ");
    if (brokenDown)
        say(patientMode() ? "...Sorry, pacient sa uz neda vyhodit z ordinacie, pretoze zhnil..."
                          : "...Dufo je psychicky uplne na dne a nie je schophny urcit diagnozu...");
    else if (!patientMode())
        sayVisitSummary();
}

}  // namespace

ShortStr normalizeInput(const ShortStr& raw) {
    ShortStr s = raw;
    translateChars(s, Punctuation, Blanks);
    s = trimBlanks(s);
    lowerInPlace(s);
    ShortStr collapsed;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != ' ' || collapsed.empty() || collapsed.back() != ' ') collapsed += s[i];
    return collapsed;
}

void runConversation() {
    responderState.visitPrice = BasePrice;
    while (runTurn()) {
    }
    sayClosing();
}

}  // namespace brondel
