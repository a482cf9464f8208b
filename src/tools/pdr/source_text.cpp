/*
 * Splits source text into lines and words the messages about single characters, both those a
 * source contains and those a response file cannot store.
 */
#include "tools/pdr/source_text.h"

#include <cstdio>

#include "engine/response_file.h"
#include "platform/cp895.h"

namespace brondel::pdr {

// The lines are views into text, so its buffer must outlive them. "a\r\nb" gives a and b, and a
// final LF adds no empty line after it.
std::vector<std::string_view> sourceLines(std::string_view text) {
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    if (text.substr(0, Bom.size()) == Bom) text.remove_prefix(Bom.size());
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        // A CR goes only when an LF follows; at the very end of the text it stays in the line.
        if (!line.empty() && line.back() == '\r' && lf != std::string_view::npos) line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
    return lines;
}

std::string describeChar(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        if (c == '\t') return std::string("a tab (") + code + ")";
        if (c == '\r') return std::string("a CR (") + code + ")";
        return std::string("the control code ") + code;
    }
    return '"' + cp895::utf8(c) + "\" (" + code + ")";
}

// The checks after the first look at the byte as it would be stored, since that is what a reader
// of the file meets.
const char* unstorableReason(std::uint8_t plain) {
    if (plain < 0x20 || plain == 0x7F) return "it is a control code";
    const auto stored = static_cast<std::uint8_t>(plain + ScrambleOffset);
    if (stored >= FillerThreshold) return "its scrambled byte would be read as filler and dropped";
    if (stored == 13) return "its scrambled byte would end the line";
    if (stored == 26) return "its scrambled byte would end the file";
    return nullptr;
}

}  // namespace brondel::pdr
