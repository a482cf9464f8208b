/*
 * Reads and writes the speaker's gate byte and, on Linux, sends a zero tone to the speaker's event
 * device after a closing value. Port permission and the device search are each settled on first
 * use, and the outcome, failure included, is kept for the object's life. So the device is opened
 * at the first closing write, not before, and the destructor closes it.
 */
#include "platform/posix/terminal_speaker.h"

#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <sys/ioctl.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/input.h>
#endif

#include <cstring>
#include <string>

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
#define BRONDEL_HAVE_PORTS 1
#endif

namespace brondel {

namespace {

constexpr unsigned SpeakerPort = 0x61;

// Without Linux findSpeakerDevice() returns at once and nothing calls this, hence the attribute.
[[maybe_unused]] int openSpeakerDevice(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

// The kernel names the PC speaker's input device "PC Speaker"; udev also links it by its path.
int findSpeakerDevice() {
#ifndef __linux__
    return -1;
#else
    glob_t found {};
    if (::glob("/dev/input/by-path/*spkr*", 0, nullptr, &found) == 0) {
        for (std::size_t i = 0; i < found.gl_pathc; ++i) {
            const int fd = openSpeakerDevice(found.gl_pathv[i]);
            if (fd >= 0) {
                ::globfree(&found);
                return fd;
            }
        }
    }
    ::globfree(&found);
    DIR* dir = ::opendir("/dev/input");
    if (dir == nullptr) return -1;
    int result = -1;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, "event", 5) != 0) continue;
        const int fd = openSpeakerDevice(std::string("/dev/input/") + entry->d_name);
        if (fd < 0) continue;
        char name[64] = {};
        // The size passed is one less than the buffer, so the last byte stays zero and strcmp
        // finds an end even to a name cut short.
        if (::ioctl(fd, EVIOCGNAME(sizeof name - 1), name) >= 0 && std::strcmp(name, "PC Speaker") == 0) {
            result = fd;
            break;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return result;
#endif
}

}  // namespace

Speaker::~Speaker() {
    if (deviceFd_ >= 0) ::close(deviceFd_);
}

bool Speaker::portAvailable() {
    if (portState_ < 0) {
#ifdef BRONDEL_HAVE_PORTS
        // inb and outb fault without this grant, so read() and write() ask here first.
        portState_ = ::ioperm(SpeakerPort, 1, 1) == 0 ? 1 : 0;
#else
        portState_ = 0;
#endif
    }
    return portState_ == 1;
}

int Speaker::device() {
    // A failed search stores -1, not -2, so later writes don't scan the directory again.
    if (deviceFd_ == -2) deviceFd_ = findSpeakerDevice();
    return deviceFd_;
}

std::uint8_t Speaker::read() {
#ifdef BRONDEL_HAVE_PORTS
    if (portAvailable()) return ::inb(SpeakerPort);
#endif
    return remembered_;
}

void Speaker::write(std::uint8_t value) {
#ifdef BRONDEL_HAVE_PORTS
    if (portAvailable()) ::outb(value, SpeakerPort);
#endif
    remembered_ = value;
    // 0x30 has both low bits clear and silences the device; 0x31 leaves bit 0 set and doesn't.
    if ((value & 0x03) == 0) {
#ifdef __linux__
        const int fd = device();
        if (fd >= 0) {
            input_event silence {};
            silence.type = EV_SND;
            silence.code = SND_TONE;
            silence.value = 0;
            const ssize_t n = ::write(fd, &silence, sizeof silence);
            (void)n;  // nothing to tell: the gate is closed either way
        }
#endif
    }
}

}  // namespace brondel
