// The speaker gate, port 61h. Where the program may touch the port (x86 Linux with I/O permission,
// that is as root) it reads and writes the real port; elsewhere the port is a remembered byte. Either
// way, a write that closes the gate (bits 0 and 1 clear) also silences the kernel's PC-speaker input
// device when one can be written, since that is what sounds the speaker on a modern system.
#pragma once

#include <cstdint>

namespace brondel {

class Speaker {
public:
    Speaker() = default;
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;
    ~Speaker();

    std::uint8_t read();
    void write(std::uint8_t value);

private:
    bool portAvailable();
    int device();

    int portState_ = -1;  // -1 not tried, 0 no permission, 1 the real port
    std::uint8_t remembered_ = 0;
    int deviceFd_ = -2;  // -2 not looked for, -1 none
};

}  // namespace brondel
