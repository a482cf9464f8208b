#include "console/text.h"

#include <string>

namespace brondel {

char lowerChar(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    const auto k = DiacriticTable.find(c);
    if (k != std::string_view::npos && k >= 15) return DiacriticTable[k - 15];
    return c;
}

char upperChar(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
    const auto k = DiacriticTable.find(c);
    if (k != std::string_view::npos && k < 15) return DiacriticTable[k + 15];
    return c;
}

void translateChars(ShortStr& s, std::string_view from, std::string_view to) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto k = from.find(s[i]);
        if (k != std::string_view::npos && k < to.size()) s[i] = to[k];
    }
}

void lowerInPlace(ShortStr& s) {
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = lowerChar(s[i]);
}

void upperInPlace(ShortStr& s) {
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = upperChar(s[i]);
}

ShortStr lowerCase(const ShortStr& text) {
    ShortStr s = text;
    lowerInPlace(s);
    return s;
}

ShortStr upperCase(const ShortStr& text) {
    ShortStr s = text;
    upperInPlace(s);
    return s;
}

ShortStr trimBlanks(const ShortStr& text) {
    std::string_view v = text.view();
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.remove_suffix(1);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\0')) v.remove_prefix(1);
    return ShortStr(v);
}

std::int16_t nthPos(char ch, std::string_view text, std::int16_t n) {
    if (n < 1) return 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ch) {
            if (n > 1)
                --n;
            else
                return static_cast<std::int16_t>(i + 1);
        }
    }
    return static_cast<std::int16_t>(text.size() + 1);
}

ShortStr nthField(char ch, std::string_view text, std::int16_t n) {
    if (n < 1) return {};
    const int a = nthPos(ch, text, static_cast<std::int16_t>(n - 1));
    const int b = nthPos(ch, text, n);
    if (b - 1 < a + 1) return {};
    return ShortStr(text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - 1 - a)));
}

ShortStr zeroPad3(std::uint16_t n) {
    std::string s = std::to_string(n);
    if (s.size() == 1) s = "00" + s;
    else if (s.size() == 2) s = "0" + s;
    return ShortStr(s);
}

ShortStr zeroPad2(std::uint16_t n) {
    std::string s = std::to_string(n);
    if (s.size() == 1) s = "0" + s;
    return ShortStr(s);
}

}  // namespace brondel
