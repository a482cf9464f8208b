// kredity: the credits scroll up from the bottom of a black screen, line by line at a steady pace,
// stopping for a key after every 24 lines and once more at the end.
#pragma once

#include <string>

namespace brondel {

// Relative to the current directory: the viewer needs no program directory.
inline constexpr const char* CreditsFileName = "zasoba/kreditz.pdr";

// A marker that decodes to this draws its line in light green, any other in green.
inline constexpr char BrightMarker = '$';
inline constexpr int LinesPerScreen = 24;
inline constexpr int CreditsColumn = 1;
inline constexpr std::uint16_t CreditsPause = 300;

// Stands in for an empty line: a stored marker and thirteen stored blanks, drawn black on black.
std::string emptyLineFiller();

// The whole program.
void runKredity();
// The viewer over the credits file at `path`; a file that cannot be read leaves the screen black.
void showCredits(const std::string& path);

}  // namespace brondel
