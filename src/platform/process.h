// Starting a child program and waiting for it, shared by both backends.
#pragma once

#include <string>

#include "platform/machine.h"

namespace brondel {

// Runs `path` with the one argument `argument` (no shell is involved) and waits for it to end.
// 0: it ran; 8: not enough memory to start it; another value: it could not be started.
LaunchError spawnAndWait(const std::string& path, const std::string& argument);

}  // namespace brondel
