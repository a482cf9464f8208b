// The real machine: the 80 x 25 screen drawn at the top-left of the terminal with ncursesw, keys
// delivered as DOS codes, the system clock, the printer file, child programs, the speaker port.
#pragma once

#include <memory>
#include <string>

#include "platform/machine.h"

namespace brondel {

class TerminalMachine : public Machine {
public:
    TerminalMachine();
    ~TerminalMachine() override;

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
    std::uint8_t readSpeakerPort() override;
    void writeSpeakerPort(std::uint8_t value) override;
    bool ideaResident() override { return false; }
    bool pojerResident() override { return false; }
    void present() override;
    void shutdown() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brondel
