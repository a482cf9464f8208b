/*
 * Folds byte for byte through foldChar, so a text keeps its length and sameFolded can turn down
 * texts of unequal size before comparing letters.
 */
#include "console/folding.h"

namespace brondel {

ShortStr foldDiacritics(const ShortStr& text) {
    ShortStr folded = text;
    for (std::size_t i = 0; i < folded.size(); ++i) folded[i] = foldChar(folded[i]);
    return folded;
}

bool sameFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldChar(a[i]) != foldChar(b[i])) return false;
    return true;
}

}  // namespace brondel
