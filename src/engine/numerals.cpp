#include "engine/numerals.h"

#include <array>
#include <cstdint>
#include <string_view>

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

// The neighbouring pairs of characters of a line, hashed into a bitmap: a numeral of two characters or
// more stands in the line only where its first two stand side by side, so most numerals are passed by
// without a search for them.
class Pairs {
public:
    explicit Pairs(std::string_view line) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const unsigned s = slot(line[i], line[i + 1]);
            bits_[s / 64] |= std::uint64_t{1} << (s % 64);
        }
    }
    bool mayHold(std::string_view numeral) const {
        if (numeral.size() < 2) return true;
        const unsigned s = slot(numeral[0], numeral[1]);
        return (bits_[s / 64] >> (s % 64) & 1) != 0;
    }

private:
    static constexpr unsigned Slots = 1024;
    static unsigned slot(char a, char b) {
        return (static_cast<std::uint8_t>(a) * 37u + static_cast<std::uint8_t>(b)) % Slots;
    }
    std::array<std::uint64_t, Slots / 64> bits_{};
};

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
        const Pairs pairs(folded.view());
        ResponseFile list(dataPath("zasoba/cislovky.pdr"));
        LineReader& lines = list.lines();
        std::uint32_t number = 0;
        char plain[ShortStr::Capacity];
        while (!lines.atEnd()) {
            ++number;
            const std::string_view stored = lines.readStored();
            const std::size_t size = decodeLineInto(stored, plain);
            foldInPlace(plain, size);
            const std::string_view numeral(plain, size);
            if (!numeral.empty() && pairs.mayHold(numeral) && folded.view().find(numeral) != std::string_view::npos) {
                match.kind = NumeralKind::Listed;
                match.line = number;
                match.text = decodeLine(stored);  // as the list holds it
                return match;
            }
        }
    }
    // the words between the single spaces, each looked at once
    const std::string_view line = input.view();
    std::uint16_t n = 0;
    for (std::size_t start = 0;; start = line.find(' ', start) + 1) {
        const std::string_view word = line.substr(start, line.find(' ', start) - start);
        ++n;
        if (isNumberWord(word)) {
            match.kind = NumeralKind::Number;
            match.word = n;
            match.text = ShortStr(word);
            return match;
        }
        if (start + word.size() >= line.size()) break;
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
