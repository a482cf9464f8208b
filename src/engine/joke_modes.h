// The joke modes a visit can be in. The dot-commands switch all three; the greeting switches the
// nonsense mode on by itself on Friday the 13th and on 1 April. Several may be on at once: the
// swearing mode answers first, then the Hungarian one, then the nonsense one.
#pragma once

namespace brondel {

struct JokeModes {
    bool nonsenseMode = false;
    bool swearingMode = false;
    bool hungarianMode = false;
};

inline JokeModes jokeModes;

}  // namespace brondel
