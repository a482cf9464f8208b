/*
 * Sends the lines of a visit to the printer, the log or both, which are switched separately: the
 * printer by transcriptState.printingOn, the log by the settings and an open file. Printed lines
 * pass a probe first and are dropped when it is refused, while a write that fails afterwards ends
 * the program with a run-time error. startPrinting and openLog write the headers, so they have to
 * come before the first line.
 */
#include "visit/transcript.h"

#include <array>
#include <string>

#include "console/text.h"
#include "engine/response_file.h"
#include "platform/exit.h"
#include "settings/settings.h"

namespace brondel {

namespace {

constexpr std::string_view CrLf = "\r\n";
constexpr std::string_view DoubleStrike = "\x1B" "G";
// Split in two because a hex escape takes in all hex digits that follow: \x1B4 would be one
// number.
constexpr std::string_view Italics = "\x1B" "4";
constexpr std::string_view ResetPrinter = "\x1B" "@";
constexpr std::string_view TitleLeft = "BRONDEL verzia 2.00";
constexpr std::string_view TitleRight = "NAVRAT DO OVELA HLBSEJ KRIZY";
constexpr std::string_view NoticeTail = " - ZAZNAM Z ROZHOVORU";

bool logging() { return settings.logging == 1; }

// A printer that took the probe and then fails inside the line stops the program.
void writePrinter(std::string_view bytes) {
    if (!machine().printerWrite(bytes)) runtimeError(PrinterWriteFault, PrinterName);
}

void writeLog(std::string_view bytes) {
    // A log never opened or already closed drops the text without an error, so lines may come at
    // any time.
    if (!logging() || !transcriptState.logFile || !transcriptState.logFile->isOpen()) return;
    const DosError rc = transcriptState.logFile->write(bytes);
    if (rc != DosError::None) runtimeError(rc, transcriptState.logPath);
}

std::string rule() { return std::string(66, '-'); }

std::string noticeLine() { return std::string(RightsNotice) + std::string(NoticeTail); }

}  // namespace

std::string_view weekdayName(int weekday) {
    static constexpr std::array<std::string_view, 7> Names = {"NEDELA  ", "PONDELOK", "UTOROK  ", "STREDA  ",
                                                              "STVRTOK ", "PIATOK  ", "SOBOTA  "};
    // A weekday out of range gives eight blanks, which keeps the date in its column.
    return weekday >= 0 && weekday < 7 ? Names[static_cast<std::size_t>(weekday)] : "        ";
}

ShortStr dateLine(const Date& date, const TimeOfDay& time) {
    auto pad = [](int n) { return zeroPad2(static_cast<std::uint16_t>(n)).str(); };
    return ShortStr("DATUM: " + std::string(weekdayName(date.weekday)) + " " + std::to_string(date.day) + "." +
                    std::to_string(date.month) + "." + std::to_string(date.year) + "  CAS: " + pad(time.hour) +
                    ":" + pad(time.minute) + ":" + pad(time.second) + "," + pad(time.hundredths));
}

bool probePrinter(std::string_view text) { return machine().printerWrite(text); }

void printLine(std::string_view text) {
    if (!transcriptState.printingOn) return;
    // Asked anew for each line: printingOn stays set after a refusal, so lines come through again
    // once the printer answers.
    if (!probePrinter(LineProbe)) return;
    writePrinter(text);
}

void echoLine(std::string_view text) {
    // The printer goes first, so a line on which it fails never reaches the log.
    printLine(text);
    writeLog(text);
}

void recordUserLine(const ShortStr& raw) {
    // "> " marks the patient's lines: here the user's own in normal mode
    const bool normalMode = !patientMode();
    writeLog((normalMode ? "> " + raw.str() : raw.str()) + std::string(CrLf));
    if (normalMode)
        printLine("> " + std::string(Italics) + raw.str() + std::string(CrLf) + std::string(ResetPrinter));
    else
        printLine(std::string(ResetPrinter) + raw.str() + std::string(CrLf));
}

void logLine(std::string_view text) { writeLog(std::string(text) + std::string(CrLf)); }

void printHeader(HeaderVariant variant) {
    const Date date = machine().date();
    const TimeOfDay time = machine().timeOfDay();
    if (variant == HeaderVariant::StartUp) printLine(CrLf);
    const std::size_t gap = variant == HeaderVariant::StartUp ? 8 : 11;
    writePrinter(std::string(DoubleStrike) + std::string(TitleLeft) + std::string(gap, ' ') +
                 std::string(TitleRight) + std::string(CrLf));
    writePrinter(noticeLine() + std::string(CrLf));
    writePrinter(dateLine(date, time).str() + std::string(CrLf));
    // The first reset since the title's double-strike code.
    writePrinter(rule() + std::string(ResetPrinter) + std::string(CrLf));
}

void startPrinting() {
    if (!probePrinter(StartUpProbe)) return;
    // Set before the header, whose opening empty line goes through printLine and would be dropped
    // otherwise.
    transcriptState.printingOn = true;
    printHeader(HeaderVariant::StartUp);
}

void openLog() {
    const std::string path = programDir + LogFileName;
    transcriptState.logPath = path;
    std::string nothing;
    // Reads no bytes and only learns whether the file opens; an existing log skips the creation
    // and keeps its text.
    if (readFilePrefix(path, 0, nothing) != DosError::None) {
        const DosError rc = createEmptyFile(path);
        if (rc != DosError::None) runtimeError(rc, path);
    }
    const Date date = machine().date();
    const TimeOfDay time = machine().timeOfDay();
    transcriptState.logFile = std::make_unique<AppendFile>();
    const DosError rc = transcriptState.logFile->open(path);
    if (rc != DosError::None) runtimeError(rc, path);
    // writeLog needs logging on in the settings as well as an open file; with it off, the header
    // would be left out.
    writeLog(std::string(TitleLeft) + std::string(16, ' ') + std::string(TitleRight) + std::string(CrLf));
    writeLog(noticeLine() + std::string(CrLf));
    writeLog(dateLine(date, time).str() + std::string(CrLf));
    writeLog(rule() + std::string(CrLf));
}

void closeLog() {
    if (transcriptState.logFile) transcriptState.logFile->close();
}

}  // namespace brondel
