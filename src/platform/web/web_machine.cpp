#include "platform/web/web_machine.h"

#include <emscripten.h>

#include <ctime>

#include "platform/cp895.h"
#include "platform/exit.h"
#include "platform/web/held_files.h"
#include "platform/web/page_keys.h"
#include "platform/web/web_imports.h"

namespace brondel {

static_assert(sizeof(Cell) == 2, "the page reads the cells as pairs of bytes");

namespace {

// The program directory's read-only folders, held in the module's memory from the first start on.
HeldFiles heldDataSet;

bool readHeld(const std::string& path, std::size_t limit, std::string& out) {
    return heldDataSet.read(path, limit, out);
}

bool viewHeld(const std::string& path, std::string_view& bytes) { return heldDataSet.view(path, bytes); }

}  // namespace

WebMachine::WebMachine(const ProgramTable& programs) : programs_(programs) {
    if (heldFileReader == nullptr) {
        heldDataSet.hold(currentDirectoryPrefix(), {"zasoba", "keybs", "plugins/data", "INFO"});
        heldFileReader = readHeld;
        heldFileView = viewHeld;
    }
}

WebMachine::~WebMachine() { shutdown(); }

void WebMachine::awaitKey() {
    present();
    brondel_web_persist();
    brondel_web_await_key();
    timeline_.interrupt();
}

std::uint8_t WebMachine::readByte(bool dos) {
    if (scanCodeDue_) {
        const std::uint8_t code = *scanCodeDue_;
        scanCodeDue_.reset();
        return code;
    }
    while (true) {
        const int queued = brondel_web_take_key();
        if (queued < 0) {
            awaitKey();
            continue;
        }
        const auto key = pageKey(queued);
        if (!key) continue;  // a character the code page cannot store is no key at all
        if (key->extended) {
            scanCodeDue_ = key->code;
            return 0;
        }
        if (dos && key->code == 3) exitProgram(255);
        return key->code;
    }
}

std::uint8_t WebMachine::dosReadKey() { return readByte(true); }

std::uint8_t WebMachine::biosReadKey() { return readByte(false); }

void WebMachine::flushKeys() {
    scanCodeDue_.reset();
    brondel_web_flush_keys();
}

// There is no stream behind the page's standard output: it is drawn like DOS console output.
void WebMachine::standardOutput(std::string_view text) { video().consoleWrite(text); }

Date WebMachine::date() { return localDate(); }

TimeOfDay WebMachine::timeOfDay() {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // `say` asks after every character; the local time of a second is asked of the browser once
    if (now.tv_sec != localSecond_) {
        localSecond_ = now.tv_sec;
        ::localtime_r(&now.tv_sec, &local_);
    }
    return TimeOfDay{local_.tm_hour, local_.tm_min, local_.tm_sec, static_cast<int>(now.tv_nsec / 10000000)};
}

void WebMachine::wait(std::uint32_t microseconds) {
    present();
    brondel_web_persist();
    const double sleepMs = timeline_.begin(emscripten_get_now(), microseconds);
    if (sleepMs > 0) brondel_web_sleep(sleepMs);
}

// The printer is a file of the program directory that collects the ESC/P stream; the edition ships
// one, so printing works, and the page offers its contents as text.
void WebMachine::openPrinter(const std::string& path) { (void)printer_.open(path); }

bool WebMachine::printerWrite(std::string_view bytes) {
    return printer_.isOpen() && printer_.write(bytes) == DosError::None;
}

LaunchError WebMachine::runProgram(const std::string& path, const std::string& argument) {
    const ChildProgram child = findChildProgram(programs_, path);
    if (child.error != 0) return child.error;
    present();
    {
        // the child has a screen of its own on the same canvas, as a DOS child has the whole display
        WebMachine childMachine(programs_);
        (void)child.main(childMachine, {argument});
    }
    setMachine(this);
    everPresented_ = false;  // the canvas shows the child's last screen: draw this one again
    present();
    brondel_web_persist();
    return 0;
}

void WebMachine::present() {
    if (shutDown_) return;
    const Video& v = video();
    if (everPresented_ && v.generation() == presented_) return;
    everPresented_ = true;
    presented_ = v.generation();
    brondel_web_present(reinterpret_cast<const std::uint8_t*>(v.cells().data()), v.cursorColumn(),
                        v.cursorRow(), v.cursorStart(), v.cursorEnd());
}

void WebMachine::shutdown() {
    if (shutDown_) return;
    present();
    brondel_web_persist();
    shutDown_ = true;
}

void WebMachine::lineSaid(std::string_view text) {
    // the screen shows the text up to its first CR; the page reads it with the code page's table
    const std::string_view shown = text.substr(0, text.find('\r'));
    brondel_web_said(reinterpret_cast<const std::uint8_t*>(shown.data()), static_cast<int>(shown.size()));
}

void announceProgramEnd(int exitCode) { brondel_web_ended(exitCode); }

}  // namespace brondel

// The page draws each byte of the screen as the character it shows, and turns the log and the printer
// file into UTF-8 text, with the code page's own table.
extern "C" EMSCRIPTEN_KEEPALIVE int brondel_web_code_point(int byte) {
    return static_cast<int>(brondel::cp895::glyph(static_cast<std::uint8_t>(byte)));
}
