/*
 * Checks launchPlugin from the announcement to the continue line. Some tests run real shell
 * scripts from a plugins folder; others set m.fakeProgram, whose return value takes the place of
 * the launch error. The fixture puts one said line on the screen beforehand, and its presence
 * afterwards tells whether the screen was cleared.
 */
#include "visit/plugin_launcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/screen.h"
#include "engine/response_file.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "settings/settings.h"
#include "support/headless_test.h"
#include "support/scrambled.h"
#include "visit/transcript.h"

namespace brondel {
namespace {

namespace fs = std::filesystem;

using test::scrambled;

constexpr const char* BadStart = "Chyba pri spustani pluginu! (pozri INFO\\BRONDEL.TXT)";
constexpr const char* NoMemory = "Preboha, co je toto za srotovsky kompjuter! Malo RAMky!";

class PluginLauncherTest : public test::HeadlessTest {
protected:
    PluginLauncherTest() {
        transcriptState = TranscriptState{};
        screenState.echo = echoLine;
        settings.extraPauses = 0;
        setSayColour(settings.dufoColour);
        clearScreen();
        writeFile("zasoba/continue.pdr", scrambled("Tak, a kde sme to prestali?") + "\r\n");
        writeFile("zasoba/pontinue.pdr", scrambled("Kde som to PRESTAL?") + "\r\n");
        // a line of the conversation before the plugin, on the bottom row
        setCursor(0, 24);
        // The line end scrolls the screen, so the sentence comes to rest on row 23 and the next
        // said line moves it to row 22.
        say("Zahrajme sa.");
    }
    ~PluginLauncherTest() override { transcriptState = TranscriptState{}; }

    // A shell-script plugin under `base`/plugins/; `executable` false leaves the run bit off.
    void plugin(const fs::path& base, const std::string& name, const std::string& body,
                bool executable = true) const {
        const fs::path path = base / "plugins" / name;
        fs::create_directories(path.parent_path());
        {
            // Has to be closed before the script runs, since the system can refuse to execute a
            // file that is still open for writing.
            std::FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            const std::string text = "#!/bin/sh\n" + body + "\n";
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    }
    // Records its argument into plugins/arg.txt under the folder it was given.
    void recordingPlugin(const fs::path& base, const std::string& name) const {
        // The argument ends with a separator, so "$1plugins" forms a proper path; printf adds no
        // newline, which lets the tests compare the file with programDir exactly.
        plugin(base, name, "printf '%s' \"$1\" > \"$1plugins/arg.txt\"");
    }

    // With row -1 no row is the exception, so the whole screen must be empty.
    bool onlyRowShows(int row, const std::string& text) const {
        for (int r = 0; r < 25; ++r)
            if (m.rowText(r) != (r == row ? text : "")) return false;
        return true;
    }
    void openLogHere() {
        settings.logging = 1;
        writeFile(LogFileName, "");
        transcriptState.logPath = programDir + LogFileName;
        transcriptState.logFile = std::make_unique<AppendFile>();
        ASSERT_EQ(transcriptState.logFile->open(transcriptState.logPath), DosError::None);
    }
};

TEST_F(PluginLauncherTest, RunsThePluginWithTheProgramDirectoryAndResumesOnACleanScreen) {
    recordingPlugin(dir, "zapis");
    launchPlugin("zapis");
    ASSERT_EQ(m.programsRun.size(), 1u);
    EXPECT_EQ(m.programsRun[0].first, programDir + "plugins/zapis");
    EXPECT_EQ(m.programsRun[0].second, programDir);
    EXPECT_EQ(readFile("plugins/arg.txt"), programDir);
    EXPECT_EQ(programDir.back(), '/');
    // the continue line was said from the start of the bottom row, and scrolled up with its line end
    EXPECT_TRUE(onlyRowShows(23, "Tak, a kde sme to prestali?"));
    EXPECT_EQ(m.at(0, 23).attr, makeAttr(settings.backgroundColour, settings.dufoColour));
    EXPECT_EQ(m.video().cursorColumn(), 0);
    EXPECT_EQ(m.video().cursorRow(), 24);
    EXPECT_FALSE(m.video().cursorVisible());
}

TEST_F(PluginLauncherTest, TheArgumentReachesThePluginUninterpreted) {
    // If a shell interpreted this path, the blank would split it and the $(...) part would create
    // a file named pwned.
    const fs::path odd = dir / "a b;$(touch pwned) '\"*";
    fs::create_directories(odd);
    programDir = odd.string() + "/";
    recordingPlugin(odd, "zapis");
    fs::create_directories(odd / "zasoba");
    // The continue line is looked up under programDir, which now points here; without the copy the
    // launch would end in a run-time error.
    fs::copy_file(dir / "zasoba/continue.pdr", odd / "zasoba/continue.pdr");
    launchPlugin("zapis");
    std::string arg;
    ASSERT_EQ(readWholeFile(programDir + "plugins/arg.txt", arg), DosError::None);
    EXPECT_EQ(arg, programDir);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(PluginLauncherTest, APluginThatFailsAfterStartingIsAGoodReturn) {
    plugin(dir, "zle", "exit 3");
    // The script starts and then exits with 3. Only a failure to start counts as a launch error,
    // so the visit resumes normally.
    launchPlugin("zle");
    EXPECT_TRUE(onlyRowShows(23, "Tak, a kde sme to prestali?"));
}

TEST_F(PluginLauncherTest, APluginThatCannotStartGivesTheMessageOnTheScreenAsItWas) {
    plugin(dir, "bezbitu", "exit 0", false);
    recordingPlugin(dir, "zapis");
    // In turn: no run bit, a trailing blank, no such file, the plugins folder itself, and an added
    // extension. The script zapis does exist, so trimming the blank or dropping the extension
    // would run it and leave arg.txt.
    for (const char* name : {"bezbitu", "zapis ", "chyba", "", "zapis.exe"}) {
        clearScreen();
        setCursor(0, 24);
        say("Zahrajme sa.");
        launchPlugin(name);
        EXPECT_EQ(m.rowText(22), "Zahrajme sa.") << "plugin '" << name << "'";
        EXPECT_EQ(m.rowText(23), BadStart) << "plugin '" << name << "'";
    }
    EXPECT_FALSE(fs::exists(dir / "plugins/arg.txt"));
}

TEST_F(PluginLauncherTest, LackOfMemoryHasAMessageOfItsOwn) {
    m.fakeProgram = [](const std::string&, const std::string&) { return 8; };
    launchPlugin("tajnicka");
    EXPECT_EQ(m.rowText(22), "Zahrajme sa.");
    EXPECT_EQ(m.rowText(23), NoMemory);
    m.fakeProgram = [](const std::string&, const std::string&) { return 5; };
    launchPlugin("tajnicka");
    // The second message pushed the first up one row, so neither failure clears the screen.
    EXPECT_EQ(m.rowText(22), NoMemory);
    EXPECT_EQ(m.rowText(23), BadStart);
}

TEST_F(PluginLauncherTest, InPatientModeTheContinueLineIsThePatientsInLowerCase) {
    settings.role = Role::PatientMode;
    m.fakeProgram = [](const std::string&, const std::string&) { return 0; };
    launchPlugin("tajnicka");
    EXPECT_TRUE(onlyRowShows(23, "> kde som to prestal?"));
}

TEST_F(PluginLauncherTest, AnEmptyContinueFileSaysAnEmptyLine) {
    writeFile("zasoba/continue.pdr", "");
    writeFile("zasoba/pontinue.pdr", "");
    m.fakeProgram = [](const std::string&, const std::string&) { return 0; };
    launchPlugin("tajnicka");
    // An empty line leaves nothing visible on the cleared screen; in patient mode below, the
    // role's mark still shows.
    EXPECT_TRUE(onlyRowShows(-1, ""));
    settings.role = Role::PatientMode;
    launchPlugin("tajnicka");
    EXPECT_TRUE(onlyRowShows(23, ">"));
}

TEST_F(PluginLauncherTest, AMissingContinueFileStopsTheProgram) {
    fs::remove(dir / "zasoba/continue.pdr");
    m.fakeProgram = [](const std::string&, const std::string&) { return 0; };
    try {
        // The launch itself succeeds here, so the error comes from picking the continue line
        // afterwards.
        launchPlugin("tajnicka");
        ADD_FAILURE() << "no run-time error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, DosError::FileNotFound);
        EXPECT_EQ(e.fileName, programDir + "zasoba/continue.pdr");
    }
}

TEST_F(PluginLauncherTest, TheAnnouncementGoesToPrinterAndLogButNotToTheScreen) {
    m.printerPresent = true;
    transcriptState.printingOn = true;
    openLogHere();
    std::vector<Cell> screenAtStart;
    m.fakeProgram = [&](const std::string&, const std::string&) {
        // Copied at the moment of the launch: the announcement has gone out by then, and the
        // continue line has not yet changed the screen.
        screenAtStart.assign(m.video().cells().begin(), m.video().cells().end());
        return 0;
    };
    const std::vector<Cell> before(m.video().cells().begin(), m.video().cells().end());
    m.printed.clear();
    launchPlugin("tajnicka");
    EXPECT_EQ(screenAtStart, before);
    const std::string announcement = "<tolvek system message> Activating plugin tajnicka...";
    // The 8 extra bytes are four before the announcement and four after it. The leading blank and
    // backspace come from printLine, the two escape sequences from launchPlugin.
    EXPECT_EQ(m.printed.substr(0, announcement.size() + 8),
              " \b\x1BG" + announcement + "\r\n\x1B@");
    // the continue line follows as a said line does
    EXPECT_NE(m.printed.find("Tak, a kde sme to prestali?\r\n"), std::string::npos);
    // Closed first, so that buffered text has reached the file when it is read. The log gets the
    // announcement without the printer codes.
    transcriptState.logFile->close();
    EXPECT_EQ(readFile(LogFileName), announcement + "\r\nTak, a kde sme to prestali?\r\n");
}

TEST_F(PluginLauncherTest, WithPrintingAndLoggingOffThePluginLeavesNoTrace) {
    m.printerPresent = true;
    openLogHere();
    // Must follow openLogHere, which turns logging on. The log is open and the printer present, so
    // the switches alone have to keep both silent.
    settings.logging = 0;
    m.printed.clear();
    m.fakeProgram = [](const std::string&, const std::string&) { return 0; };
    launchPlugin("tajnicka");
    EXPECT_EQ(m.printed, "");
    transcriptState.logFile->close();
    EXPECT_EQ(readFile(LogFileName), "");
}

}  // namespace
}  // namespace brondel
