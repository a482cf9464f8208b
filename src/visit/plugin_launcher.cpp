#include "visit/plugin_launcher.h"

#include <string>

#include "console/screen.h"
#include "engine/response_file.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "visit/transcript.h"

namespace brondel {

namespace {

constexpr LaunchError NotEnoughMemory = 8;

constexpr std::string_view DoubleStrike = "\x1B" "G";
constexpr std::string_view ResetPrinter = "\x1B" "@";

}  // namespace

void launchPlugin(const ShortStr& name) {
    // The name is the plugin's file name exactly as the answer line carries it: nothing trimmed, no
    // extension added. A trailing blank therefore names no file and the start fails.
    const ShortStr announcement = "<tolvek system message> Activating plugin " + name + "...";
    printLine(std::string(DoubleStrike) + announcement.str() + "\r\n" + std::string(ResetPrinter));
    logLine(announcement);

    // The plugin's only argument is the program directory with its trailing separator, the prefix it
    // puts before every file name of its own.
    const LaunchError error = machine().runProgram(programDir + "plugins/" + name.str(), programDir);
    if (error == NotEnoughMemory) {
        say("Preboha, co je toto za srotovsky kompjuter! Malo RAMky!");
        return;
    }
    if (error != 0) {
        say("Chyba pri spustani pluginu! (pozri INFO\\BRONDEL.TXT)");
        return;
    }
    // The plugin's exit code means nothing here; it owned the screen and need not have restored it.
    const ShortStr line = randomLine(roleFile("zasoba/continue.pdr", "zasoba/pontinue.pdr"));
    clearScreen();
    setCursor(0, 24);
    hideCursor();
    say(roleForm(line));
}

}  // namespace brondel
