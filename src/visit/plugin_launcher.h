// The plugin launcher: an answer line "*name" runs plugins/name with the program directory as its only
// argument, and the visit resumes with a continue line.
#pragma once

#include "console/short_str.h"

namespace brondel {

void launchPlugin(const ShortStr& name);

}  // namespace brondel
