/*
 * Runs turns until a blank line is typed, then says the closing lines. The steps share globals:
 * the typed line arrives in currentInput, runTurn keeps a copy in conversationState.rawInput and
 * then normalises currentInput in place for the repetition check and the responders. The price in
 * responderState grows with each turn, and the repetition level chooses between the ordinary
 * goodbye and the breakdown ending.
 */
#include "visit/conversation.h"

#include "console/keyboard.h"
#include "console/random.h"
#include "console/screen.h"
#include "console/text.h"
#include "engine/answer_chain.h"
#include "engine/answers.h"
#include "engine/normalize.h"
#include "engine/numerals.h"
#include "engine/phrase_book.h"
#include "engine/responders.h"
#include "engine/response_file.h"
#include "platform/machine.h"
#include "visit/dot_commands.h"
#include "visit/joke_answers.h"
#include "visit/print_phrases.h"
#include "visit/repetition.h"
#include "visit/transcript.h"

namespace brondel {

namespace {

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

// One turn; false when it ended the conversation.
bool runTurn() {
    readTurn();
    // Charged before the line is looked at, so the line that ends the visit costs as well: leaving
    // at once makes 69 + 17 = 86.
    raisePrice();
    conversationState.rawInput = currentInput;
    currentInput = normalizeInput(currentInput);
    const ShortStr& raw = conversationState.rawInput;
    recordUserLine(raw);
    const bool goOn = !trimBlanks(raw).empty();
    if (goOn && !runDotCommand(raw)) {
        if (random(10) == 0) sayEvent();
        if (!checkRepetition()) answerTurn();
    }
    // Must come after checkRepetition, or the line would be compared with itself. It also runs
    // after a dot-command, so commands enter the history too.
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

void answerTurn() {
    runAnswerChain([](Responder r) {
        switch (r) {
        case Responder::PrintPhrase: return runPrintPhrase();
        case Responder::JokeMode: return answerInJokeMode();
        case Responder::PhraseBook: return answerStandard();
        case Responder::Keyword: return recognizeKeyword(currentInput);
        case Responder::Numeral: return answerNumeral();
        case Responder::DontKnow: break;
        }
        answerDontKnow();
        return true;
    });
}

void runConversation() {
    responderState.visitPrice = BasePrice;
    while (runTurn()) {
    }
    sayClosing();
}

}  // namespace brondel
