// The fixture of the visit tests: a small data set of its own in which every responder's line says who
// spoke, a log kept the way start-up keeps it, and the user's lines typed into the headless keyboard.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/answers.h"
#include "engine/responder_fixture.h"
#include "visit/conversation.h"
#include "visit/repetition.h"
#include "visit/transcript.h"

namespace brondel::test {

class VisitTest : public ResponderTest {
protected:
    VisitTest() {
        repetitionState = RepetitionState{};
        transcriptState = TranscriptState{};
        conversationState = ConversationState{};
        answerHooks = AnswerHooks{};
        screenState.echo = &collectAndEcho;
        writeDataSet();
    }
    ~VisitTest() override { transcriptState = TranscriptState{}; }

    // The event that may come before any turn but a dot-command, as the data set words it.
    static constexpr std::string_view Event = "< UDALOST >";
    static constexpr std::string_view PatientEvent = "< Pudalost >";

    void writeDataSet() const {
        writePdr("zasoba/slovicka.pdr", {"pes|D", "macka|Z", "kvet|S"});
        for (const char* k : {"1", "2", "3"}) {
            writePdr(std::string("zasoba/slova00") + k + ".pdr", {"PES", "MACKA", "KVET"});
            writePdr(std::string("zasoba/plova00") + k + ".pdr", {"Pes JE pes", "Macka", "Kvet"});
        }
        writePdr("zasoba/standard.pdr", {"pes", "DEN", "DEN", "DEN", "DEN", "DEN", "-"});
        writePdr("zasoba/pstndard.pdr", {"pes", "Dobry DEN", "Dobry DEN", "Dobry DEN", "Dobry DEN", "Dobry DEN", "-"});
        writePdr("zasoba/cislovky.pdr", {"dva"});
        writePdr("zasoba/num.pdr", {"CISLO"});
        writePdr("zasoba/pnum.pdr", {"Cislo?"});
        writePdr("zasoba/dianie.pdr", {"UDALOST"});
        writePdr("zasoba/pdianie.pdr", {"Pudalost"});
        writePdr("zasoba/dontknow.pdr", {"NEVIEM"});
        writePdr("zasoba/pdntknow.pdr", {"Neviem ANI JA"});
        writePdr("zasoba/diagnoza.pdr", {"DIAGNOZA"});
        writePdr("zasoba/liecba.pdr", {"LIECBA"});
        writePdr("zasoba/goodbye.pdr", {"ZBOHOM"});
        writePdr("zasoba/pgoodbye.pdr", {"Zbohom, DOKTOR"});
        writeFile("zasoba/days.pdr", "");
        writeFile("zasoba/pdays.pdr", "");
        writePdr("zasoba/present.pdr", {"AHOJ"});
        writePdr("zasoba/ppresent.pdr", {"Dobry DEN"});
        writePdr("zasoba/gurzun.pdr", {"GURZUN"});
        writePdr("zasoba/magyar.pdr", {"MAGYAR"});
        writePdr("zasoba/continue.pdr", {"DALEJ"});
        writePdr("zasoba/pontinue.pdr", {"Dalej"});
        writeFile("zaznamy/.folder", "");
    }

    // Each text typed and ended with Enter.
    void type(std::initializer_list<std::string_view> lines) {
        for (std::string_view l : lines) {
            m.typeText(l);
            m.typeKey(13);
        }
    }

    void startLog() {
        settings.logging = 1;
        openLog();
    }
    std::string log() const { return readFile(LogFileName); }

    // What was said, without the random events.
    static std::vector<std::string> saidWithoutEvents() {
        std::vector<std::string> out;
        for (const std::string& s : said())
            if (s != line(Event) && s != line(PatientEvent)) out.push_back(s);
        return out;
    }
    // A transcript stream without the random events.
    static std::string withoutEvents(std::string text, std::string_view before = "") {
        for (std::string_view e : {Event, PatientEvent}) {
            const std::string mark = std::string(before) + line(e);
            for (auto p = text.find(mark); p != std::string::npos; p = text.find(mark)) text.erase(p, mark.size());
        }
        return text;
    }

private:
    static void collectAndEcho(std::string_view text) {
        said().emplace_back(text);
        echoLine(text);
    }
};

}  // namespace brondel::test
