#include "engine/numerals.h"

#include <cstdint>

#include "console/folding.h"
#include "console/keyboard.h"
#include "console/random.h"
#include "console/screen.h"
#include "console/text.h"
#include "engine/response_file.h"

namespace brondel {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool isNumberWord(std::string_view word) {
    std::uint64_t value = 0;
    if (!word.empty() && word.front() == '$') {
        word.remove_prefix(1);
        if (word.empty()) return false;
        for (char c : word) {
            const int d = hexDigit(c);
            if (d < 0) return false;
            value = value * 16 + static_cast<std::uint64_t>(d);
            if (value > UINT32_MAX) return false;
        }
        return true;
    }
    if (word.empty()) return false;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > INT32_MAX) return false;
    }
    return true;
}

NumeralMatch findNumeral(const ShortStr& input) {
    NumeralMatch match;
    {
        const ShortStr folded = foldDiacritics(input);
        ResponseFile list(dataPath("zasoba/cislovky.pdr"));
        LineReader& lines = list.lines();
        std::uint16_t number = 0;
        char plain[ShortStr::Capacity];
        while (!lines.atEnd()) {
            ++number;
            const std::string_view stored = lines.readStored();
            const std::size_t size = decodeLineInto(stored, plain);
            foldInPlace(plain, size);
            const std::string_view numeral(plain, size);
            if (!numeral.empty() && folded.view().find(numeral) != std::string_view::npos) {
                match.kind = NumeralKind::Listed;
                match.line = number;
                match.text = decodeLine(stored);  // as the list holds it
                return match;
            }
        }
    }
    std::int16_t words = 1;
    for (std::size_t i = 0; i < input.size(); ++i)
        if (input[i] == ' ') ++words;
    for (std::int16_t n = 1; n <= words; ++n) {
        const ShortStr word = nthField(' ', input, n);
        if (isNumberWord(word)) {
            match.kind = NumeralKind::Number;
            match.word = static_cast<std::uint16_t>(n);
            match.text = word;
            return match;
        }
    }
    return match;
}

bool answerNumeral() {
    // the list is read (and closed) before anything is said
    if (!findNumeral(currentInput)) return false;
    say(roleForm(randomLine(roleFile("zasoba/num.pdr", "zasoba/pnum.pdr"))));
    return true;
}

}  // namespace brondel
