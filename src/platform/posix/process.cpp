#include "platform/process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <vector>

extern char** environ;

namespace brondel {

namespace {

// How often the wait for a child looks for a signal that ends the program, and how long a child
// told to end may take before it is killed.
constexpr int ChildLookMs = 50;
constexpr std::chrono::milliseconds ChildGrace{2000};

void sleepMs(int ms) { ::poll(nullptr, 0, ms); }

bool ended(pid_t pid) {
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    return r != 0;  // ended, or no child of ours any more
}

void endChild(pid_t pid, int sig) {
    ::kill(pid, sig);
    const auto deadline = std::chrono::steady_clock::now() + ChildGrace;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ended(pid)) return;
        sleepMs(ChildLookMs / 5);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

LaunchError spawnAndWait(const std::string& path, const std::string& argument, int (*endingSignal)()) {
    std::vector<char*> argv;
    std::string arg0 = path;
    std::string arg1 = argument;
    argv.push_back(arg0.data());
    argv.push_back(arg1.data());
    argv.push_back(nullptr);
    // The parent ignores some signals while the child runs (and SIGPIPE always); ignored signals
    // would stay ignored across exec, so the child gets them back at their defaults.
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP}) sigaddset(&defaults, sig);
    sigset_t noMask;
    sigemptyset(&noMask);
    ::posix_spawnattr_setsigdefault(&attr, &defaults);
    ::posix_spawnattr_setsigmask(&attr, &noMask);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, path.c_str(), nullptr, &attr, argv.data(), environ);
    ::posix_spawnattr_destroy(&attr);
    if (rc != 0) return rc == ENOMEM || rc == EAGAIN ? 8 : 2;
    if (endingSignal == nullptr) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) break;
        }
        return 0;
    }
    while (!ended(pid)) {
        if (const int sig = endingSignal()) {
            endChild(pid, sig);
            break;
        }
        sleepMs(ChildLookMs);
    }
    return 0;
}

}  // namespace brondel
