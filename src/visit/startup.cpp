/*
 * Takes one visit from the command-line arguments to the last key press. The token check comes
 * first, and a refusal ends the run before any settings are read. The later steps share their
 * results through globals such as settings and transcriptState, so their order counts: the
 * settings are in place before the transcript looks at them, and the printer and the log are ready
 * before the greeting.
 */
#include "visit/startup.h"

#include <utility>

#include "console/keyboard.h"
#include "console/random.h"
#include "console/screen.h"
#include "engine/answers.h"
#include "engine/greeting.h"
#include "engine/responders.h"
#include "launch_tokens.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "settings/settings.h"
#include "visit/conversation.h"
#include "visit/plugin_launcher.h"
#include "visit/repetition.h"
#include "visit/transcript.h"
#include "visit/virus_check.h"

namespace brondel {

namespace {

const std::string& param(const std::vector<std::string>& args, std::size_t i) {
    // Outlives the call, since the function returns a reference to it for a missing parameter.
    static const std::string none;
    return i < args.size() ? args[i] : none;
}

}  // namespace

bool accessGranted(const std::vector<std::string>& args) {
    return param(args, 0) == LaunchToken1 || param(args, 1) == LaunchToken2;
}

void showRefusal() {
    settings.patientColour = 7;
    settings.backgroundColour = 0;
    clearScreen();
    machine().standardOutput(
        "BRONDEL 2: NAVRAT DO OVELA HLBSEJ KRIZY - simulator rozhovoru s psychiatrom\r\n"
        "(c) 1997-2026 Jozko Mrkva a Psychosoft. Vsetky prava vyhradene.\r\n"
        "\r\n"
        "www.brondel.sk\r\n"
        "\r\n"
        "Run BRONDEL.BAT, please.\r\n");
}

void prepareVisit(const std::vector<std::string>& args) {
    programDir = currentDirectoryPrefix();
    settings = readSettingsOrStop(programDir + SettingsFileName);
    loadKeyLayout();
    const std::string& roleDigit = param(args, 2);
    if (roleDigit == "1") settings.role = Role::PatientMode;
    if (roleDigit == "2") settings.role = Role::NormalMode;
    // Waits until the role is final, as the third parameter can overrule the settings file, and
    // comes before the say colour is set and the screen cleared.
    if (settings.role == Role::PatientMode) std::swap(settings.dufoColour, settings.patientColour);
    setSayColour(settings.dufoColour);
    clearScreen();
    randomize();
    hideCursor();
    machine().flushKeys();
}

void prepareTranscript() {
    screenState.echo = echoLine;
    if (settings.autoPrint == 1) startPrinting();
}

void finishVisit() {
    // Closed before the wait, so the log is complete while the last key is awaited.
    if (settings.logging == 1) closeLog();
    (void)readKey(true);
    machine().flushKeys();
    showCursor();
}

void runBrondel(const std::vector<std::string>& args) {
    if (!accessGranted(args)) {
        showRefusal();
        return;
    }
    prepareVisit(args);
    checkResidentViruses();
    answerHooks.launchPlugin = launchPlugin;
    answerHooks.redirectMissed = answerDontKnow;
    prepareTranscript();
    currentInput.clear();
    initRepetitionHistory();
    if (settings.logging == 1) openLog();
    hideCursor();
    setCursor(0, 24);
    greet();
    responderState.visitPrice = BasePrice;
    runConversation();
    finishVisit();
}

}  // namespace brondel
