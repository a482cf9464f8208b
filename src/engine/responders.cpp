#include "engine/responders.h"

#include <string>

#include "console/screen.h"
#include "engine/response_file.h"
#include "settings/settings.h"

namespace brondel {

namespace {

// The goodbye and the joke modes' lines keep their case behind the patient's "> ".
ShortStr keepCaseForm(const ShortStr& line) { return patientMode() ? "> " + line : line; }

}  // namespace

void answerDontKnow() { say(roleForm(randomLine(roleFile("zasoba/dontknow.pdr", "zasoba/pdntknow.pdr")))); }

void sayEvent() {
    const ShortStr line = randomLine(roleFile("zasoba/dianie.pdr", "zasoba/pdianie.pdr"));
    setSayColour(settings.notesColour);
    say("< " + line + " >");
    setSayColour(settings.dufoColour);
}

void sayFromFile(std::string_view name) { say(keepCaseForm(randomLine(name))); }

void sayGoodbye() { sayFromFile(roleFile("zasoba/goodbye.pdr", "zasoba/pgoodbye.pdr")); }

// The three summary prefixes are eleven characters each, so their dashes line up.
void sayDiagnosis() { say("Diagnoza - " + randomLine("zasoba/diagnoza.pdr")); }

void sayTreatment() { say("Liecba   - " + randomLine("zasoba/liecba.pdr")); }

ShortStr priceLine(std::int32_t price) { return ShortStr("Cena     - " + std::to_string(price) + " Sk"); }

void sayVisitSummary() {
    sayDiagnosis();
    sayTreatment();
    say(priceLine(responderState.visitPrice));
    say(" ");
}

}  // namespace brondel
