// What the web machine asks of the page, implemented in web_library.js. The two that wait
// (brondel_web_await_key and brondel_web_sleep) return to the browser while they wait and resume the
// program afterwards (emscripten's ASYNCIFY), so the programs above keep their blocking reads and pauses.
#pragma once

#include <cstdint>

extern "C" {
// The 2,000 cells {character, attribute} and the cursor, to be drawn.
void brondel_web_present(const std::uint8_t* cells, int column, int row, int cursorStart, int cursorEnd);
// The next queued key (page_keys.h), or -1 when none is waiting.
int brondel_web_take_key();
// Returns when a key is waiting.
void brondel_web_await_key();
void brondel_web_flush_keys();
// Returns after `milliseconds`.
void brondel_web_sleep(double milliseconds);
// A line that `say` draws (CP895, up to its first CR), for the page's screen-reader region.
void brondel_web_said(const std::uint8_t* text, int length);
// Files may have been written: the page keeps the program directory's writable files.
void brondel_web_persist();
// The program has ended with this exit code.
void brondel_web_ended(int code);
}
