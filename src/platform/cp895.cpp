/*
 * Translates between code page bytes, Unicode code points and UTF-8. Two constant tables serve
 * both directions: glyph indexes them by byte, and fromUnicode searches them for a character and
 * returns its position as the byte. On top of these, typedBytes falls back to a plain spelling
 * when a character has no byte, and toUtf8 chains glyph and utf8 over a whole text. nextCodePoint
 * goes the other way, taking UTF-8 apart one character at a time.
 */
#include "platform/cp895.h"

#include <array>

namespace brondel::cp895 {

namespace {

// 0x00-0x1F as the PC draws them
constexpr std::array<char32_t, 32> LowGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// 0x80-0xFF
constexpr std::array<char32_t, 128> HighGlyphs = {
    // 80
    U'Č', U'ü', U'é', U'ď', U'ä', U'Ď', U'Ť', U'č', U'ě', U'Ě', U'Ĺ', U'Í', U'ľ', U'ĺ', U'Ä', U'Á',
    // 90
    U'É', U'ž', U'Ž', U'ô', U'ö', U'Ó', U'ů', U'Ú', U'ý', U'Ö', U'Ü', U'Š', U'Ľ', U'Ý', U'Ř', U'ť',
    // A0
    U'á', U'í', U'ó', U'ú', U'ň', U'Ň', U'Ů', U'Ô', U'š', U'ř', U'ŕ', U'Ŕ', U'¼', U'§', U'«', U'»',
    // B0 (code page 437 from here on)
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    // C0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    // D0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // E0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    // F0
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U' ',
};

}  // namespace

char32_t glyph(std::uint8_t byte) {
    if (byte < 0x20) return LowGlyphs[byte];
    if (byte < 0x7F) return byte;
    if (byte == 0x7F) return U'\u2302';
    // The table starts at 0x80, so byte 0x8C reads entry 12, which is ľ.
    return HighGlyphs[byte - 0x80];
}

std::optional<std::uint8_t> fromUnicode(char32_t c, bool withGlyphs) {
    if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
    // The upper half is searched before the control glyphs because § stands in both tables, at
    // 0x15 and at 0xAD. Found here first, it becomes 0xAD even when control glyphs are allowed.
    for (std::size_t i = 0; i < HighGlyphs.size(); ++i) {
        if (i == 0x7F) break;  // 0xFF is a blank, never stored from text
        if (HighGlyphs[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    }
    if (withGlyphs) {
        for (std::size_t i = 1; i < LowGlyphs.size(); ++i)
            if (LowGlyphs[i] == c) return static_cast<std::uint8_t>(i);
        if (c == U'\u2302') return 0x7F;
    }
    // Tab, newline and the zero character end here too, with or without glyphs: the low table
    // lists the pictures of the control codes, not the codes.
    return std::nullopt;
}

// The views point at string literals, so they stay valid for the whole run of the program.
std::string_view plainCounterpart(char32_t c) {
    switch (c) {
    case U'\u2026': return "...";  // …
    case U'\u201E':                // „
    case U'\u201C':                // “
    case U'\u201D': return "\"";   // ”
    case U'\u201A':                // ‚
    case U'\u2018':                // ‘
    case U'\u2019': return "'";    // ’
    case U'\u2013':                // –
    case U'\u2014': return "-";    // —
    case U'\u00A0': return " ";    // the non-breaking space
    case U'\u20AC': return "EUR";  // €
    default: return {};
    }
}

std::string typedBytes(char32_t c) {
    // The byte comes first, so « stays a character of the code page. Control glyphs are not asked
    // for: a typed bullet (U+2022) must not turn into control code 7.
    if (const auto b = fromUnicode(c)) return std::string(1, static_cast<char>(*b));
    return std::string(plainCounterpart(c));
}

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Six bits go into each following byte: █ (U+2588) splits into 2, 0x16 and 0x08, giving E2
        // 96 88.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string toUtf8(std::string_view text, bool glyphs) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // A plain char may be signed, and then a letter from the upper half would be negative and
        // fail the comparison with 0x80.
        const auto b = static_cast<std::uint8_t>(ch);
        if (b >= 0x80 || (glyphs && (b < 0x20 || b == 0x7F)))
            out += utf8(glyph(b));
        else
            out += ch;
    }
    return out;
}

// Each failure on non-empty input consumes one byte, so a loop over broken text still moves
// forward and can pick up at the next good character. Empty input also gives nullopt but consumes
// nothing, so a loop has to test for it itself.
std::optional<char32_t> nextCodePoint(std::string_view& in) {
    if (in.empty()) return std::nullopt;
    const auto b0 = static_cast<std::uint8_t>(in[0]);
    int length;
    char32_t cp;
    if (b0 < 0x80) {
        in.remove_prefix(1);
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
    } else {
        in.remove_prefix(1);
        return std::nullopt;
    }
    if (in.size() < static_cast<std::size_t>(length)) {
        in.remove_prefix(1);
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<std::uint8_t>(in[static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80) {
            in.remove_prefix(1);
            return std::nullopt;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by sequence length, the smallest value that needs that many bytes. C0 AF decodes to
    // 0x2F, below 0x80, and is refused as overlong.
    static constexpr char32_t Minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < Minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        in.remove_prefix(1);
        return std::nullopt;
    }
    in.remove_prefix(static_cast<std::size_t>(length));
    return cp;
}

}  // namespace brondel::cp895
