// brondel's start-up and shutdown: the launch-token check, the program directory, the settings and the
// keyboard layout, the role and its colours, the screen, the virus check, the printer and the log, the
// repetition history, the greeting, the conversation, and the last key.
#pragma once

#include <string>
#include <vector>

namespace brondel {

// The program's run, from the access check to the last key. `args` are the command-line parameters
// without the program's name. Ends by returning (exit code 0) or through ProgramExit / RuntimeError.
void runBrondel(const std::vector<std::string>& args);

// Step 1: the launch tokens; false means the refusal was shown.
bool accessGranted(const std::vector<std::string>& args);
void showRefusal();
// Steps 2 to 8: program directory, settings, layout, role and colours, screen, keyboard flush.
void prepareVisit(const std::vector<std::string>& args);
// Step 10: the transcript echo of every line said, and the printer header when automatic printing is on
// and the printer answers.
void prepareTranscript();
// Shutdown: the log closed, the last key, the flush, the cursor shown again.
void finishVisit();

}  // namespace brondel
