// The fixture of the responder, greeting and visit tests: a program directory holding response files
// the test writes, and every line said collected as the transcript echo receives it (CR LF included).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "engine/joke_modes.h"
#include "engine/responders.h"
#include "engine/response_file.h"
#include "settings/settings.h"
#include "support/headless_test.h"

namespace brondel::test {

// Lines stored the way the data tool stores them: every byte shifted by ScrambleOffset, CR LF after
// every line.
inline std::string scrambled(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view line : lines) {
        for (char c : line) out += static_cast<char>(static_cast<std::uint8_t>(c) + ScrambleOffset);
        out += "\r\n";
    }
    return out;
}

class ResponderTest : public HeadlessTest {
protected:
    ResponderTest() {
        responderState = ResponderState{};
        jokeModes = JokeModes{};
        said().clear();
        screenState.echo = &collect;
        setSayColour(settings.dufoColour);
        m.video().setCursor(0, Video::Rows - 1);
    }

    void writePdr(std::string_view name, std::initializer_list<std::string_view> lines) const {
        writeFile(name, scrambled(lines));
    }

    // Patient mode: the user plays Dufo, and the speaker's colour is the patient's.
    static void playPsychiatrist() {
        settings.role = Role::PatientMode;
        std::swap(settings.dufoColour, settings.patientColour);
        setSayColour(settings.dufoColour);
    }

    static std::vector<std::string>& said() {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static void collect(std::string_view text) { said().emplace_back(text); }
};

// A said line as the transcript receives it.
inline std::string line(std::string_view text) { return std::string(text) + "\r\n"; }

}  // namespace brondel::test
