/*
 * Compares the typed line with a fixed set of commands and carries out the one that matches; the
 * result tells runTurn whether the turn is done or goes on to the repetition check and the
 * answers. The switches change the global jokeModes, which answerInJokeMode reads on later turns,
 * and the funeral changes repetitionState.
 */
#include "visit/dot_commands.h"

#include <string>

#include "console/screen.h"
#include "console/text.h"
#include "engine/joke_modes.h"
#include "engine/response_file.h"
#include "platform/machine.h"
#include "visit/repetition.h"

namespace brondel {

namespace {

constexpr std::string_view CrLf = "\r\n";

// The reply whose mode was already in the asked state, else the switching one.
void switchMode(bool& mode, bool on, const ShortStr& alreadyReply, const ShortStr& switchReply) {
    if (mode == on) {
        say(alreadyReply);
        return;
    }
    say(switchReply);
    mode = on;
}

// say ends the line itself, so the added line end leaves an empty line below the reply.
ShortStr withCrLf(std::string_view text) { return ShortStr(text) + CrLf; }

void tellTheTime() {
    // Read once, so that hour and minute belong to the same moment.
    const TimeOfDay now = machine().timeOfDay();
    say("Wohoha! Ako chces, kajo, yeah, tu mas (mozno) presny cas: " +
        zeroPad2(static_cast<std::uint16_t>(now.hour)) + ":" + zeroPad2(static_cast<std::uint16_t>(now.minute)));
}

}  // namespace

void holdFuneral() {
    // the cross is drawn in full blocks
    auto blocks = [](std::size_t n) { return std::string(n, '\xDB'); };
    // The upright covers columns 7 to 14. The two arm rows start at column 2 and are both 17 wide
    // (5 + 8 + 4 and 5 + 5 + 7), so they stick out on either side.
    const std::string beam = std::string(7, ' ') + blocks(8);
    clearScreen();
    say("MOJE ZAZITKY Z POHREBU PACIENTA: ");
    say(" Vykec farara: \"Zdechni!\"");
    say(" Pacient     : \"Nechce sa mi!\"");
    say(" Vykec farara: (tattattatta) \"...a sme radi, ze tento clovek pred svojim killom navstivil psychiatra\"");
    say(" Dufo        : \"Vdaka, pater Bonifac, za Vasu podporu v tejto tazkej chvili!\"");
    say(" (Vtaky odleteli a napichli sa na trnie.)");
    say("");
    for (int i = 0; i < 3; ++i) say(ShortStr(beam));
    say(ShortStr("  " + blocks(5) + "chudatka" + blocks(4)));
    say(ShortStr("  " + blocks(5) + "vtaky" + blocks(7)));
    for (int i = 0; i < 5; ++i) say(ShortStr(beam));
    say("");
    // Ends a breakdown, which checkRepetition never does by itself. The remembered inputs stay,
    // but runTurn adds this command to them afterwards.
    repetitionState.repetitionLevel = 0;
}

// A blank before or after a command, or two blanks inside it, make it an ordinary input.
bool runDotCommand(const ShortStr& raw) {
    const ShortStr command = lowerCase(raw);
    // The switches are independent: turning one mode on leaves the others as they are, and
    // answerInJokeMode picks among them by its own order.
    JokeModes& modes = jokeModes;
    if (command == ".cls") {
        clearScreen();
    } else if (command == ".iq0 on") {
        switchMode(modes.nonsenseMode, true, withCrLf("Kamos, cheat je uz aktivovany, tak daj pokoj."),
                   withCrLf("LET'S CHEAT! Kecam uplne odveci!"));
    } else if (command == ".iq0 off") {
        switchMode(modes.nonsenseMode, false, withCrLf("Neotravuj. Cheat nie je aktivovany."),
                   withCrLf("CHEAT JE V HAJI! Uz som \"rozumnejsi\"."));
    } else if (command == ".magyar on") {
        switchMode(modes.hungarianMode, true, "Nem tudom, kekes, nem tudom.", withCrLf("Igen."));
    } else if (command == ".magyar off") {
        switchMode(modes.hungarianMode, false, "A co som Madar?", "Tudom. Nem magyar.");
    } else if (command == ".gorzin on") {
        switchMode(modes.swearingMode, true, withCrLf("Vacsi grazel uz neexistuje!"),
                   withCrLf("COME ON EVERYBODY AND CHEAT! Budem ti nadavat!"));
    } else if (command == ".gorzin off") {
        switchMode(modes.swearingMode, false, withCrLf("Ani nie som grazel!"),
                   withCrLf("I AM GOING TO BE A NORMAL MAN AGAIN! CHEAT IS NOW DEACTIVATED!"));
    } else if (command == ".time") {
        tellTheTime();
    } else if (command == ".pohreb" && patientMode()) {
        holdFuneral();
    } else {
        // Also reached by ".pohreb" outside patient mode, which is then handled like any other
        // input.
        return false;
    }
    return true;
}

}  // namespace brondel
