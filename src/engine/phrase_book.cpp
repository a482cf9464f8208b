#include "engine/phrase_book.h"

#include "console/folding.h"
#include "console/keyboard.h"
#include "console/random.h"
#include "console/screen.h"
#include "engine/response_file.h"

namespace brondel {

// The scan never stops at a match, so a key that stands in several records is answered once from each
// of them, in file order. Keys and the line are compared with their diacritics folded.
std::vector<StandardRecord> findStandardRecords(const ShortStr& typed) {
    const ShortStr input = foldDiacritics(typed);
    ResponseFile book(dataPath(roleFile("zasoba/standard.pdr", "zasoba/pstndard.pdr")));
    LineReader& lines = book.lines();
    std::vector<StandardRecord> found;
    std::uint32_t record = 0;
    std::uint32_t line = 1;
    char plain[ShortStr::Capacity];
    while (!lines.atEnd()) {
        ++record;
        // a short last record reads its missing lines as empty ones
        const std::string_view storedKey = lines.readStored();
        // filler only ever lengthens a stored line, so a shorter one cannot hold the input
        bool matches = false;
        if (storedKey.size() >= input.size()) {
            const std::size_t size = decodeLineInto(storedKey, plain);
            foldInPlace(plain, size);
            matches = std::string_view(plain, size) == input.view();
        }
        if (matches) {
            StandardRecord& r = found.emplace_back();
            r.record = record;
            r.keyLine = line;
            for (std::size_t i = 0; i < AnswersPerRecord; ++i) r.answers[i] = decodeLine(lines.readStored());
            lines.skipLine();
        } else {
            // the answers and the separator of a record that does not answer are only counted off
            lines.skipLines(AnswersPerRecord + 1);
        }
        line += AnswersPerRecord + 2;
    }
    return found;
}

bool answerStandard() {
    // each record draws its answer just before it is said, in file order
    const std::vector<StandardRecord> records = findStandardRecords(currentInput);
    for (const StandardRecord& r : records) say(roleForm(r.answers[random(AnswersPerRecord)]));
    return !records.empty();
}

}  // namespace brondel
