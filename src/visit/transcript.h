// The transcript of a visit, on the printer and in the log at once: a header, then every line the
// program says, every line the user types (marked by role), the help screen's lines and the plugin
// announcements, in the order they happen.
//
// The printer is LPT1, an ESC/P printer: double-strike for the header's first line, italics for the
// patient's own lines in normal mode, a reset after each. It can be switched on and off during a visit;
// before every line a space and a backspace probe it, and a line it does not take is dropped without
// a word. The log zaznamy/zaznamy.txt is kept for the whole run when logging is on: every run appends
// its header and conversation, and every line reaches the file before the next key is read.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/short_str.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace brondel {

struct TranscriptState {
    bool printingOn = false;
    std::unique_ptr<AppendFile> logFile;
    std::string logPath;
};

inline TranscriptState transcriptState;

inline constexpr const char* LogFileName = "zaznamy/zaznamy.txt";
// DOS's "device write fault", the error a printer that stops in the middle of a line gives.
inline constexpr DosError PrinterWriteFault = DosError::DeviceWriteFault;
inline constexpr const char* PrinterName = "lpt1";

inline constexpr std::string_view RightsNotice = "(c) 1997-2026 Jozko Mrkva a Psychosoft";

// The probe texts: before every line, at start-up, and when printing is switched on by phrase.
inline constexpr std::string_view LineProbe = " \b";
inline constexpr std::string_view StartUpProbe = " \r\n";
inline constexpr std::string_view SwitchOnProbe = "\r\n";

enum class HeaderVariant { StartUp, OnRequest };

// The weekday's name, padded to eight characters (0 = Sunday).
std::string_view weekdayName(int weekday);
// "DATUM: PIATOK   13.3.2026  CAS: 10:00:00,00"
ShortStr dateLine(const Date& date, const TimeOfDay& time);

// True when the printer took the text.
bool probePrinter(std::string_view text);
// While printing is on: the text goes to the printer when it answers the line probe, and is dropped
// otherwise. No line end is added.
void printLine(std::string_view text);
// A line said on the screen (it already ends in CR LF): to the printer and to the log.
void echoLine(std::string_view text);
// A line the user typed, marked as the patient's in normal mode.
void recordUserLine(const ShortStr& raw);
// A line of the log alone (CR LF added), when logging is on.
void logLine(std::string_view text);

void printHeader(HeaderVariant variant);
// Start-up: when the printer answers, printing goes on and the header is printed; otherwise nothing.
void startPrinting();

// The log: created when missing, opened for appending, the header written. A log that cannot be
// created, opened or written stops the program with the run-time error.
void openLog();
void closeLog();

}  // namespace brondel
