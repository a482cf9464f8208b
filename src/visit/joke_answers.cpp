#include "visit/joke_answers.h"

#include "console/random.h"
#include "console/screen.h"
#include "console/text.h"
#include "engine/joke_modes.h"
#include "engine/response_file.h"
#include "engine/responders.h"

namespace brondel {

bool answerInJokeMode() {
    if (jokeModes.swearingMode) {
        sayFromFile("zasoba/gurzun.pdr");
        return true;
    }
    if (jokeModes.hungarianMode) {
        sayFromFile("zasoba/magyar.pdr");
        return true;
    }
    if (jokeModes.nonsenseMode) {
        // a random line of one of the three normal-mode answer files, whatever was asked, in the same form
        // in both roles
        const auto n = static_cast<std::uint16_t>(random(3) + 1);
        const ShortStr name = "zasoba/slova0" + zeroPad2(n) + ".pdr";
        say(randomLine(name) + "\r\n");
        return true;
    }
    return false;
}

}  // namespace brondel
