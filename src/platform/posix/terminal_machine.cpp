#include "platform/posix/terminal_machine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <deque>
#include <optional>
#include <vector>

#include "platform/cp895.h"
#include "platform/exit.h"
#include "platform/posix/terminal_keys.h"
#include "platform/posix/terminal_screen.h"
#include "platform/posix/terminal_signals.h"
#include "platform/posix/terminal_speaker.h"
#include "platform/posix/terminal_writes.h"
#include "platform/process.h"

namespace brondel {

namespace {

// A printer that has not taken a write after this long counts as failed: it is not ready, or its
// reader stopped reading.
constexpr std::chrono::milliseconds PrinterPatience{1000};

// Standard output may be a pipe whose reader stopped reading: the write waits for it only until a
// signal ends the program. The descriptor is shared with whoever started the program, so it is
// non-blocking only for the time of the write.
WriteEnd writeOut(std::string_view bytes) {
    const int flags = ::fcntl(1, F_GETFL);
    const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
    if (blocking) ::fcntl(1, F_SETFL, flags | O_NONBLOCK);
    const WriteEnd end = writeWaiting(1, bytes, NoTimeLimit, true);
    if (blocking) ::fcntl(1, F_SETFL, flags);
    return end;
}

// The controlling terminal, even when standard input or output is redirected.
int openTerminal() {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) return fd;
    for (int std : {0, 1, 2})
        if (::isatty(std)) return ::fcntl(std, F_DUPFD_CLOEXEC, 3);
    return -1;
}

struct IgnoredSignal {
    explicit IgnoredSignal(int sig) : sig_(sig) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(sig_, &ignore, &previous_);
    }
    ~IgnoredSignal() { ::sigaction(sig_, &previous_, nullptr); }
    IgnoredSignal(const IgnoredSignal&) = delete;
    IgnoredSignal& operator=(const IgnoredSignal&) = delete;

private:
    int sig_;
    struct sigaction previous_ {};
};

}  // namespace

struct TerminalMachine::Impl {
    explicit Impl(TerminalMachine& owner) : machine(owner) {}

    TerminalMachine& machine;
    bool stdoutIsTerminal = ::isatty(1) != 0;
    std::uint64_t untouchedGeneration = 0;
    bool consoleDrawn = false;  // standard output was drawn on the screen
    bool shutDown = false;

    bool terminalLooked = false;
    int tty = -1;
    bool noScreen = false;  // no terminal at all, or one curses cannot drive
    TerminalScreen screen;

    KeyDecoder decoder;
    std::deque<DosKey> keys;
    std::optional<std::uint8_t> scanCodeDue;  // the second byte of an extended key already begun

    int printer = -1;
    bool printerStalled = false;  // the last write timed out: until one goes through, none waits
    Speaker speaker;

    int terminal() {
        if (!terminalLooked) {
            terminalLooked = true;
            tty = openTerminal();
        }
        return tty;
    }

    bool ensureScreen() {
        if (screen.started()) return true;
        if (noScreen || shutDown) return false;
        if (terminal() < 0 || !screen.start(tty)) noScreen = true;
        return screen.started();
    }

    // The end a signal asked for, at the first wait or key read after it.
    void endIfSignalled() {
        if (const int sig = terminal_signals::endingSignal()) exitProgram(128 + sig);
    }

    void present() {
        if (shutDown || terminal_signals::hungUp()) return;
        if (!ensureScreen()) return;
        if (terminal_signals::takeRedraw()) screen.resume();
        if (terminal_signals::takeResize()) screen.resize();
        screen.draw(machine.video());
    }

    void hangUp() {
        terminal_signals::noteHangUp();
        exitProgram(128 + SIGHUP);
    }

    // Waits for the terminal's next key; a lone ESC is decided after a short quiet. While the window is
    // too small the notice stands instead of the screen, and nothing may be typed into what cannot be
    // seen: keys are read and dropped, all but Ctrl-C at a DOS read, which still ends the program.
    void waitForKeys(bool dos) {
        std::vector<DosKey> decoded;
        while (true) {
            endIfSignalled();
            present();
            if (!ensureScreen()) exitProgram(0);  // no keyboard at all: the input has ended
            if (screen.tooSmall())
                dropKeys(dos);
            else if (!keys.empty())
                return;
            pollfd fds[2] = {{tty, POLLIN, 0}, {terminal_signals::wakeFd(), POLLIN, 0}};
            const int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, decoder.pending() ? EscapeDelayMs : -1);
            if (ready < 0) {
                if (errno == EINTR) continue;
                hangUp();
            }
            if (fds[1].fd >= 0 && (fds[1].revents & POLLIN) != 0) terminal_signals::drainWake();
            if (ready == 0) {
                decoder.timeout(decoded);
            } else if ((fds[0].revents & POLLIN) != 0) {
                char buf[256];
                const ssize_t n = ::read(tty, buf, sizeof buf);
                if (n > 0) {
                    decoder.feed(std::string_view(buf, static_cast<std::size_t>(n)), decoded);
                } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                    hangUp();
                }
            } else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
                hangUp();
            }
            keys.insert(keys.end(), decoded.begin(), decoded.end());
            decoded.clear();
        }
    }

    void dropKeys(bool dos) {
        for (const DosKey& key : keys)
            if (dos && !key.extended && key.code == 3) exitProgram(255);
        keys.clear();
    }

    std::uint8_t readByte(bool dos) {
        if (scanCodeDue) {
            const std::uint8_t code = *scanCodeDue;
            scanCodeDue.reset();
            return code;
        }
        waitForKeys(dos);
        const DosKey key = keys.front();
        keys.pop_front();
        if (key.extended) {
            scanCodeDue = key.code;
            return 0;
        }
        if (dos && key.code == key::CtrlC) exitProgram(255);
        return key.code;
    }

    void sleepFor(std::uint32_t microseconds) {
        timespec left {static_cast<time_t>(microseconds / 1000000),
                       static_cast<long>(microseconds % 1000000) * 1000};
        while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
            endIfSignalled();
            present();  // a resize during the pause is shown at once
        }
    }
};

TerminalMachine::TerminalMachine() : impl_(std::make_unique<Impl>(*this)) {
    // A printer or a pipe whose reader went away makes a write fail, not the program die.
    ::signal(SIGPIPE, SIG_IGN);
    impl_->untouchedGeneration = video().generation();
}

TerminalMachine::~TerminalMachine() {
    shutdown();
    if (impl_->printer >= 0) ::close(impl_->printer);
    if (impl_->tty >= 0) ::close(impl_->tty);
}

std::uint8_t TerminalMachine::dosReadKey() { return impl_->readByte(true); }

std::uint8_t TerminalMachine::biosReadKey() { return impl_->readByte(false); }

void TerminalMachine::flushKeys() {
    impl_->keys.clear();
    impl_->decoder.reset();
    impl_->scanCodeDue.reset();
    const int fd = impl_->terminal();
    if (fd < 0) return;
    ::tcflush(fd, TCIFLUSH);
    if (!impl_->screen.started()) return;
    // what a terminal emulator had on its way but the kernel had not yet queued
    char buf[256];
    pollfd p {fd, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0 && ::read(fd, buf, sizeof buf) > 0) {
    }
}

void TerminalMachine::standardOutput(std::string_view text) {
    if (!impl_->stdoutIsTerminal) {
        if (writeOut(text) == WriteEnd::Ended) impl_->endIfSignalled();
        return;
    }
    // A program that has not used the screen (ticho's one line) prints like any command line tool.
    if (!impl_->screen.started() && video().generation() == impl_->untouchedGeneration) {
        if (writeOut(cp895::toUtf8(text)) == WriteEnd::Ended) impl_->endIfSignalled();
        return;
    }
    // So does one whose screen the window cannot show yet: the refusal must be read in any window,
    // not hidden behind the notice that asks for a bigger one. The text still goes into the video
    // memory, for the screen a later key read would bring up once the window is big enough.
    if (!impl_->screen.started() && TerminalScreen::windowTooSmall(1)) {
        video().consoleWrite(text);
        if (writeOut(cp895::toUtf8(text)) == WriteEnd::Ended) impl_->endIfSignalled();
        return;
    }
    video().consoleWrite(text);
    impl_->consoleDrawn = true;
}

Date TerminalMachine::date() { return localDate(); }

TimeOfDay TerminalMachine::timeOfDay() {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local {};
    ::localtime_r(&now.tv_sec, &local);
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10000000)};
}

void TerminalMachine::wait(std::uint32_t microseconds) {
    impl_->endIfSignalled();
    impl_->present();
    impl_->sleepFor(microseconds);
    impl_->endIfSignalled();
}

void TerminalMachine::openPrinter(const std::string& path) {
    if (impl_->printer >= 0) ::close(impl_->printer);
    impl_->printerStalled = false;
    // Non-blocking for good: a pipe without a reader fails the open (ENXIO) instead of hanging, and a
    // printer that stops taking bytes makes a write wait, never hang.
    impl_->printer = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (impl_->printer < 0) return;
    // a plain file marked read-only says "no printer", whoever runs the program
    struct stat st {};
    if (::fstat(impl_->printer, &st) == 0 && S_ISREG(st.st_mode) &&
        (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        ::close(impl_->printer);
        impl_->printer = -1;
    }
}

bool TerminalMachine::printerWrite(std::string_view bytes) {
    Impl& m = *impl_;
    if (m.printer < 0) return false;
    // Once a write has timed out, the next ones do not wait again: each line would otherwise hold the
    // visit for the whole patience. The first write the printer takes at once makes it ready again.
    const auto patience = m.printerStalled ? std::chrono::milliseconds::zero() : PrinterPatience;
    switch (writeWaiting(m.printer, bytes, patience, true)) {
    case WriteEnd::Done:
        m.printerStalled = false;
        return true;
    case WriteEnd::TimedOut:
        m.printerStalled = true;
        return false;
    case WriteEnd::Ended:
        m.endIfSignalled();
        return false;
    case WriteEnd::Failed:
        break;
    }
    return false;
}

LaunchError TerminalMachine::runProgram(const std::string& path, const std::string& argument) {
    const bool owned = impl_->screen.started() && !terminal_signals::hungUp();
    if (owned) {
        impl_->present();
        impl_->screen.suspend(video());
    }
    LaunchError result;
    {
        // the child owns the keyboard: Ctrl-C and Ctrl-\ are its business; SIGTERM and SIGHUP end it
        // and then this program
        const IgnoredSignal interrupt(SIGINT);
        const IgnoredSignal quit(SIGQUIT);
        result = spawnAndWait(path, argument,
                              terminal_signals::installed() ? terminal_signals::endingSignal : nullptr);
    }
    impl_->decoder.reset();
    impl_->scanCodeDue.reset();
    // after a hang-up the terminal is no one's: nothing more is written to it
    if (owned && !terminal_signals::hungUp()) impl_->screen.resume();
    impl_->endIfSignalled();
    if (owned) impl_->present();
    return result;
}

std::uint8_t TerminalMachine::readSpeakerPort() { return impl_->speaker.read(); }

void TerminalMachine::writeSpeakerPort(std::uint8_t value) { impl_->speaker.write(value); }

void TerminalMachine::present() { impl_->present(); }

void TerminalMachine::shutdown() {
    Impl& m = *impl_;
    if (m.shutDown) return;
    const bool hungUp = terminal_signals::hungUp();
    // what standard output drew (the refusal) is shown even when nothing else was
    if (!hungUp && (m.screen.started() || m.consoleDrawn)) m.present();
    m.shutDown = true;
    m.screen.leave(video(), hungUp);
}

}  // namespace brondel
