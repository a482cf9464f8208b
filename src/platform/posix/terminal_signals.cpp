#include "platform/posix/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace brondel::terminal_signals {

namespace {

volatile sig_atomic_t ending = 0;
volatile sig_atomic_t hangup = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t redraw = 0;
int wakePipe[2] = {-1, -1};
bool isInstalled = false;

// Everything a handler needs to give the terminal back, filled in while no handler may read it.
struct RestoreBlock {
    volatile sig_atomic_t armed = 0;
    int fd = -1;
    termios found{};
    termios own{};
    int foundFlags = -1;
    std::array<char, 512> reset{};
    std::size_t resetLength = 0;
};
RestoreBlock block;

constexpr std::array<int, 6> CrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
std::array<struct sigaction, 65> previous{};

// A handler's own stack, so that even a stack overflow still restores the terminal.
alignas(16) char alternateStack[64 * 1024];

void wake() {
    if (wakePipe[1] < 0) return;
    const char byte = 1;
    const ssize_t n = ::write(wakePipe[1], &byte, 1);
    (void)n;  // a full pipe already holds a wake-up
}

void onEnd(int sig) {
    const int saved = errno;
    if (sig == SIGHUP) hangup = 1;
    if (ending == 0) ending = sig;
    wake();
    errno = saved;
}

void onResize(int) {
    const int saved = errno;
    resized = 1;
    wake();
    errno = saved;
}

void takeTerminalBack() {
    if (block.armed != 0 && hangup == 0) {
        ::tcsetattr(block.fd, TCSANOW, &block.own);
        if (block.foundFlags >= 0) ::fcntl(block.fd, F_SETFL, block.foundFlags | O_NONBLOCK);
    }
    redraw = 1;
    wake();
}

void onContinue(int) {
    const int saved = errno;
    takeTerminalBack();
    errno = saved;
}

// A stop from outside (in raw mode Ctrl-Z is an ordinary key): the shell gets its terminal back
// while the program sleeps, and the program takes it again when continued.
void onStop(int) {
    const int saved = errno;
    restoreTerminal();
    ::raise(SIGSTOP);
    takeTerminalBack();
    errno = saved;
}

void onCrash(int sig, siginfo_t* info, void*) {
    restoreTerminal();
    block.armed = 0;
    if (sig > 0 && static_cast<std::size_t>(sig) < previous.size()) ::sigaction(sig, &previous[static_cast<std::size_t>(sig)], nullptr);
    // A fault happens again at the same instruction and meets the previous handler there with its
    // real context; a signal that was sent has to be sent again.
    if (info == nullptr || info->si_code <= 0 || sig == SIGABRT || sig == SIGQUIT) ::raise(sig);
}

bool inheritedIgnored(int sig) {
    struct sigaction current {};
    return ::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void handle(int sig, void (*handler)(int)) {
    if (inheritedIgnored(sig)) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(sig, &action, nullptr);
}

}  // namespace

void install() {
    if (isInstalled) return;
    isInstalled = true;
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;

    stack_t current {};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t own {};
        own.ss_sp = alternateStack;
        own.ss_size = sizeof alternateStack;
        ::sigaltstack(&own, nullptr);
    }

    handle(SIGTERM, onEnd);
    handle(SIGHUP, onEnd);
    handle(SIGINT, onEnd);
    handle(SIGWINCH, onResize);
    handle(SIGTSTP, onStop);
    handle(SIGCONT, onContinue);
    for (int sig : CrashSignals) {
        if (inheritedIgnored(sig)) continue;
        struct sigaction action {};
        action.sa_sigaction = onCrash;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        ::sigaction(sig, &action, &previous[static_cast<std::size_t>(sig)]);
    }
}

bool installed() { return isInstalled; }

int wakeFd() { return wakePipe[0]; }

void drainWake() {
    if (wakePipe[0] < 0) return;
    char buf[64];
    while (::read(wakePipe[0], buf, sizeof buf) > 0) {
    }
}

int endingSignal() { return ending; }
bool hungUp() { return hangup != 0; }
void noteHangUp() {
    hangup = 1;
    if (ending == 0) ending = SIGHUP;
}

bool takeResize() {
    if (resized == 0) return false;
    resized = 0;
    return true;
}

bool takeRedraw() {
    if (redraw == 0) return false;
    redraw = 0;
    return true;
}

void arm(int fd, const termios& found, const termios& own, int foundFlags, std::string_view resetBytes) {
    block.armed = 0;
    block.fd = fd;
    block.found = found;
    block.own = own;
    block.foundFlags = foundFlags;
    block.resetLength = std::min(resetBytes.size(), block.reset.size());
    std::memcpy(block.reset.data(), resetBytes.data(), block.resetLength);
    block.armed = 1;
}

void disarm() { block.armed = 0; }

void restoreTerminal() {
    if (block.armed == 0) return;
    if (hangup == 0) {
        // the descriptor is non-blocking: a terminal that takes nothing gets half a second, not more
        constexpr int RestoreWaitMs = 500;
        std::size_t done = 0;
        while (done < block.resetLength) {
            const ssize_t n = ::write(block.fd, block.reset.data() + done, block.resetLength - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                pollfd p {block.fd, POLLOUT, 0};
                if (::poll(&p, 1, RestoreWaitMs) > 0) continue;
            }
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    ::tcsetattr(block.fd, TCSANOW, &block.found);
    if (block.foundFlags >= 0) ::fcntl(block.fd, F_SETFL, block.foundFlags);
}

}  // namespace brondel::terminal_signals
