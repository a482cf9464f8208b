/*
 * Stands in for a real terminal: keys come from a queue that a test fills, while output, waits and
 * child launches are recorded in members it can inspect. Both key reads drain the same queue
 * through nextKey and differ only over Ctrl-C. One microsecond counter is the clock, set by
 * setTime, advanced by wait and split into fields by timeOfDay.
 */
#include "platform/headless/headless_machine.h"

#include "platform/cp895.h"
#include "platform/exit.h"
#include "platform/keys.h"
#include "platform/process.h"

namespace brondel {

void HeadlessMachine::typeText(std::string_view cp895Text) {
    // The cast keeps codes in 0 to 255; where char is signed, byte 0x80 would otherwise be queued
    // as -128.
    for (char c : cp895Text) keys.push_back(static_cast<std::uint8_t>(c));
}

std::uint8_t HeadlessMachine::nextKey() {
    if (keys.empty()) throw KeysExhausted{};
    const int k = keys.front();
    keys.pop_front();
    return static_cast<std::uint8_t>(k);
}

std::uint8_t HeadlessMachine::dosReadKey() {
    const std::uint8_t k = nextKey();
    if (k == key::CtrlC) exitProgram(255);
    return k;
}

std::uint8_t HeadlessMachine::biosReadKey() { return nextKey(); }

void HeadlessMachine::standardOutput(std::string_view text) {
    stdoutText.append(text);
    if (stdoutIsTerminal) video().consoleWrite(text);
}

TimeOfDay HeadlessMachine::timeOfDay() {
    const std::uint64_t dayMicros = 24ull * 3600 * 1000000;
    // Waiting past midnight wraps the hour to 0, but `today` does not advance.
    const std::uint64_t t = microsOfDay % dayMicros;
    TimeOfDay tod;
    tod.hour = static_cast<int>(t / 3600000000ull);
    tod.minute = static_cast<int>(t / 60000000ull % 60);
    tod.second = static_cast<int>(t / 1000000ull % 60);
    // For t = 36001230000 the fields come to 10:00:01.23, the last from 3600123 % 100.
    tod.hundredths = static_cast<int>(t / 10000ull % 100);
    return tod;
}

void HeadlessMachine::wait(std::uint32_t microseconds) {
    waits.push_back(microseconds);
    totalWaited += microseconds;
    microsOfDay += microseconds;
}

void HeadlessMachine::setTime(int hour, int minute, int second, int hundredths) {
    microsOfDay = ((static_cast<std::uint64_t>(hour) * 60 + static_cast<std::uint64_t>(minute)) * 60 +
                   static_cast<std::uint64_t>(second)) *
                      1000000ull +
                  static_cast<std::uint64_t>(hundredths) * 10000ull;
}

bool HeadlessMachine::printerWrite(std::string_view bytes) {
    if (!printerPresent) return false;
    // A refused write leaves `printed` untouched.
    if (printerAccepts && !printerAccepts(bytes)) return false;
    printed.append(bytes);
    return true;
}

LaunchError HeadlessMachine::runProgram(const std::string& path, const std::string& argument) {
    // Recorded before the start, so launches that fail are listed too.
    programsRun.emplace_back(path, argument);
    if (fakeProgram) return fakeProgram(path, argument);
    return spawnAndWait(path, argument);
}

std::string HeadlessMachine::row(int r) const {
    std::string out;
    for (int c = 0; c < Video::Columns; ++c) {
        const auto ch = video().cell(c, r).ch;
        // NUL cells become spaces here, which lets rowText trim them with the other trailing
        // blanks.
        out += ch == 0 ? ' ' : static_cast<char>(ch);
    }
    return out;
}

std::string HeadlessMachine::rowText(int r) const {
    std::string s = row(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return cp895::toUtf8(s);
}

Cell HeadlessMachine::at(int column, int r) const { return video().cell(column, r); }

}  // namespace brondel
