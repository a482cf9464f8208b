/*
 * Tests what the conversation loop handles besides ordinary answers: dot-commands, the reaction to
 * repeated lines, print phrases and joke modes. Some tests call one handler directly after setting
 * the global state it reads (jokeModes, settings, currentInput, repetitionState, transcriptState);
 * others queue typed lines, run a whole conversation up to the empty line and compare everything
 * said. The whole runs also fix the order of the handlers: dot-commands still work after the
 * breakdown, while print phrases and joke modes give way to the repetition.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/random.h"
#include "console/screen.h"
#include "engine/joke_modes.h"
#include "engine/normalize.h"
#include "visit/dot_commands.h"
#include "visit/joke_answers.h"
#include "visit/print_phrases.h"
#include "visit/repetition.h"
#include "visit/transcript.h"
#include "visit/visit_fixture.h"

namespace brondel {
namespace {

using test::line;
using Lines = std::vector<std::string>;
using Group = std::vector<std::string>;

class CommandsTest : public test::VisitTest {};

// --- the dot-commands

TEST_F(CommandsTest, DotCommandRepliesAndModes) {
    struct Case {
        const char* command;
        JokeModes before;
        const char* reply;  // nullptr: no reply
        JokeModes after;
    };
    const JokeModes none{};
    const JokeModes nonsense{true, false, false};
    const JokeModes swearing{false, true, false};
    const JokeModes hungarian{false, false, true};
    // Each switch is tried from both states: a change gives one reply, asking for the state
    // already in force gives another and leaves the modes alone. Letter case is ignored, but
    // blanks and the dot have to be exact, so ".iq0  on" with two blanks is no command and falls
    // through without a reply.
    const Case cases[] = {
        {".iq0 on", nonsense, "Kamos, cheat je uz aktivovany, tak daj pokoj.\r\n", nonsense},
        {".iq0 on", none, "LET'S CHEAT! Kecam uplne odveci!\r\n", nonsense},
        {".iq0 off", nonsense, "CHEAT JE V HAJI! Uz som \"rozumnejsi\".\r\n", none},
        {".iq0 off", none, "Neotravuj. Cheat nie je aktivovany.\r\n", none},
        {".magyar on", hungarian, "Nem tudom, kekes, nem tudom.", hungarian},
        {".magyar on", none, "Igen.\r\n", hungarian},
        {".magyar off", hungarian, "Tudom. Nem magyar.", none},
        {".magyar off", none, "A co som Madar?", none},
        {".gorzin on", swearing, "Vacsi grazel uz neexistuje!\r\n", swearing},
        {".gorzin on", none, "COME ON EVERYBODY AND CHEAT! Budem ti nadavat!\r\n", swearing},
        {".gorzin off", swearing, "I AM GOING TO BE A NORMAL MAN AGAIN! CHEAT IS NOW DEACTIVATED!\r\n", none},
        {".gorzin off", none, "Ani nie som grazel!\r\n", none},
        {".IQ0 On", none, "LET'S CHEAT! Kecam uplne odveci!\r\n", nonsense},
        {".iq0  on", none, nullptr, none},
        {" .iq0 on", none, nullptr, none},
        {".iq0 on ", none, nullptr, none},
        {".iq0on", none, nullptr, none},
        {"iq0 on", none, nullptr, none},
        {".pohreb", none, nullptr, none},  // normal mode: no command
        {".", none, nullptr, none},
    };
    for (const Case& c : cases) {
        said().clear();
        jokeModes = c.before;
        const bool matched = runDotCommand(ShortStr(c.command));
        EXPECT_EQ(matched, c.reply != nullptr) << c.command;
        // line() adds the usual line end, so a reply spelled with its own "\r\n" ends in two,
        // which leaves an empty line after it.
        EXPECT_EQ(said(), c.reply ? Lines{line(c.reply)} : Lines{}) << c.command;
        EXPECT_EQ(jokeModes.nonsenseMode, c.after.nonsenseMode) << c.command;
        EXPECT_EQ(jokeModes.swearingMode, c.after.swearingMode) << c.command;
        EXPECT_EQ(jokeModes.hungarianMode, c.after.hungarianMode) << c.command;
    }
}

TEST_F(CommandsTest, ClsClearsTheScreenInAnyCaseAndTimeTellsTheHourAndMinute) {
    say("nieco");
    EXPECT_TRUE(runDotCommand(".ClS"));
    for (int r = 0; r < 25; ++r) EXPECT_EQ(m.rowText(r), "") << r;
    EXPECT_EQ(m.video().cursorRow(), 0);
    // Blank text alone would not show the colours; the cleared cell at column 40, row 12 has to
    // carry those of the settings.
    EXPECT_EQ(m.at(40, 12).attr, makeAttr(settings.backgroundColour, settings.patientColour));

    said().clear();
    // One hundredth before the next minute: the time is cut to the minute, not rounded up, and
    // both numbers are padded to two digits.
    m.setTime(7, 5, 59, 99);
    EXPECT_TRUE(runDotCommand(".TIME"));
    EXPECT_EQ(said(), Lines{line("Wohoha! Ako chces, kajo, yeah, tu mas (mozno) presny cas: 07:05")});
}

TEST_F(CommandsTest, FuneralInPatientModeDrawsTheCrossAndBringsTheLevelBack) {
    playPsychiatrist();
    repetitionState.repetitionLevel = 14;
    EXPECT_TRUE(runDotCommand(".POHREB"));
    EXPECT_EQ(repetitionState.repetitionLevel, 0);
    const Lines& s = said();
    // Seven lines of text, ten rows of the cross and a closing empty line: 7 + 10 + 1.
    ASSERT_EQ(s.size(), 18u);
    EXPECT_EQ(s[0], line("MOJE ZAZITKY Z POHREBU PACIENTA: "));
    EXPECT_EQ(s[1], line(" Vykec farara: \"Zdechni!\""));
    EXPECT_EQ(s[2], line(" Pacient     : \"Nechce sa mi!\""));
    EXPECT_EQ(s[3], line(" Vykec farara: (tattattatta) \"...a sme radi, ze tento clovek pred svojim killom "
                         "navstivil psychiatra\""));
    // Dufo answers in the same layout: the name padded to twelve, the sentence in quotes, to the pater
    EXPECT_EQ(s[4].substr(0, 15), " Dufo        : ");
    // One blank, twelve places for the name and ": " make 15 characters, so the quote stands at
    // index 15. Of the sentence itself only "pater " is fixed.
    EXPECT_EQ(s[4][15], '"');
    EXPECT_NE(s[4].find("pater "), std::string::npos);
    EXPECT_EQ(s[4].substr(s[4].size() - 3), "\"\r\n");
    EXPECT_EQ(s[5], line(" (Vtaky odleteli a napichli sa na trnie.)"));
    EXPECT_EQ(s[6], line(""));
    const std::string beam = "       " + std::string(8, '\xDB');
    // Both rows of the arms are 17 cells wide after two blanks: 5 + 8 + 4 and 5 + 5 + 7. Their
    // words start in column 7, as the beam does, and the eight letters of the first fill the
    // beam's width.
    const Lines cross = {beam,
                         beam,
                         beam,
                         "  " + std::string(5, '\xDB') + "chudatka" + std::string(4, '\xDB'),
                         "  " + std::string(5, '\xDB') + "vtaky" + std::string(7, '\xDB'),
                         beam,
                         beam,
                         beam,
                         beam,
                         beam};
    for (std::size_t i = 0; i < cross.size(); ++i) EXPECT_EQ(s[7 + i], line(cross[i])) << i;
    EXPECT_EQ(s[17], line(""));
    // drawn on a cleared screen, from its top
    EXPECT_EQ(m.rowText(0), "MOJE ZAZITKY Z POHREBU PACIENTA:");
    // Column 7 is the beam's first cell. s[3] is longer than 80 characters and takes two screen
    // rows, so the beam starts at row 8, or at 9 if Dufo's sentence wraps too; row 9 is inside it
    // in both cases.
    EXPECT_EQ(m.at(7, 9).ch, 0xDB);
}

// --- repetition

const Group Calm = {"Pacient moj, mna tymto nenastves...", "Ja som este kludas...", "Vies hovorit daco ine?",
                    "Snad ma nechces nahnevat?"};
// A turn says one sentence of its group, and the tests accept whichever it is.
const Group Angry = {"Pocuvaj, uz s tym prestan!", "Bud uz konecne ticho!", "Radsej mlc!", "Sklapni!"};
const Group Furious = {"Aaaaaaargh!", "Whoa, nieeeeeeeeeeeeeeeee...", "Stop! Mlc! Cuuuuuuuuuuus!",
                       "Strielam... tatatatata"};
const Group PCalm = {"> pan doktor, stalo sa vam nieco?", "> dufo, uz sa nejako opakujes!",
                     "> pudr. teodor dufolay, co sa s vami deje?", "> nejako vam zasibava!"};
const Group PAngry = {"> zobudte sa, pan psychiater!", "> doktor, nepatrite na psychiatriu?",
                      "> cus uz dokelu, Dufo!", "> shut up, my dear doctor!"};
const Group PFurious = {"> duufoooolaaaayyyy! tiichooo!", "> uz stacilo! mam dost!",
                        "> mam novu motorovu pilu...",
                        "> psychiater sprosty, este raz zo seba nieco vykecas a killnem ta!"};

// What each turn of "nic" typed again and again gets, turn by turn, in one role.
std::vector<Group> escalation(bool patient, const char* answer) {
    const Group& calm = patient ? PCalm : Calm;
    const Group& angry = patient ? PAngry : Angry;
    const Group& furious = patient ? PFurious : Furious;
    const std::vector<std::string> broken =
        patient ? std::vector<std::string>{"> (...pacientovi sa zle dycha...)", "> (...prestava dychat....)",
                                           "> (...nebije mu srdce...)", "> (...v ordinacii to smrdi hnilobou...)",
                                           "> (...uz mu asi niet pomoci...)", "> (...mal by si ho pochovat...)"}
                : std::vector<std::string>{"(...Dufo sa psychicky zrutil...)", "(...Dufo je zruteny....)",
                                           "(Nepocujes, Dufo je zruteny!)", "(...uz sa rozklada...)",
                                           "(...je rozlozeny na mikroskopicke ciastocky...)", "(...)"};
    // The history holds three inputs, so the first three turns get the ordinary answer and the
    // fourth is the first repetition, at level 1. Levels 1 to 3 are calm, 4 to 6 angry, 7 and 8
    // furious, and 9 to 14 go through the six breakdown lines in order. With two more turns at the
    // top that makes 3 + 8 + 6 + 2 = 19.
    std::vector<Group> turns = {{answer}, {answer}, {answer}, calm, calm, calm, angry, angry, angry, furious, furious};
    for (const std::string& b : broken) turns.push_back({b});
    turns.push_back({broken.back()});  // level 14 stays 14
    turns.push_back({broken.back()});
    return turns;
}

// Checks only the first turns.size() lines; what follows them is left to the caller. A failed
// ASSERT here returns from this function alone, so the calling test goes on.
void expectTurns(const Lines& said, const std::vector<Group>& turns) {
    ASSERT_GE(said.size(), turns.size());
    for (std::size_t i = 0; i < turns.size(); ++i) {
        std::vector<std::string> withEnds;
        for (const std::string& g : turns[i]) withEnds.push_back(line(g));
        EXPECT_NE(std::find(withEnds.begin(), withEnds.end(), said[i]), withEnds.end())
            << "turn " << i + 1 << " said " << said[i];
    }
}

TEST_F(CommandsTest, SameLineAgainAndAgainEscalatesToTheBreakdownInNormalMode) {
    const std::vector<Group> turns = escalation(false, "NEVIEM");
    for (std::size_t i = 0; i < turns.size(); ++i) type({"Nic!"});
    // after the breakdown every input is a repetition; print phrases and joke modes are not reached,
    // dot-commands still are
    type({"vytlac rozhovor", ".magyar on", "ahoj", ""});
    runConversation();
    Lines s = saidWithoutEvents();
    expectTurns(s, turns);
    // The turns hold 16 repetitions, more than the 14 levels, so this also shows that the level
    // stops at the top.
    EXPECT_EQ(repetitionState.repetitionLevel, TopLevel);
    // "ahoj" comes after the Hungarian mode was switched on and still gets "(...)": the repetition
    // is asked before the joke modes. The last two lines are the closing brought on by the empty
    // line.
    const Lines tail(s.begin() + static_cast<std::ptrdiff_t>(turns.size()), s.end());
    EXPECT_EQ(tail, (Lines{line("(...)"), line("Igen.\r\n"), line("(...)"), line(" "),
                           line("...Dufo je psychicky uplne na dne a nie je schophny urcit diagnozu...")}));
}

TEST_F(CommandsTest, PatientBreaksDownAndTheFuneralBringsHimBack) {
    playPsychiatrist();
    const std::vector<Group> turns = escalation(true, "> neviem ani ja");
    for (std::size_t i = 0; i < turns.size(); ++i) type({"nic"});
    // The funeral sets the level back to 0, so "pes" gets an ordinary answer and the visit closes
    // in the ordinary way, not as in PatientBreakdownClosing.
    type({".pohreb", "pes", ""});
    runConversation();
    Lines s = saidWithoutEvents();
    expectTurns(s, turns);
    // the funeral's 18 lines, then an ordinary answer and the ordinary closing
    ASSERT_EQ(s.size(), turns.size() + 18 + 3);
    EXPECT_EQ(s[turns.size()], line("MOJE ZAZITKY Z POHREBU PACIENTA: "));
    EXPECT_EQ(s[turns.size() + 18], line("> dobry den"));
    EXPECT_EQ(s[turns.size() + 19], line("> Zbohom, DOKTOR"));
    EXPECT_EQ(s[turns.size() + 20], line(" "));
}

TEST_F(CommandsTest, PatientBreakdownClosing) {
    playPsychiatrist();
    // Setting the level spares typing the same line up to the breakdown; it works because
    // runConversation does not reset the level at its start.
    repetitionState.repetitionLevel = BreakdownLevel;
    type({""});
    runConversation();
    EXPECT_EQ(saidWithoutEvents(),
              (Lines{line(" "), line("...Sorry, pacient sa uz neda vyhodit z ordinacie, pretoze zhnil...")}));
}

TEST_F(CommandsTest, ADifferentLineBelowTheBreakdownCalmsTheSpeaker) {
    // the fourth "a" is a repetition; "b" resets the level; the history then holds b, a, a
    type({"a", "a", "a", "a", "a", "b", "a", "a", "a", "a", ""});
    runConversation();
    Lines s = saidWithoutEvents();
    // Ten answers, one for each line typed, and the six lines of the normal closing: farewell,
    // blank, diagnosis, treatment, price, blank.
    ASSERT_EQ(s.size(), 10u + 6u);
    for (int i : {0, 1, 2, 5, 6, 7, 8}) EXPECT_EQ(s[static_cast<std::size_t>(i)], line("NEVIEM")) << i;
    // Indexes 3 and 4 are the fourth and fifth "a" of the first run, 9 is the fourth of the
    // second. Index 8 is still ordinary, since the "b" is among the three inputs before it.
    for (int i : {3, 4, 9}) {
        EXPECT_NE(std::find(Calm.begin(), Calm.end(), s[static_cast<std::size_t>(i)].substr(0, s[i].size() - 2)),
                  Calm.end())
            << i;
    }
    // Three repetitions were answered in all, but the "b" took the level back to 0 after the
    // second, so only the last one counts.
    EXPECT_EQ(repetitionState.repetitionLevel, 1);
}

TEST_F(CommandsTest, DotCommandsEnterTheHistoryInTheirNormalisedForm) {
    // Normalising drops the dot and the capitals, so the three commands are remembered as "cls"
    // and the plain "cls" is a fourth equal line. The commands themselves say nothing, which makes
    // its answer s[0].
    type({".cls", ".CLS", ".cls", "cls", ""});
    runConversation();
    Lines s = saidWithoutEvents();
    ASSERT_FALSE(s.empty());
    EXPECT_NE(std::find(Calm.begin(), Calm.end(), s[0].substr(0, s[0].size() - 2)), Calm.end()) << s[0];
}

TEST_F(CommandsTest, HistoryStartsWithTextsNoInputCanEqual) {
    initRepetitionHistory();
    // A text that normalising changes cannot itself be a normalised line, provided that
    // normalising a second time changes nothing more. The empty start value is exempt, as an input
    // can be empty too.
    for (const ShortStr& start : repetitionState.previousInputs) {
        // whatever a user types, the normalised line differs from the two fixed start values
        EXPECT_TRUE(start.empty() || normalizeInput(start) != start);
    }
    EXPECT_TRUE(repetitionState.previousInputs[2].empty());
    // an empty input three times is an ordinary input thrice: the starts never let it be a repetition
    currentInput = "";
    // The empty start value at index 2 is the first to be pushed out, so it does not count towards
    // the repetition. The two fixed texts go with the second and third rememberInput(), and only
    // then are all three entries equal to the input.
    EXPECT_FALSE(checkRepetition());
    rememberInput();
    EXPECT_FALSE(checkRepetition());
    rememberInput();
    EXPECT_FALSE(checkRepetition());
    rememberInput();
    EXPECT_TRUE(checkRepetition());
}

// --- print phrases

TEST_F(CommandsTest, PrintingSwitchedOnByPhraseStartsThePaperWithTheHeader) {
    m.printerPresent = true;
    m.setTime(9, 7, 3, 45);
    // The last number is the weekday: 0 is printed as NEDELA in the header.
    m.today = Date{2000, 3, 5, 0};
    type({"Vytlac rozhovor!", "vytlac rozhovor", ""});
    runConversation();
    const Lines s = saidWithoutEvents();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[0], line("Fajn, odteraz tlacim nas rozhovor!"));
    EXPECT_EQ(s[1], line("Uz ho tlacim!"));
    const std::string header =
        "\r\n"  // the switch-on probe
        "\x1BG" "BRONDEL verzia 2.00           NAVRAT DO OVELA HLBSEJ KRIZY\r\n"
        "(c) 1997-2026 Jozko Mrkva a Psychosoft - ZAZNAM Z ROZHOVORU\r\n"
        "DATUM: NEDELA   5.3.2000  CAS: 09:07:xx,xx\r\n" +
        std::string(66, '-') + "\x1B@\r\n";
    std::string printed = withoutEvents(m.printed, " \b");
    // the clock is read when the header is printed, after the reply has been said
    const auto seconds = printed.find("CAS: 09:07:") + 11;
    ASSERT_LT(seconds, printed.size());
    // Both texts have the form "ss,hh" with two digits each, so comparing them as strings compares
    // the times: the header's must be 03,45, the time set, or later.
    EXPECT_GT(printed.substr(seconds, 5), "03,44");
    // The clock part varies from run to run; with it masked, the rest of the header can be
    // compared exactly.
    printed.replace(seconds, 5, "xx,xx");
    ASSERT_GE(printed.size(), header.size());
    EXPECT_EQ(printed.substr(0, header.size()), header);
    // The reply to the switch-on phrase is missing here, because it was said before printing
    // began; the paper goes on with the second input. The literals are split after \x1B because a
    // hex escape takes in every hex digit that follows, and "4" would be one.
    EXPECT_EQ(printed.substr(header.size()),
              " \b> \x1B" "4vytlac rozhovor\r\n\x1B@"
              " \bUz ho tlacim!\r\n"
              " \b> \x1B" "4\r\n\x1B@"
              " \bZBOHOM\r\n \b \r\n \bDiagnoza - DIAGNOZA\r\n \bLiecba   - LIECBA\r\n"
              " \bCena     - 120 Sk\r\n \b \r\n");
}

TEST_F(CommandsTest, PrintPhrasesOffAndTheirRefusals) {
    struct Case {
        bool printer, printingOn;
        const char* input;
        Lines replies;
        bool after;
        const char* printed;
    };
    // Printing is switched off before the reply is said, so the two switch-off cases leave the
    // paper empty, while "Uz ho tlacim!" is printed because printing stays on. Without a printer
    // the phrase is still handled, but only with a refusal.
    const Case cases[] = {
        {false, false, "zapni tlac", {"Nemas zapnutu tlaciaren!"}, false, ""},
        {true, false, "netlac rozhovor", {"Pche, netlacil som ho!", "Tvoje prianie je mi rozkazom!!!"}, false, ""},
        {true, true, "vypni tlac", {"Tvoje prianie je mi rozkazom!!!"}, false, ""},
        {true, true, "prestan tlacit", {"Tvoje prianie je mi rozkazom!!!"}, false, ""},
        {true, true, "tlac rozhovor", {"Uz ho tlacim!"}, true, " \bUz ho tlacim!\r\n"},
    };
    for (const Case& c : cases) {
        said().clear();
        m.printed.clear();
        m.printerPresent = c.printer;
        transcriptState.printingOn = c.printingOn;
        currentInput = c.input;
        EXPECT_TRUE(runPrintPhrase()) << c.input;
        Lines expected;
        for (const std::string& r : c.replies) expected.push_back(line(r));
        EXPECT_EQ(said(), expected) << c.input;
        EXPECT_EQ(transcriptState.printingOn, c.after) << c.input;
        EXPECT_EQ(m.printed, c.printed) << c.input;
    }
    // A phrase has to be the whole line. Case and double blanks are not evened out here, as
    // currentInput is expected to be normalised already.
    for (const char* other : {"vytlac rozhovor dnes", "vytlac", "netlac  rozhovor", "Zapni tlac"}) {
        currentInput = other;
        EXPECT_FALSE(runPrintPhrase()) << other;
    }
    // typed as a Slovak keyboard gives them, with diacritics
    m.printerPresent = true;
    transcriptState.printingOn = false;
    currentInput = test::cp("zapni tlač");
    EXPECT_TRUE(runPrintPhrase());
    EXPECT_TRUE(transcriptState.printingOn);
    currentInput = test::cp("prestaň tlačiť");
    EXPECT_TRUE(runPrintPhrase());
    EXPECT_FALSE(transcriptState.printingOn);
    // Ignoring diacritics does not loosen the whole-line rule.
    currentInput = test::cp("vytlač rozhovor dnes");
    EXPECT_FALSE(runPrintPhrase());
}

// --- joke modes

TEST_F(CommandsTest, JokeModesAnswerInTheirOrder) {
    struct Case {
        JokeModes modes;
        int role;
        const char* answer;  // nullptr: not handled
    };
    // Swearing goes before Hungarian and Hungarian before nonsense: with all three on the answer
    // is GURZUN, without swearing it is MAGYAR. Role 0 is the patient, whose answers start with ">
    // ".
    const Case cases[] = {
        {{true, true, true}, 1, "GURZUN"},  {{true, true, false}, 0, "> GURZUN"},
        {{true, false, true}, 1, "MAGYAR"}, {{false, false, true}, 0, "> MAGYAR"},
        {{false, false, false}, 1, nullptr},
    };
    for (const Case& c : cases) {
        said().clear();
        jokeModes = c.modes;
        settings.role = static_cast<Role>(c.role);
        EXPECT_EQ(answerInJokeMode(), c.answer != nullptr);
        EXPECT_EQ(said(), c.answer ? Lines{line(c.answer)} : Lines{});
    }
}

TEST_F(CommandsTest, NonsenseAnswersFromTheThreeNormalAnswerFilesInBothRoles) {
    writePdr("zasoba/slova001.pdr", {"JEDNA"});
    writePdr("zasoba/slova002.pdr", {"DVA"});
    writePdr("zasoba/slova003.pdr", {"TRI"});
    jokeModes.nonsenseMode = true;
    playPsychiatrist();
    Lines seen;
    for (int i = 0; i < 30; ++i) {
        said().clear();
        // The product wraps at 32 bits, and since the factor is odd, the 30 seeds all differ. They
        // are fixed, so each run draws the same answers.
        setRandomSeed(static_cast<std::uint32_t>(i) * 2654435761u);
        ASSERT_TRUE(answerInJokeMode());
        ASSERT_EQ(said().size(), 1u);
        seen.push_back(said()[0]);
    }
    for (const char* n : {"JEDNA", "DVA", "TRI"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), line(std::string(n) + "\r\n")), seen.end()) << n;
    // The comparison is exact, so it also shows that nonsense gets no "> " in the patient's role.
    for (const std::string& s : seen)
        EXPECT_TRUE(s == line("JEDNA\r\n") || s == line("DVA\r\n") || s == line("TRI\r\n")) << s;
}

}  // namespace
}  // namespace brondel
