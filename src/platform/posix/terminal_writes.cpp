#include "platform/posix/terminal_writes.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/terminal_signals.h"

namespace brondel {

namespace {

// How often a wait looks for a signal that ends the program: soon enough that an end is not noticed
// late, and seldom enough to cost nothing.
constexpr std::chrono::milliseconds SignalLook{50};

}  // namespace

WriteEnd writeWaiting(int fd, std::string_view& bytes, std::chrono::milliseconds patience, bool heedEnding) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return WriteEnd::Failed;
        while (true) {
            if (heedEnding && terminal_signals::endingSignal() != 0) return WriteEnd::Ended;
            auto slice = SignalLook;
            if (patience >= std::chrono::milliseconds::zero()) {
                const auto left =
                    patience - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
                if (left <= std::chrono::milliseconds::zero()) return WriteEnd::TimedOut;
                slice = std::min(slice, left);
            }
            pollfd p {fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(slice.count()));
            if (ready > 0) break;  // room again, or an error the next write reports
            if (ready < 0 && errno != EINTR) return WriteEnd::Failed;
        }
    }
    return WriteEnd::Done;
}

}  // namespace brondel
