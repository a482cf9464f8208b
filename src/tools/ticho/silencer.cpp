/*
 * Prints the line unless the first argument is exactly the token, then closes the speaker gate
 * either way.
 */
#include "tools/ticho/silencer.h"

#include "launch_tokens.h"
#include "platform/machine.h"

namespace brondel {

void runTicho(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != TichoToken) {
        std::string line(SilencerMessage);
        line += "\r\n";
        machine().standardOutput(line);
    }
    const std::uint8_t gate = machine().readSpeakerPort();
    // The other six bits keep the values just read: 0xA6 becomes 0xA4.
    machine().writeSpeakerPort(static_cast<std::uint8_t>(gate & ~SpeakerGateBits));
}

}  // namespace brondel
