/*
 * Runs whole visits through runBrondel on a simulated machine and compares what they leave in the
 * log, on the printer and on the screen. The fixture lays out a program directory and makes it the
 * current one, because runBrondel finds its settings and log from there. Keys are queued before
 * the run, so a test that is to finish must supply enough of them for the conversation and for the
 * wait at the end.
 */
#include "visit/startup.h"

#include <filesystem>
#include <string>

#include "console/help_text.h"
#include "engine/answers.h"
#include "launch_tokens.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "settings/settings.h"
#include "visit/plugin_launcher.h"
#include "visit/visit_fixture.h"

namespace brondel {
namespace {

const std::string Rule(66, '-');
const std::string Title = "BRONDEL verzia 2.00                NAVRAT DO OVELA HLBSEJ KRIZY\r\n";
const std::string Notice = "(c) 1997-2026 Jozko Mrkva a Psychosoft - ZAZNAM Z ROZHOVORU\r\n";
// Hides the type of the same name, which is why the fixture below writes brondel::Date.
const std::string Date = "DATUM: UTOROK   22.12.2026  CAS: 10:00:00,00\r\n";

// A whole visit as the launcher starts it: in the program directory, with its settings and layout, the
// printer on at start and the log kept.
class StartupTest : public test::VisitTest {
protected:
    StartupTest() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
        Settings s = defaultSettings();
        s.autoPrint = 1;
        s.logging = 1;
        const auto bytes = settingsBytes(s);
        writeFile(SettingsFileName, std::string(bytes.begin(), bytes.end()));
        writeFile("keybs/ibm.key", std::string(184, '\0'));
        m.printerPresent = true;
        m.today = brondel::Date{2026, 12, 22, 2};
        m.setTime(10, 0, 0, 0);
    }
    // The current directory belongs to the whole process, so later tests need the old one back.
    ~StartupTest() override { std::filesystem::current_path(previous_); }

    // The keys of a short visit: the help screen opened and closed, one line, a command, the end.
    void typeShortVisit() {
        m.typeExtended(59);
        m.typeKey(27);
        // The empty line ends the conversation, but finishVisit still reads one more key.
        type({"Ahoj!", ".iq0 on", ""});
        m.typeText("x");  // the last key
    }

    // `before` is empty for the log and the line probe for the printer, since each help line is
    // probed on its own.
    static std::string helpLines(std::string_view before) {
        std::string out;
        for (std::string_view l : HelpLines) out += std::string(before) + std::string(l) + "\r\n";
        return out;
    }

private:
    std::filesystem::path previous_;
};

TEST_F(StartupTest, ShortVisitInNormalModeLeavesItsExactTranscript) {
    typeShortVisit();
    // Starts as true, so the check fails unless the printer was called while nothing was printed
    // yet and the log was still missing.
    bool logExistedAtHeader = true;
    m.printerAccepts = [&](std::string_view) {
        if (m.printed.empty()) logExistedAtHeader = std::filesystem::exists(dir / LogFileName);
        return true;
    };
    runBrondel({LaunchToken1, LaunchToken2});
    EXPECT_FALSE(logExistedAtHeader) << "the printer header comes before the log header";

    const std::string conversation = "AHOJ\r\n" + helpLines("") +
                                     "> Ahoj!\r\n"
                                     "NEVIEM\r\n"
                                     "> .iq0 on\r\n"
                                     "LET'S CHEAT! Kecam uplne odveci!\r\n\r\n"
                                     "> \r\n"
                                     "ZBOHOM\r\n"
                                     " \r\n"
                                     "Diagnoza - DIAGNOZA\r\n"
                                     "Liecba   - LIECBA\r\n"
                                     "Cena     - 120 Sk\r\n"
                                     " \r\n";
    EXPECT_EQ(withoutEvents(log()), Title + Notice + Date + Rule + "\r\n" + conversation);

    // The start-up probe comes first, then an empty line behind its line probe. The four header
    // lines follow without probes, as printHeader writes them directly; after that each line
    // brings its own space and backspace.
    const std::string printed = std::string(" \r\n") + " \b\r\n" + "\x1BG" +
                                "BRONDEL verzia 2.00        NAVRAT DO OVELA HLBSEJ KRIZY\r\n" + Notice + Date + Rule +
                                "\x1B@\r\n" + " \bAHOJ\r\n" + helpLines(" \b") +
                                " \b> \x1B" "4Ahoj!\r\n\x1B@"
                                " \bNEVIEM\r\n"
                                " \b> \x1B" "4.iq0 on\r\n\x1B@"
                                " \bLET'S CHEAT! Kecam uplne odveci!\r\n\r\n"
                                " \b> \x1B" "4\r\n\x1B@"
                                " \bZBOHOM\r\n \b \r\n \bDiagnoza - DIAGNOZA\r\n \bLiecba   - LIECBA\r\n"
                                " \bCena     - 120 Sk\r\n \b \r\n";
    EXPECT_EQ(withoutEvents(m.printed, " \b"), printed);
    EXPECT_TRUE(m.keys.empty());
    // closeLog keeps the file object, so it can still be asked here.
    EXPECT_FALSE(transcriptState.logFile->isOpen());
}

TEST_F(StartupTest, ShortVisitInPatientModeLeavesItsExactTranscript) {
    typeShortVisit();
    runBrondel({LaunchToken1, LaunchToken2, "1"});
    // With role 1 the marks change sides: "> " stands before the program's greeting, answer and
    // farewell, and the typed lines go in bare.
    const std::string conversation = "> dobry den\r\n" + helpLines("") +
                                     "Ahoj!\r\n"
                                     "> neviem ani ja\r\n"
                                     ".iq0 on\r\n"
                                     "LET'S CHEAT! Kecam uplne odveci!\r\n\r\n"
                                     "\r\n"
                                     "> Zbohom, DOKTOR\r\n"
                                     " \r\n";
    EXPECT_EQ(withoutEvents(log()), Title + Notice + Date + Rule + "\r\n" + conversation);
    const std::string tail = " \b\x1B@Ahoj!\r\n"
                             " \b> neviem ani ja\r\n"
                             " \b\x1B@.iq0 on\r\n"
                             " \bLET'S CHEAT! Kecam uplne odveci!\r\n\r\n"
                             " \b\x1B@\r\n"
                             " \b> Zbohom, DOKTOR\r\n"
                             " \b \r\n";
    const std::string printed = withoutEvents(m.printed, " \b");
    // A shorter text would make the unsigned difference below wrap round, and substr would throw.
    ASSERT_GE(printed.size(), tail.size());
    EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail);
}

TEST_F(StartupTest, WiresTheAnswerHooksAndStartsTheConversationOnTheBottomRow) {
    type({""});
    m.typeText("x");
    runBrondel({LaunchToken1, LaunchToken2});
    EXPECT_EQ(answerHooks.launchPlugin, &launchPlugin);
    EXPECT_EQ(answerHooks.redirectMissed, &answerDontKnow);
    // everything scrolled up from the bottom row: the price line, the one-space line, the cursor
    EXPECT_EQ(m.rowText(22), "Cena     - 86 Sk");
    EXPECT_EQ(m.rowText(23), "");
    EXPECT_EQ(m.video().cursorRow(), 24);
    // It was hidden for the visit; finishVisit shows it again.
    EXPECT_TRUE(m.video().cursorVisible());
}

TEST_F(StartupTest, LogThatCannotBeOpenedStopsTheVisitBeforeTheGreeting) {
    // Without the directory the log can be neither found nor created, so openLog stops the run
    // with the path error before greet is reached.
    std::filesystem::remove_all(dir / "zaznamy");
    type({""});
    try {
        runBrondel({LaunchToken1, LaunchToken2});
        FAIL() << "no run-time error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, DosError::PathNotFound);
    }
    EXPECT_TRUE(said().empty());
}

}  // namespace
}  // namespace brondel
