// The machine for tests: the same video memory, keys from a queue, a clock that only moves when told
// to or when the program waits, waits recorded instead of slept, a printer that collects its bytes.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace brondel {

// Thrown when a program reads a key and the queue is empty, so that a test never hangs.
struct KeysExhausted {};

class HeadlessMachine : public Machine {
public:
    // --- keyboard
    std::deque<int> keys;  // byte codes; an extended key is queued as 0 and its scan code
    void typeText(std::string_view cp895Text);   // every byte as a key
    void typeKey(int code) { keys.push_back(code); }
    void typeExtended(int scanCode) {
        keys.push_back(0);
        keys.push_back(scanCode);
    }
    // Keys that arrive only when the program flushes the buffer are lost, as typed-ahead keys are;
    // keys queued here survive flushes (they stand for keys typed after the flush).
    int flushes = 0;

    std::uint8_t dosReadKey() override;
    std::uint8_t biosReadKey() override;
    void flushKeys() override { ++flushes; }

    // --- standard output: drawn on the screen like DOS console output, and kept
    std::string stdoutText;
    bool stdoutIsTerminal = true;
    void standardOutput(std::string_view text) override;

    // --- clock: starts at `now`; waits move it forward
    Date today{2026, 12, 22, 2};
    std::uint64_t microsOfDay = 10ull * 3600 * 1000000;  // 10:00:00.00
    std::vector<std::uint32_t> waits;
    std::uint64_t totalWaited = 0;
    Date date() override { return today; }
    TimeOfDay timeOfDay() override;
    void wait(std::uint32_t microseconds) override;
    void setTime(int hour, int minute, int second, int hundredths = 0);

    // --- printer
    bool printerPresent = false;
    std::string printed;
    // Called before every write; returning false makes that write fail (the printer went away).
    std::function<bool(std::string_view)> printerAccepts;
    std::string printerPath;
    void openPrinter(const std::string& path) override { printerPath = path; }
    bool printerWrite(std::string_view bytes) override;

    // --- child programs: really started unless a fake is set
    std::function<LaunchError(const std::string&, const std::string&)> fakeProgram;
    std::vector<std::pair<std::string, std::string>> programsRun;
    LaunchError runProgram(const std::string& path, const std::string& argument) override;

    // --- speaker port
    std::uint8_t speakerPort = 0;
    std::vector<std::uint8_t> speakerWrites;
    std::uint8_t readSpeakerPort() override { return speakerPort; }
    void writeSpeakerPort(std::uint8_t value) override {
        speakerPort = value;
        speakerWrites.push_back(value);
    }

    // --- resident probes
    bool idea = false;
    bool pojer = false;
    int ideaProbes = 0;
    int pojerProbes = 0;
    bool ideaResident() override {
        ++ideaProbes;
        return idea;
    }
    bool pojerResident() override {
        ++pojerProbes;
        return pojer;
    }

    // --- the lines `say` hands over, and what the screen's bottom row held at that moment
    std::vector<std::string> saidLines;
    std::vector<std::string> bottomRowWhenSaid;
    void lineSaid(std::string_view text) override {
        saidLines.emplace_back(text);
        bottomRowWhenSaid.push_back(rowText(Video::Rows - 1));
    }

    int presents = 0;
    void present() override { ++presents; }
    bool shutDown = false;
    void shutdown() override { shutDown = true; }

    // --- reading the screen in tests
    // The characters of a row as CP895 bytes (blanks and NULs as spaces), trailing blanks kept.
    std::string row(int r) const;
    // The row as UTF-8 with trailing blanks removed.
    std::string rowText(int r) const;
    Cell at(int column, int row) const;

private:
    std::uint8_t nextKey();
};

}  // namespace brondel
