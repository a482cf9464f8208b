// Terminal keys as the PC keyboard delivers them through DOS: a character byte, or an extended key
// (function and cursor keys) as 0 followed by its scan code. Terminals send bytes: UTF-8 characters,
// control codes and escape sequences; the decoder here turns those bytes into DOS key codes and knows
// nothing of the terminal itself, so it can be tested alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace brondel {

struct DosKey {
    std::uint8_t code = 0;  // the character (CP895), or the scan code of an extended key
    bool extended = false;  // delivered as 0, then `code`
    friend bool operator==(const DosKey&, const DosKey&) = default;
};

// How long an unfinished escape sequence may wait for its next byte before the ESC that started it
// counts as the ESC key. Terminals send a whole sequence at once, so a few milliseconds are plenty and
// a person never notices them.
inline constexpr int EscapeDelayMs = 20;

class KeyDecoder {
public:
    // Takes the bytes the terminal sent; the keys they complete are appended to `out`. Bytes that end in
    // the middle of an escape sequence or of a UTF-8 character are kept for the next call.
    void feed(std::string_view bytes, std::vector<DosKey>& out);
    // Whether bytes are held back waiting for the rest of a sequence, or a terminal's string is still
    // being dropped (the quiet ends it, should its end never come).
    bool pending() const { return !held_.empty() || inString_; }
    // The terminal stayed quiet for EscapeDelayMs: what is held back is decided now (a lone ESC is the
    // ESC key; a broken-off UTF-8 character is dropped).
    void timeout(std::vector<DosKey>& out);
    // Forgets everything held back (the keyboard buffer was flushed).
    void reset();

private:
    enum class Step { Done, NeedMore };
    Step decodeOne(std::string_view& in, bool final, std::vector<DosKey>& out);
    Step decodeEscape(std::string_view& in, bool final, std::vector<DosKey>& out);
    Step skipString(std::string_view& in, bool final);

    std::string held_;
    bool afterCR_ = false;     // a LF right after a CR belongs to the same Enter
    bool discarding_ = false;  // inside a sequence too long to be a key, until its last byte
    bool inString_ = false;    // inside a terminal's string (OSC, DCS, APC), until its end
};

}  // namespace brondel
