// The key codes the keyboard delivers through DOS and the BIOS, named once for every reader of keys:
// a character byte, or an extended key (a function or cursor key) as 0 followed by its scan code.
#pragma once

#include <cstdint>

namespace brondel {

namespace key {
inline constexpr std::uint8_t Extended = 0;  // the first of an extended key's two codes
inline constexpr std::uint8_t CtrlC = 3;
inline constexpr std::uint8_t Backspace = 8;
inline constexpr std::uint8_t Enter = 13;
inline constexpr std::uint8_t Escape = 27;
// What the line editor makes of an extended key it has dealt with: a code it never inserts.
inline constexpr std::uint8_t EditorConsumed = 254;
}  // namespace key

// Scan codes of the extended keys the programs care about: a few keys of their own, then the grey
// cursor block in the order of its codes.
namespace scan {
inline constexpr std::uint8_t CtrlAt = 3, ShiftTab = 15, F1 = 59, F10 = 68;
inline constexpr std::uint8_t Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                              PageDown = 81, Insert = 82, Delete = 83;
}  // namespace scan

}  // namespace brondel
