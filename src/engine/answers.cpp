#include "engine/answers.h"

#include <string>

#include "console/random.h"
#include "console/screen.h"
#include "console/text.h"
#include "engine/recognizer.h"
#include "engine/response_file.h"

namespace brondel {

namespace {

constexpr char PluginMark = '*';
constexpr char RedirectMark = '#';

// One of the three answer files of the current mode, drawn anew for every answer.
std::string drawnAnswerFile() {
    const auto k = static_cast<std::uint16_t>(random(3) + 1);
    return std::string(roleFile("zasoba/slova", "zasoba/plova")) + zeroPad3(k).str() + ".pdr";
}

}  // namespace

void answerKeyword(std::uint32_t n) {
    const ShortStr line = lineAt(drawnAnswerFile(), n);
    if (!line.empty() && line[0] == PluginMark) {
        if (answerHooks.launchPlugin != nullptr) answerHooks.launchPlugin(line.substr(1));
        return;
    }
    if (!line.empty() && line[0] == RedirectMark) {
        followRedirect(line.substr(1));
        return;
    }
    say(roleForm(line));
}

void followRedirect(const ShortStr& target) {
    std::uint32_t count = 0;
    bool found = false;
    {
        ResponseFile dictionary(dataPath(DictionaryFile));
        LineReader& lines = dictionary.lines();
        while (!found && !lines.atEnd()) {
            ++count;
            found = decodeLine(lines.readStored()) == target;
        }
    }
    if (!found) {
        if (answerHooks.redirectMissed != nullptr)
            answerHooks.redirectMissed();
        else
            say(roleForm(""));
        return;
    }
    // The target's own answer line is said as it stands: a redirect neither chains nor starts a plugin.
    say(roleForm(lineAt(drawnAnswerFile(), count)));
}

bool recognizeKeyword(const ShortStr& input) {
    const std::uint32_t n = findKeyword(input);
    if (n == 0) return false;
    answerKeyword(n);
    return true;
}

}  // namespace brondel
