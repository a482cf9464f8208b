// The phrases that switch the printer transcript on and off, compared with the whole normalised input.
#pragma once

namespace brondel {

// "vytlac rozhovor" and its fellows switch printing on, "netlac rozhovor" and its fellows off.
bool runPrintPhrase();

}  // namespace brondel
