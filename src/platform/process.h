// Starting a child program and waiting for it, shared by both backends.
#pragma once

#include <string>

#include "platform/machine.h"

namespace brondel {

// Runs `path` with the one argument `argument` (no shell is involved) and waits for it to end.
// 0: it ran; 8: not enough memory to start it; another value: it could not be started.
// With `endingSignal`, the wait also looks at it: once it gives a signal (one that ends this program),
// the child gets that signal too, and a child that does not end of it soon is killed, so that the
// program never waits without end and leaves no child behind on the terminal.
LaunchError spawnAndWait(const std::string& path, const std::string& argument,
                         int (*endingSignal)() = nullptr);

}  // namespace brondel
