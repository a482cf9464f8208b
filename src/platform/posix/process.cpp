#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace brondel {

LaunchError spawnAndWait(const std::string& path, const std::string& argument) {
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
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) break;
    }
    return 0;
}

}  // namespace brondel
