// The machine the programs run on. It stands in for the PC BIOS and DOS services the programs were
// written against: the text screen, the keyboard, the clock, the printer port, child programs, the
// speaker port and the resident-program probes. Files are plain functions of their own (files.h).
//
// Each program's main installs one backend (posix/ for a real terminal, headless/ for tests, web/ for
// the browser edition); everything above this layer reaches it through machine().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/video.h"

namespace brondel {

struct Date {
    int year = 2000;
    int month = 1;
    int day = 1;
    int weekday = 6;  // 0 = Sunday ... 6 = Saturday
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

// What a child program's start came to: 0 ran (and ended), 8 not enough memory, other = could not start.
using LaunchError = int;

class Machine {
public:
    Machine() = default;
    // One machine a program: its screen and its devices are not things to have twice.
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    virtual ~Machine() = default;

    Video& video() { return video_; }
    const Video& video() const { return video_; }

    // --- keyboard
    // DOS read: one byte; an extended key is 0 followed by its scan code on the next read.
    // Ctrl-C ends the program with exit code 255 (throws ProgramExit).
    virtual std::uint8_t dosReadKey() = 0;
    // BIOS read: the same codes, but Ctrl-C is the ordinary key 3.
    virtual std::uint8_t biosReadKey() = 0;
    // Discard every key waiting in the buffer.
    virtual void flushKeys() = 0;

    // --- standard output. On a terminal it is drawn at the cursor like DOS console output
    // (cells keep their attributes); redirected, the bytes go to the stream as they are.
    virtual void standardOutput(std::string_view text) = 0;

    // --- clock
    virtual Date date() = 0;
    virtual TimeOfDay timeOfDay() = 0;
    virtual void wait(std::uint32_t microseconds) = 0;

    // --- printer (LPT1). openPrinter is called once at start; a missing or unwritable device means
    // every write fails. printerWrite reports whether the device took all the bytes.
    virtual void openPrinter(const std::string& path) = 0;
    virtual bool printerWrite(std::string_view bytes) = 0;

    // --- child programs: run `path` with the single argument `argument` and wait for it. While it runs
    // it owns the terminal and Ctrl-C does not reach this program.
    virtual LaunchError runProgram(const std::string& path, const std::string& argument) = 0;

    // --- the speaker gate (port 61h)
    virtual std::uint8_t readSpeakerPort() = 0;
    virtual void writeSpeakerPort(std::uint8_t value) = 0;

    // --- installation checks of the two resident viruses
    virtual bool ideaResident() = 0;
    virtual bool pojerResident() = 0;

    // --- a line of dialogue as `say` hands it over, before it is drawn: a backend that also speaks
    // the conversation (the browser page's screen-reader region) takes it here; the screen is enough
    // for the others.
    virtual void lineSaid(std::string_view) {}

    // Bring the terminal up to date with the video memory (the backends also do it themselves before
    // every wait and every key read).
    virtual void present() = 0;

    // Leave the screen: restore the terminal as it was found, leaving the last screen visible.
    // Called on every way out; safe to call twice.
    virtual void shutdown() = 0;

private:
    Video video_;
};

Machine& machine();
void setMachine(Machine* m);

// Today by the system's local time: the date of the real machines (the terminal and the browser).
Date localDate();

}  // namespace brondel
