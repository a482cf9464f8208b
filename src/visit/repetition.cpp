// The same normalised line as in each of the last three turns is a repetition; each one says a sharper
// reaction and raises the level, up to 14. Below 8 a different line calms him down again; from 8 on he
// has broken down, every input is a repetition and the level never falls, except through the funeral
// in patient mode.
#include "visit/repetition.h"

#include <array>
#include <string_view>

#include "console/keyboard.h"
#include "console/random.h"
#include "console/screen.h"
#include "engine/response_file.h"

namespace brondel {

namespace {

using Moods = std::array<std::string_view, 4>;

struct Reactions {
    Moods calm, angry, furious;
    // levels 8 to 12, then the one line of 13 and 14
    std::array<std::string_view, 6> broken;
};

constexpr Reactions DufoReactions{
    {"Pacient moj, mna tymto nenastves...", "Ja som este kludas...", "Vies hovorit daco ine?",
     "Snad ma nechces nahnevat?"},
    {"Pocuvaj, uz s tym prestan!", "Bud uz konecne ticho!", "Radsej mlc!", "Sklapni!"},
    {"Aaaaaaargh!", "Whoa, nieeeeeeeeeeeeeeeee...", "Stop! Mlc! Cuuuuuuuuuuus!", "Strielam... tatatatata"},
    {"(...Dufo sa psychicky zrutil...)", "(...Dufo je zruteny....)", "(Nepocujes, Dufo je zruteny!)",
     "(...uz sa rozklada...)", "(...je rozlozeny na mikroskopicke ciastocky...)", "(...)"},
};

constexpr Reactions PatientReactions{
    {"> pan doktor, stalo sa vam nieco?", "> dufo, uz sa nejako opakujes!",
     "> pudr. teodor dufolay, co sa s vami deje?", "> nejako vam zasibava!"},
    {"> zobudte sa, pan psychiater!", "> doktor, nepatrite na psychiatriu?", "> cus uz dokelu, Dufo!",
     "> shut up, my dear doctor!"},
    {"> duufoooolaaaayyyy! tiichooo!", "> uz stacilo! mam dost!", "> mam novu motorovu pilu...",
     "> psychiater sprosty, este raz zo seba nieco vykecas a killnem ta!"},
    {"> (...pacientovi sa zle dycha...)", "> (...prestava dychat....)", "> (...nebije mu srdce...)",
     "> (...v ordinacii to smrdi hnilobou...)", "> (...uz mu asi niet pomoci...)",
     "> (...mal by si ho pochovat...)"},
};

std::string_view anyOf(const Moods& lines) { return lines[random(static_cast<std::uint32_t>(lines.size()))]; }

}  // namespace

void initRepetitionHistory() { repetitionState = RepetitionState{}; }

ShortStr repetitionReaction(std::uint8_t level) {
    const Reactions& r = patientMode() ? PatientReactions : DufoReactions;
    if (level <= 2) return ShortStr(anyOf(r.calm));
    if (level <= 5) return ShortStr(anyOf(r.angry));
    if (level <= 7) return ShortStr(anyOf(r.furious));
    const std::size_t k = level < 13 ? static_cast<std::size_t>(level - BreakdownLevel) : r.broken.size() - 1;
    return ShortStr(r.broken[k]);
}

bool checkRepetition() {
    RepetitionState& s = repetitionState;
    if (s.repetitionLevel >= BreakdownLevel) s.previousInputs.fill(currentInput);
    bool repeated = true;
    for (const ShortStr& previous : s.previousInputs) repeated = repeated && previous == currentInput;
    if (repeated) {
        say(repetitionReaction(s.repetitionLevel));
        if (s.repetitionLevel < TopLevel) ++s.repetitionLevel;
        return true;
    }
    if (s.repetitionLevel < BreakdownLevel) s.repetitionLevel = 0;
    return false;
}

void rememberInput() {
    auto& p = repetitionState.previousInputs;
    p[2] = p[1];
    p[1] = p[0];
    p[0] = currentInput;
}

}  // namespace brondel
