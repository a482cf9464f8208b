/*
 * Drives the transcript functions on a simulated printer, clock and screen and compares the exact
 * bytes that reach the printer and the log. Several tests note the log's length after the header
 * and compare only what is added later. Faults are played by the printer's accept callback and,
 * for the log, by a missing directory and a full device.
 */
#include "visit/transcript.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "console/screen.h"
#include "platform/exit.h"
#include "settings/settings.h"
#include "visit/visit_fixture.h"

namespace brondel {
namespace {

const std::string Rule(66, '-');
constexpr const char* StartUpTitle = "\x1BG" "BRONDEL verzia 2.00        NAVRAT DO OVELA HLBSEJ KRIZY\r\n";
constexpr const char* Notice = "(c) 1997-2026 Jozko Mrkva a Psychosoft - ZAZNAM Z ROZHOVORU\r\n";

class TranscriptTest : public test::VisitTest {};

TEST(DateLine, NamesTheWeekdayAndPadsOnlyTheTime) {
    struct Case {
        Date date;
        TimeOfDay time;
        const char* line;
    };
    // All seven weekdays from 0 to 6, with days and months of one and two digits: 5.3. stays
    // unpadded, while 9, 7 and 3 in the same line become 09:07:03.
    const Case cases[] = {
        {{2000, 3, 5, 0}, {9, 7, 3, 45}, "DATUM: NEDELA   5.3.2000  CAS: 09:07:03,45"},
        {{2026, 12, 28, 1}, {23, 59, 59, 99}, "DATUM: PONDELOK 28.12.2026  CAS: 23:59:59,99"},
        {{2026, 12, 22, 2}, {0, 0, 0, 0}, "DATUM: UTOROK   22.12.2026  CAS: 00:00:00,00"},
        {{2026, 12, 23, 3}, {10, 0, 0, 5}, "DATUM: STREDA   23.12.2026  CAS: 10:00:00,05"},
        {{2026, 12, 24, 4}, {1, 2, 3, 4}, "DATUM: STVRTOK  24.12.2026  CAS: 01:02:03,04"},
        {{2026, 3, 13, 5}, {12, 30, 0, 0}, "DATUM: PIATOK   13.3.2026  CAS: 12:30:00,00"},
        {{1999, 1, 2, 6}, {12, 0, 0, 0}, "DATUM: SOBOTA   2.1.1999  CAS: 12:00:00,00"},
    };
    for (const Case& c : cases) EXPECT_EQ(dateLine(c.date, c.time), c.line);
}

TEST_F(TranscriptTest, StartUpPrintingProbesThenPrintsTheHeader) {
    // No printer is present yet, so the probe is refused and nothing is switched on.
    startPrinting();
    EXPECT_FALSE(transcriptState.printingOn);
    EXPECT_EQ(m.printed, "");

    m.printerPresent = true;
    m.today = Date{2026, 3, 13, 5};
    m.setTime(10, 0, 0, 0);
    startPrinting();
    EXPECT_TRUE(transcriptState.printingOn);
    // Three pieces precede the title: the start-up probe, a line probe and an empty line.
    EXPECT_EQ(m.printed, std::string(" \r\n") + " \b\r\n" + StartUpTitle + Notice +
                             "DATUM: PIATOK   13.3.2026  CAS: 10:00:00,00\r\n" + Rule + "\x1B@\r\n");
}

TEST_F(TranscriptTest, UsersLinesAreMarkedByRole) {
    m.printerPresent = true;
    transcriptState.printingOn = true;
    startLog();
    const std::size_t header = log().size();
    recordUserLine(ShortStr("Ahoj!"));
    recordUserLine(ShortStr(""));
    // The role is asked at each call, so the same two inputs now come out without the mark and
    // with the printer reset in front.
    settings.role = Role::PatientMode;
    recordUserLine(ShortStr("Ahoj!"));
    recordUserLine(ShortStr(""));
    // An empty input still leaves a line: a bare mark first, nothing but CR LF after the role
    // changes.
    EXPECT_EQ(log().substr(header), "> Ahoj!\r\n> \r\nAhoj!\r\n\r\n");
    EXPECT_EQ(m.printed, " \b> \x1B" "4Ahoj!\r\n\x1B@"
                         " \b> \x1B" "4\r\n\x1B@"
                         " \b\x1B@Ahoj!\r\n"
                         " \b\x1B@\r\n");
}

TEST_F(TranscriptTest, ALineWithItsOwnLineEndLeavesAnEmptyLineInTheTranscriptsOnly) {
    m.printerPresent = true;
    transcriptState.printingOn = true;
    startLog();
    const std::size_t header = log().size();
    say("Igen.\r\n");
    say("Nem.");
    // say adds a line end of its own, so the first text ends in two. One probe covers both, as the
    // text reaches the printer whole.
    EXPECT_EQ(log().substr(header), "Igen.\r\n\r\nNem.\r\n");
    EXPECT_EQ(m.printed, " \bIgen.\r\n\r\n \bNem.\r\n");
    EXPECT_EQ(m.rowText(22), "Igen.");
    EXPECT_EQ(m.rowText(23), "Nem.");
}

TEST_F(TranscriptTest, LongSaidLinesEndTheirLineInBothTranscripts) {
    // the frames of an event and of the diagnosis bring a long line to 255 characters
    const std::string answer(253, 'e');
    writePdr("zasoba/dianie.pdr", {answer});
    writePdr("zasoba/diagnoza.pdr", {answer});
    m.printerPresent = true;
    transcriptState.printingOn = true;
    startLog();
    const std::size_t header = log().size();
    m.video().setCursor(0, 24);
    sayEvent();
    sayDiagnosis();
    say(std::string(254, 's'));
    recordUserLine(ShortStr("dalej"));
    // 2 + 253 characters make exactly 255, so nothing is cut here.
    const std::string event = ("< " + answer).substr(0, 255);
    // 11 + 253 make 264, so the last nine characters are lost; the line end is added beyond the
    // 255.
    const std::string diagnosis = ("Diagnoza - " + answer).substr(0, 255);
    const std::string said = std::string(254, 's');
    EXPECT_EQ(log().substr(header), event + "\r\n" + diagnosis + "\r\n" + said + "\r\n> dalej\r\n");
    EXPECT_EQ(m.printed, " \b" + event + "\r\n \b" + diagnosis + "\r\n \b" + said +
                             "\r\n \b> \x1B" "4dalej\r\n\x1B@");
    // on the screen the whole text, and the cursor at the start of an empty bottom row for the next
    std::string screen;
    for (int row = 0; row < Video::Rows; ++row) screen += m.rowText(row);
    // None of the other text on the screen holds a small s, so the count shows that the long line
    // is there in full.
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 's'), 254);
    EXPECT_EQ(m.rowText(23).back(), 's');
    EXPECT_EQ(m.rowText(24), "");
    EXPECT_EQ(cursorColumn(), 0);
    EXPECT_EQ(cursorRow(), 24);
}

TEST_F(TranscriptTest, PrinterThatDoesNotAnswerTheProbeLosesTheLineSilently) {
    m.printerPresent = true;
    transcriptState.printingOn = true;
    bool online = true;
    m.printerAccepts = [&](std::string_view) { return online; };
    printLine("jedna\r\n");
    online = false;
    printLine("dva\r\n");
    // A refused probe drops the one line but does not switch printing off, so "tri" gets through.
    EXPECT_TRUE(transcriptState.printingOn);
    online = true;
    printLine("tri\r\n");
    EXPECT_EQ(m.printed, " \bjedna\r\n \btri\r\n");

    // a printer that answers the probe and then fails inside the line stops the program
    m.printerAccepts = [](std::string_view bytes) { return bytes == LineProbe; };
    try {
        printLine("styri\r\n");
        FAIL() << "no run-time error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, PrinterWriteFault);
        EXPECT_EQ(e.fileName, "lpt1");
    }
}

TEST_F(TranscriptTest, PrinterFailingInsideTheHeaderStopsTheProgram) {
    m.printerPresent = true;
    int writes = 0;
    // The start-up probe, the line probe and the empty line are writes one to three; the fourth,
    // the header's title, is refused and must be fatal.
    m.printerAccepts = [&](std::string_view) { return ++writes < 4; };
    EXPECT_THROW(startPrinting(), RuntimeError);
}

TEST_F(TranscriptTest, LogIsCreatedOnceAndEveryRunAppendsItsHeader) {
    m.today = Date{2026, 12, 22, 2};
    m.setTime(10, 0, 0, 0);
    startLog();
    say("Prvy.");
    closeLog();
    // A second run with a new time: openLog finds the file, so the first run's text must stay in
    // front of the new header.
    m.setTime(11, 30, 15, 7);
    startLog();
    say("Druhy.");
    closeLog();
    const std::string title = "BRONDEL verzia 2.00                NAVRAT DO OVELA HLBSEJ KRIZY\r\n";
    const std::string notice = Notice;
    EXPECT_EQ(log(), title + notice + "DATUM: UTOROK   22.12.2026  CAS: 10:00:00,00\r\n" + Rule + "\r\n" +
                         "Prvy.\r\n" + title + notice + "DATUM: UTOROK   22.12.2026  CAS: 11:30:15,07\r\n" +
                         Rule + "\r\n" + "Druhy.\r\n");
}

TEST_F(TranscriptTest, NothingReachesTheLogWhenLoggingIsOff) {
    settings.logging = 0;
    say("Nic.");
    recordUserLine(ShortStr("nic"));
    logLine("nic");
    // Besides writing nothing, the calls must not create the file.
    EXPECT_FALSE(std::filesystem::exists(dir / LogFileName));
}

TEST_F(TranscriptTest, LogThatCannotBeOpenedOrWrittenStopsTheProgram) {
    // Creating the file fails in a directory that is gone, before anything is opened.
    std::filesystem::remove_all(dir / "zaznamy");
    settings.logging = 1;
    try {
        openLog();
        FAIL() << "no run-time error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, DosError::PathNotFound);
        EXPECT_EQ(e.fileName, programDir + LogFileName);
    }

    // a disk that is full: every write fails
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device here";
    std::filesystem::create_directories(dir / "zaznamy");
    // /dev/full opens normally but refuses writes, so openLog passes the opening and stops at its
    // header.
    std::filesystem::create_symlink("/dev/full", dir / LogFileName);
    try {
        openLog();
        FAIL() << "no run-time error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, DosError::DiskWriteError);
    }
}

TEST_F(TranscriptTest, HelpScreenLinesReachTheLogWithTheirMarks) {
    startLog();
    const std::size_t header = log().size();
    // The # codes go into the log as they stand.
    writeMarkedLine("#PUDr.# Dufo");
    EXPECT_EQ(log().substr(header), "#PUDr.# Dufo\r\n");
}

}  // namespace
}  // namespace brondel
