#include "platform/posix/terminal_keys.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/cp895.h"

namespace brondel {

namespace {

constexpr char Esc = 0x1B;
// Sequences longer than this are no key any terminal sends; they are dropped instead of held.
constexpr std::size_t LongestSequence = 32;

// The modifier number of xterm-style sequences (1 + shift 1, alt 2, ctrl 4, meta 8).
struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

Modifiers modifiersOf(int xtermModifier) {
    const int bits = xtermModifier > 1 ? xtermModifier - 1 : 0;
    return Modifiers{(bits & 1) != 0, (bits & (2 | 8)) != 0, (bits & 4) != 0};
}

// F1 to F12 with the BIOS codes of their shifted, control and alt forms.
std::optional<std::uint8_t> functionKey(int n, Modifiers m) {
    if (n >= 1 && n <= 10) {
        const int base = m.ctrl ? 93 : m.alt ? 103 : m.shift ? 83 : 58;
        return static_cast<std::uint8_t>(base + n);
    }
    if (n == 11 || n == 12) {
        const int base = m.ctrl ? 137 : m.alt ? 139 : m.shift ? 135 : 133;
        return static_cast<std::uint8_t>(base + n - 11);
    }
    return std::nullopt;
}

enum class Cursor { Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete };

// The grey cursor block: plain (shift gives the same), control, alt.
std::uint8_t cursorKey(Cursor k, Modifiers m) {
    struct Codes {
        std::uint8_t plain, ctrl, alt;
    };
    static constexpr std::array<Codes, 10> Table = {{
        {scan::Home, 119, 151},
        {scan::Up, 141, 152},
        {scan::PageUp, 132, 153},
        {scan::Left, 115, 155},
        {scan::Right, 116, 157},
        {scan::End, 117, 159},
        {scan::Down, 145, 154},
        {scan::PageDown, 118, 161},
        {scan::Insert, 146, 162},
        {scan::Delete, 147, 163},
    }};
    const Codes& c = Table[static_cast<std::size_t>(k)];
    return m.ctrl ? c.ctrl : m.alt ? c.alt : c.plain;
}

// The key of a "CSI n ~" sequence (n as VT220, xterm and rxvt number them).
std::optional<std::uint8_t> tildeKey(int n, Modifiers m) {
    switch (n) {
    case 1:
    case 7:
        return cursorKey(Cursor::Home, m);
    case 2:
        return cursorKey(Cursor::Insert, m);
    case 3:
        return cursorKey(Cursor::Delete, m);
    case 4:
    case 8:
        return cursorKey(Cursor::End, m);
    case 5:
        return cursorKey(Cursor::PageUp, m);
    case 6:
        return cursorKey(Cursor::PageDown, m);
    case 11: case 12: case 13: case 14: case 15:
        return functionKey(n - 10, m);
    case 17: case 18: case 19: case 20: case 21:
        return functionKey(n - 11, m);
    case 23:
    case 24:
        return functionKey(n - 12, m);
    default:
        return std::nullopt;
    }
}

// The key named by the last letter of "CSI 1;m X" / "SS3 X" (arrows, Home, End, F1-F4).
std::optional<std::uint8_t> letterKey(char final, Modifiers m) {
    switch (final) {
    case 'A': return cursorKey(Cursor::Up, m);
    case 'B': return cursorKey(Cursor::Down, m);
    case 'C': return cursorKey(Cursor::Right, m);
    case 'D': return cursorKey(Cursor::Left, m);
    case 'H': return cursorKey(Cursor::Home, m);
    case 'F': return cursorKey(Cursor::End, m);
    case 'P': return functionKey(1, m);
    case 'Q': return functionKey(2, m);
    case 'R': return functionKey(3, m);
    case 'S': return functionKey(4, m);
    default: return std::nullopt;
    }
}

// ESC followed by a character is that character with Alt (xterm's meta-sends-escape); the BIOS gives
// Alt with a letter, a digit or a few signs as an extended key.
std::optional<std::uint8_t> altKey(char c) {
    // the letters in the order of their scan codes, from Q = 16; the gaps are other keys
    static constexpr std::string_view Letters{"qwertyuiop....asdfghjkl.....zxcvbnm"};
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') {
        const auto at = Letters.find(c);
        return static_cast<std::uint8_t>(16 + at);
    }
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
    switch (c) {
    case '0': return 129;
    case '-': return 130;
    case '=': return 131;
    case '[': return 26;
    case ']': return 27;
    case ';': return 39;
    case '\'': return 40;
    case '`': return 41;
    case '\\': return 43;
    case ',': return 51;
    case '.': return 52;
    case '/': return 53;
    default: return std::nullopt;
    }
}

// Keypad keys in application mode (SS3 p ... y and the operators) stand for their characters.
std::optional<char> keypadCharacter(char final) {
    if (final >= 'p' && final <= 'y') return static_cast<char>('0' + (final - 'p'));
    switch (final) {
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    default: return std::nullopt;
    }
}

void push(std::vector<DosKey>& out, std::optional<std::uint8_t> scanCode) {
    if (scanCode) out.push_back(DosKey{*scanCode, true});
}

std::vector<int> parameters(std::string_view text) {
    std::vector<int> params;
    int value = -1;
    for (char c : text) {
        if (c == ';') {
            params.push_back(value);
            value = -1;
        } else if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            if (value > 9999) value = 9999;
        }
    }
    params.push_back(value);
    return params;
}

int parameter(const std::vector<int>& params, std::size_t i, int fallback) {
    return i < params.size() && params[i] >= 0 ? params[i] : fallback;
}

// The length of a UTF-8 sequence from its first byte; 0 for a byte that cannot start one.
std::size_t utf8Length(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<DosKey>& out) {
    std::string buffer = std::move(held_);
    held_.clear();
    buffer.append(bytes);
    std::string_view in = buffer;
    while (!in.empty()) {
        if (decodeOne(in, false, out) == Step::NeedMore) break;
    }
    held_.assign(in);
}

void KeyDecoder::timeout(std::vector<DosKey>& out) {
    std::string buffer = std::move(held_);
    held_.clear();
    std::string_view in = buffer;
    while (!in.empty()) decodeOne(in, true, out);
    // a terminal sends its string in one go: a string still open after the quiet has lost its end
    inString_ = false;
}

void KeyDecoder::reset() {
    held_.clear();
    afterCR_ = false;
    discarding_ = false;
    inString_ = false;
}

KeyDecoder::Step KeyDecoder::skipString(std::string_view& in, bool final) {
    while (!in.empty()) {
        const char c = in[0];
        if (c == '\a') {
            in.remove_prefix(1);
            inString_ = false;
            return Step::Done;
        }
        if (c == Esc) {
            if (in.size() < 2) {
                if (!final) return Step::NeedMore;
                in.remove_prefix(1);  // the string's end broken off
                inString_ = false;
                return Step::Done;
            }
            // ESC \ ends the string; any other sequence cuts it short and is read as itself
            if (in[1] == '\\') in.remove_prefix(2);
            inString_ = false;
            return Step::Done;
        }
        in.remove_prefix(1);
    }
    return Step::Done;
}

KeyDecoder::Step KeyDecoder::decodeOne(std::string_view& in, bool final, std::vector<DosKey>& out) {
    if (inString_) return skipString(in, final);
    const auto b = static_cast<std::uint8_t>(in[0]);
    if (discarding_) {
        if (b >= 0x20 && b <= 0x7E) {
            in.remove_prefix(1);
            if (b >= 0x40) discarding_ = false;  // its final byte
            return Step::Done;
        }
        discarding_ = false;
    }
    const bool wasAfterCR = afterCR_;
    afterCR_ = false;
    if (b == Esc) return decodeEscape(in, final, out);
    if (b < 0x80) {
        in.remove_prefix(1);
        switch (b) {
        case 0x00:  // Ctrl-@ (Ctrl-Space): the BIOS gives it as an extended key
            out.push_back(DosKey{scan::CtrlAt, true});
            break;
        case 0x7F:  // the terminal's Backspace (^?), and ^H, are both the PC's Backspace
        case 0x08:
            out.push_back(DosKey{key::Backspace, false});
            break;
        case '\r':
            afterCR_ = true;
            out.push_back(DosKey{key::Enter, false});
            break;
        case '\n':
            if (!wasAfterCR) out.push_back(DosKey{key::Enter, false});
            break;
        default:
            out.push_back(DosKey{b, false});
            break;
        }
        return Step::Done;
    }
    const std::size_t length = utf8Length(b);
    if (length == 0) {
        in.remove_prefix(1);
        return Step::Done;
    }
    if (in.size() < length) {
        for (std::size_t i = 1; i < in.size(); ++i) {
            if ((static_cast<std::uint8_t>(in[i]) & 0xC0) != 0x80) {
                in.remove_prefix(1);  // broken off by another character: drop the lead byte
                return Step::Done;
            }
        }
        if (!final) return Step::NeedMore;
        in.remove_prefix(1);
        return Step::Done;
    }
    // a typographic character arrives as the keys of its plain counterpart ("..." for the ellipsis)
    if (const auto cp = cp895::nextCodePoint(in))
        for (const char byte : cp895::typedBytes(*cp))
            out.push_back(DosKey{static_cast<std::uint8_t>(byte), false});
    return Step::Done;
}

KeyDecoder::Step KeyDecoder::decodeEscape(std::string_view& in, bool final, std::vector<DosKey>& out) {
    // what is left when the sequence turns out to be none: the ESC key, or Alt with the next character
    const auto escapeKey = [&]() {
        if (in.size() >= 2 && in[1] != Esc) {
            if (const auto alt = altKey(in[1])) {
                out.push_back(DosKey{*alt, true});
                in.remove_prefix(2);
                return Step::Done;
            }
        }
        out.push_back(DosKey{key::Escape, false});
        in.remove_prefix(1);
        return Step::Done;
    };
    const auto unfinished = [&]() { return final ? escapeKey() : Step::NeedMore; };

    if (in.size() < 2) return unfinished();
    const char kind = in[1];
    // The strings a terminal reports in: OSC (colours, titles, the clipboard), DCS (settings, its name
    // and version) and APC (graphics), ended by BEL or ESC \. ESC with one of these alone is still
    // Alt with its key, once the terminal is quiet.
    if (kind == ']' || kind == 'P' || kind == '_') {
        if (in.size() < 3) return unfinished();
        in.remove_prefix(2);
        inString_ = true;
        return Step::Done;
    }
    if (kind != '[' && kind != 'O') return escapeKey();

    if (kind == 'O') {
        // SS3: an optional modifier digit, then one letter
        std::size_t i = 2;
        while (i < in.size() && in[i] >= '0' && in[i] <= '9' && i < 4) ++i;
        if (i >= in.size()) return unfinished();
        const char last = in[i];
        if (last < 0x40 || last > 0x7E) return escapeKey();
        const Modifiers m = modifiersOf(i > 2 ? parameters(in.substr(2, i - 2))[0] : 1);
        in.remove_prefix(i + 1);
        if (last == 'M') {
            out.push_back(DosKey{key::Enter, false});  // the keypad's Enter
        } else if (const auto c = keypadCharacter(last)) {
            out.push_back(DosKey{static_cast<std::uint8_t>(*c), false});
        } else if (last >= 'a' && last <= 'd') {  // rxvt: control with an arrow
            push(out, letterKey(static_cast<char>(last - 'a' + 'A'), Modifiers{false, false, true}));
        } else {
            push(out, letterKey(last, m));
        }
        return Step::Done;
    }

    // CSI
    if (in.size() < 3) return unfinished();
    if (in[2] == 'M') {  // an X10 mouse report: its button, column and row follow as three raw bytes
        constexpr std::size_t ReportLength = 6;
        if (in.size() < ReportLength && !final) return Step::NeedMore;
        in.remove_prefix(std::min(in.size(), ReportLength));
        return Step::Done;
    }
    if (in[2] == '[') {  // the Linux console's F1 to F5: CSI [ A ... E
        if (in.size() < 4) return unfinished();
        const char last = in[3];
        in.remove_prefix(4);
        if (last >= 'A' && last <= 'E') push(out, functionKey(last - 'A' + 1, Modifiers{}));
        return Step::Done;
    }
    std::size_t i = 2;
    bool privateMarker = false;
    while (i < in.size() && i < LongestSequence) {
        const auto c = static_cast<std::uint8_t>(in[i]);
        if (c >= 0x30 && c <= 0x3F) {
            if (c >= 0x3C) privateMarker = true;  // < = > ? : reports and mouse, no keys
            ++i;
        } else if (c == '$' && i > 2) {
            break;  // rxvt's shifted keys end in $
        } else if (c >= 0x20 && c <= 0x2F) {
            ++i;
        } else {
            break;
        }
    }
    if (i >= LongestSequence) {  // no key is that long: drop it to its end
        in.remove_prefix(i);
        discarding_ = true;
        return Step::Done;
    }
    if (i >= in.size()) return unfinished();
    const auto last = static_cast<std::uint8_t>(in[i]);
    if (last != '$' && (last < 0x40 || last > 0x7E)) {
        in.remove_prefix(i);  // broken off: drop the malformed part, keep what follows
        return Step::Done;
    }
    const std::vector<int> params = parameters(in.substr(2, i - 2));
    in.remove_prefix(i + 1);
    if (privateMarker) return Step::Done;

    switch (last) {
    case '~':
        push(out, tildeKey(parameter(params, 0, 0), modifiersOf(parameter(params, 1, 1))));
        break;
    case '$':  // rxvt: shift
        push(out, tildeKey(parameter(params, 0, 0), modifiersOf(2)));
        break;
    case '^':  // rxvt: control
        push(out, tildeKey(parameter(params, 0, 0), modifiersOf(5)));
        break;
    case '@':  // rxvt: control and shift
        push(out, tildeKey(parameter(params, 0, 0), modifiersOf(6)));
        break;
    case 'Z':
        out.push_back(DosKey{scan::ShiftTab, true});
        break;
    case 'a': case 'b': case 'c': case 'd':  // rxvt: shift with an arrow
        push(out, letterKey(static_cast<char>(last - 'a' + 'A'), Modifiers{}));
        break;
    default:
        push(out, letterKey(static_cast<char>(last),
                            modifiersOf(params.size() >= 2 ? parameter(params, 1, 1) : 1)));
        break;
    }
    return Step::Done;
}

}  // namespace brondel
