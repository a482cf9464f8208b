// The floor of a figure that reads files: the files opened, read whole and closed, with one pass over
// their bytes (the line ends found one after the other, as a plain reader of the lines finds them), and
// nothing more - what any reader of them must spend.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace brondel::bench {

// The CRs among `size` bytes, found one after the other as a plain reader of the lines finds them.
inline std::size_t lineEnds(const char* bytes, std::size_t size) {
    std::size_t n = 0;
    const char* const end = bytes + size;
    for (const char* at = bytes; at < end; ++at, ++n) {
        at = static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(end - at)));
        if (at == nullptr) break;
    }
    return n;
}

// Seconds for one reading of every file of `paths`.
inline double readFloor(const std::vector<std::string>& paths) {
    // Room in the program's own data: a buffer of this size from the heap would be mapped apart, and
    // reads into such a mapping cost this machine kind more than reads into the heap a reader uses.
    constexpr std::size_t Room = 1 << 20;
    static char room[Room];
    char* const buffer = room;
    const auto start = std::chrono::steady_clock::now();
    std::size_t ends = 0;
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("cannot open " + path);
        // a read of a plain file that brings less than it asked for has reached the end
        std::size_t have = 0;
        for (ssize_t n = 1; n > 0 && have < Room;) {
            const std::size_t want = Room - have;
            n = ::read(fd, buffer + have, want);
            if (n > 0) have += static_cast<std::size_t>(n);
            if (static_cast<std::size_t>(n) < want) break;
        }
        ::close(fd);
        ends += lineEnds(buffer, have);
    }
    benchmark::DoNotOptimize(ends);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace brondel::bench
