/*
 * Plays whole conversations on the headless machine: a test queues typed lines with type, calls
 * runConversation and compares the lines in said() or the cells on the screen. Each queue has to
 * end with an empty or blank line, since nothing else stops the loop. Random events can come
 * between the answers, so a test that compares all lines either filters them with
 * saidWithoutEvents or uses turns that cannot have one.
 */
#include "visit/conversation.h"

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "engine/joke_modes.h"
#include "engine/responders.h"
#include "platform/headless/headless_machine.h"
#include "support/headless_test.h"
#include "visit/repetition.h"
#include "visit/visit_fixture.h"

namespace brondel {
namespace {

using test::cp;
using test::line;
using Lines = std::vector<std::string>;

class ConversationTest : public test::VisitTest {};

TEST_F(ConversationTest, PriceIsSixtyNinePlusSeventeenForEveryLineTheEmptyOneIncluded) {
    struct Case {
        std::vector<std::string_view> lines;
        const char* price;
    };
    // Four lines and the ending one make five turns in the last case: 69 + 5 * 17 = 154.
    const Case cases[] = {
        {{}, "Cena     - 86 Sk"},
        {{"ahoj"}, "Cena     - 103 Sk"},
        {{"ahoj", ".cls", "ahoj", "???"}, "Cena     - 154 Sk"},
    };
    for (const Case& c : cases) {
        said().clear();
        // The history is global; without the reset, lines of one case could count as repeats in
        // the next.
        repetitionState = RepetitionState{};
        for (std::string_view l : c.lines) type({l});
        type({""});
        runConversation();
        ASSERT_GE(said().size(), 2u);
        // The closing lines end with the price and then a single blank, so the price is the last
        // but one.
        EXPECT_EQ(said()[said().size() - 2], line(c.price)) << c.lines.size() << " lines";
    }
}

TEST_F(ConversationTest, PromptInNormalModeOnlyAndTypedInTheUsersColour) {
    clearScreen();
    setCursor(0, 24);
    type({"ahoj", ""});
    runConversation();
    // the screen has rolled up since: find the typed line
    bool found = false;
    for (int r = 0; r < 25; ++r)
        if (m.rowText(r) == "> ahoj") {
            found = true;
            // The prompt takes columns 0 and 1, so column 2 holds the first typed character.
            EXPECT_EQ(m.at(2, r).attr, makeAttr(settings.backgroundColour, settings.patientColour));
        }
    EXPECT_TRUE(found);

    playPsychiatrist();
    clearScreen();
    setCursor(0, 24);
    type({"ahoj", ""});
    runConversation();
    found = false;
    for (int r = 0; r < 25; ++r) found = found || m.rowText(r) == "ahoj";
    EXPECT_TRUE(found);
    EXPECT_EQ(m.stdoutText, "");
}

TEST_F(ConversationTest, ClosingInEachRole) {
    type({""});
    runConversation();
    EXPECT_EQ(saidWithoutEvents(), (Lines{line("ZBOHOM"), line(" "), line("Diagnoza - DIAGNOZA"),
                                          line("Liecba   - LIECBA"), line("Cena     - 86 Sk"), line(" ")}));

    said().clear();
    playPsychiatrist();
    // Blanks alone end the visit too. Patient mode has no summary, which leaves two closing lines.
    type({"   "});
    runConversation();
    EXPECT_EQ(saidWithoutEvents(), (Lines{line("> Zbohom, DOKTOR"), line(" ")}));
}

// Every kind of input reaches the first responder that answers it, and only that one speaks.
TEST_F(ConversationTest, AnswerChainOrderAndExactlyOneResponderSpeaks) {
    struct Case {
        const char* input;
        const char* answer;
    };
    const Case cases[] = {
        {"Pes!", "DEN"},            // the phrase book before the keyword "pes"
        {"mam psov 2", "CISLO"},    // "psov" is no form of "pes": the number answers
        {"mam pes a 2", "PES"},     // the keyword before the number
        {"macky", "MACKA"},         // an inflected form
        {"dvadsat", "CISLO"},       // a list line inside a longer word
        {"$ff", "CISLO"},           //
        {"12a 99999999999", "NEVIEM"},
        {"???", "NEVIEM"},          // punctuation only is an empty input, not the end
        {"kvetinac", "NEVIEM"},     //
    };
    for (const Case& c : cases) type({c.input});
    type({""});
    runConversation();
    Lines expected;
    for (const Case& c : cases) expected.push_back(line(c.answer));
    for (const char* closing : {"ZBOHOM", " ", "Diagnoza - DIAGNOZA", "Liecba   - LIECBA"})
        expected.push_back(line(closing));
    // Nine cases and the ending line are ten charged turns: 69 + 170 = 239.
    expected.push_back(line("Cena     - " + std::to_string(69 + 17 * 10) + " Sk"));
    expected.push_back(line(" "));
    EXPECT_EQ(saidWithoutEvents(), expected);
}

TEST_F(ConversationTest, EventsComeAtRandomButNeverOnADotCommandTurn) {
    // The same command sixty times is no repetition either, because a matched command skips
    // checkRepetition. The lines are compared unfiltered, so a single event would fail the test.
    for (int i = 0; i < 60; ++i) type({".cls"});
    type({""});
    runConversation();
    EXPECT_EQ(said(), (Lines{line("ZBOHOM"), line(" "), line("Diagnoza - DIAGNOZA"), line("Liecba   - LIECBA"),
                             line("Cena     - " + std::to_string(69 + 17 * 61) + " Sk"), line(" ")}));

    said().clear();
    // Two alternating inputs never fill the three remembered places with one value, so no reaction
    // to a repetition replaces an answer.
    for (int i = 0; i < 60; ++i) type({i % 2 == 0 ? "nic" : "nieco"});
    type({""});
    runConversation();
    std::size_t events = 0;
    for (const std::string& s : said()) events += s == line(Event) ? 1 : 0;
    // one turn in ten on average; every event stands before the turn's answer
    EXPECT_GT(events, 0u);
    EXPECT_LT(events, 20u);
    // Sixty answers and six closing lines stand beside the events.
    EXPECT_EQ(said().size(), events + 60 + 6);
    for (std::size_t i = 0; i + 1 < said().size(); ++i)
        if (said()[i] == line(Event)) {
            EXPECT_EQ(said()[i + 1], line("NEVIEM"));
        }
}

}  // namespace
}  // namespace brondel
