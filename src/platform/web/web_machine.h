// The machine in a browser page: the 80 x 25 screen drawn on the page's canvas, keys from the page's
// queue as DOS codes, the browser's clock, the printer file lpt1 of the program directory, and child
// programs run from the table of mains linked into the same module. Key reads and waits block through
// ASYNCIFY; the page keeps the written files in the browser (web_library.js, web/).
#pragma once

#include <ctime>
#include <optional>

#include "platform/files.h"
#include "platform/machine.h"
#include "platform/web/child_programs.h"
#include "platform/web/wait_timeline.h"

namespace brondel {

class WebMachine : public Machine {
public:
    explicit WebMachine(const ProgramTable& programs);
    ~WebMachine() override;

    std::uint8_t dosReadKey() override;
    std::uint8_t biosReadKey() override;
    void flushKeys() override;
    void standardOutput(std::string_view text) override;
    Date date() override;
    TimeOfDay timeOfDay() override;
    void wait(std::uint32_t microseconds) override;
    void openPrinter(const std::string& path) override;
    bool printerWrite(std::string_view bytes) override;
    LaunchError runProgram(const std::string& path, const std::string& argument) override;
    std::uint8_t readSpeakerPort() override { return speakerPort_; }
    void writeSpeakerPort(std::uint8_t value) override { speakerPort_ = value; }
    bool ideaResident() override { return false; }
    bool pojerResident() override { return false; }
    void present() override;
    void shutdown() override;
    void lineSaid(std::string_view text) override;

private:
    std::uint8_t readByte(bool dos);
    void awaitKey();

    const ProgramTable& programs_;
    WaitTimeline timeline_;
    std::optional<std::uint8_t> scanCodeDue_;  // the second byte of an extended key already begun
    AppendFile printer_;
    std::uint8_t speakerPort_ = 0;
    std::time_t localSecond_ = -1;
    std::tm local_ {};
    std::uint64_t presented_ = 0;
    bool everPresented_ = false;
    bool shutDown_ = false;
};

// Tells the page that the program it started has ended.
void announceProgramEnd(int exitCode);

}  // namespace brondel
