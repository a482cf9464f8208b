/*
 * Turns the text of a keyboard layout into a table of key and replacement bytes, or into a list of
 * what is wrong with it. Each line loses its comment, is split at blanks and must leave two codes,
 * which are decoded to bytes and checked before the pair is collected. The pairs reach the table
 * only after the whole source has been read without an error, so one run tells of each faulty
 * line, and a faulty source leaves the table all zero.
 */
#include "tools/pdr/keys.h"

#include <map>
#include <optional>
#include <vector>

#include "console/keyboard.h"
#include "platform/cp895.h"
#include "platform/keys.h"
#include "tools/pdr/source_text.h"

namespace brondel::pdr {

namespace {

// The pieces are views into the line, not copies. Blanks at the end of a line give no empty piece,
// because the last scan then starts and stops at the same place.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Gives nullopt for no digits, a foreign digit or a value over 255. The length is checked first,
// so the value never passes 999 and cannot overflow: "256" is refused by its value, "0035" by its
// length although 35 would fit.
std::optional<int> number(std::string_view digits, int base) {
    if (digits.empty() || digits.size() > (base == 16 ? 2u : 3u)) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * base + d;
    }
    if (value > 255) return std::nullopt;
    return value;
}

// One code of a pair, or the reason it is none.
std::optional<std::uint8_t> code(std::string_view token, std::string& why) {
    // A backslash alone is the character itself, so only a longer token is read as a number: \x7E
    // becomes number("7E", 16), which is 126.
    if (token.size() > 1 && token[0] == '\\') {
        const bool hex = token[1] == 'x' || token[1] == 'X';
        const auto v = number(token.substr(hex ? 2 : 1), hex ? 16 : 10);
        if (!v) {
            why = '"' + std::string(token) + "\" is no code: write \\0 to \\255 or \\x00 to \\xFF";
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(*v);
    }
    std::string_view rest = token;
    const auto c = cp895::nextCodePoint(rest);
    // Bytes left after the first character mean a longer token, such as qq.
    if (!c || !rest.empty()) {
        why = '"' + std::string(token) + "\" is not one character (write a code by number as \\NNN)";
        return std::nullopt;
    }
    const auto b = cp895::fromUnicode(*c);
    if (!b) {
        why = describeChar(*c) + " is not in the Kamenicky code page";
        return std::nullopt;
    }
    return *b;
}

}  // namespace

CompiledLayout compileLayout(std::string_view utf8, const std::string& fileName) {
    CompiledLayout result;
    Problems& problems = result.problems;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;
    std::map<std::uint8_t, int> lineOfKey;
    int number = 0;
    for (std::string_view line : sourceLines(utf8)) {
        ++number;
        // Cut before the split, so a comment may touch a code: "a b#c" is the pair a and b.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto f = fields(line);
        if (f.empty()) continue;
        if (f.size() != 2) {
            problems.push_back({fileName, number,
                                "a pair is two codes, the key and what it becomes (\"#\" is written \\35)"});
            continue;
        }
        std::string why;
        const auto key = code(f[0], why);
        // The second code is decoded only when the first is good, so why keeps the reason for the
        // first failure.
        const auto replacement = key ? code(f[1], why) : std::nullopt;
        if (!key || !replacement) {
            problems.push_back({fileName, number, why});
            continue;
        }
        if (neverTranslated(*key)) {
            problems.push_back(
                {fileName, number,
                 "the key code " + std::to_string(*key) +
                     " is never translated (0 to 19, 27 and 32 reach the program as they are)"});
            continue;
        }
        // The warnings from here on do not drop the pair, and one pair may draw several of them.
        if (*replacement == *key) problems.push_back({fileName, number, "the pair changes nothing", true});
        if (*replacement == key::Extended)
            problems.push_back(
                {fileName, number, "a replacement 0 makes the key an extended-key prefix", true});
        if (*replacement == key::Backspace)
            problems.push_back({fileName, number, "a replacement 8 makes the key a backspace", true});
        if (*replacement == key::Enter)
            problems.push_back({fileName, number, "a replacement 13 makes the key end the line", true});
        if (const auto seen = lineOfKey.find(*key); seen != lineOfKey.end())
            problems.push_back(
                {fileName, number,
                 "the key is also mapped on line " + std::to_string(seen->second) + "; this later pair wins",
                 true});
        // The map holds the latest line of a key, so a third pair for it names the second. The
        // earlier pairs stay in the list and still count towards the limit.
        lineOfKey[*key] = number;
        pairs.emplace_back(*key, *replacement);
    }
    // As an error, this also keeps the copying below within the array, whose last pair lies at
    // bytes 182 and 183.
    if (pairs.size() > LayoutPairs)
        problems.push_back(
            {fileName, 0,
             std::to_string(pairs.size()) + " pairs; a layout holds at most " + std::to_string(LayoutPairs)});
    if (anyError(problems)) return result;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        result.bytes[2 * k] = pairs[k].first;
        result.bytes[2 * k + 1] = pairs[k].second;
    }
    return result;
}

}  // namespace brondel::pdr
