// The turn benchmark as the browser edition runs it: the data set of its program directory held in
// the module's memory (src/platform/web/held_files.h), as the web machine holds it.
#include "platform/files.h"
#include "platform/web/held_files.h"

namespace {

brondel::HeldFiles held;

const bool holding = [] {
    held.hold(BRONDEL_STAGE_DIR "/", {"zasoba"});
    brondel::heldFileReader = [](const std::string& path, std::size_t limit, std::string& out) {
        return held.read(path, limit, out);
    };
    brondel::heldFileView = [](const std::string& path, std::string_view& bytes) { return held.view(path, bytes); };
    return true;
}();

}  // namespace
