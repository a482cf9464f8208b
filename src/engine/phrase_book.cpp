// The phrase book: records of seven lines - the key (a whole normalised input), five answers and a
// separator. The scan never stops at a match, so a key that stands in several records is answered once
// from each of them, in file order.
#include <array>

#include "console/keyboard.h"
#include "console/random.h"
#include "console/screen.h"
#include "engine/response_file.h"
#include "engine/responders.h"

namespace brondel {

namespace {
constexpr std::size_t AnswersPerRecord = 5;
}

bool answerStandard() {
    ResponseFile book(dataPath(roleFile("zasoba/standard.pdr", "zasoba/pstndard.pdr")));
    LineReader& lines = book.lines();
    bool answered = false;
    while (!lines.atEnd()) {
        // a short last record reads its missing lines as empty ones
        const ShortStr key = decodeLine(lines.readStored());
        std::array<std::string_view, AnswersPerRecord> answers;
        for (auto& answer : answers) answer = lines.readStored();
        lines.skipLine();
        if (key == currentInput) {
            say(roleForm(decodeLine(answers[random(AnswersPerRecord)])));
            answered = true;
        }
    }
    return answered;
}

}  // namespace brondel
