// The hidden dot-commands: clear the screen, the time, the funeral, and the switches of the three joke
// modes. They look at the line as typed, lower-cased and nothing else.
#pragma once

#include "console/short_str.h"

namespace brondel {

// The line as typed, lower-cased and otherwise untouched, against every command; true when one matched.
bool runDotCommand(const ShortStr& raw);
// The funeral of the patient (".pohreb", patient mode only); brings the repetition level back to 0.
void holdFuneral();

}  // namespace brondel
