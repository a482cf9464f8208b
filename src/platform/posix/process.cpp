#include "platform/process.h"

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
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) return rc == ENOMEM || rc == EAGAIN ? 8 : 2;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) break;
    }
    return 0;
}

}  // namespace brondel
