/*
 * Sorts a command's words into flags, flag values and plain words, decides whether they suit the
 * command, and words the complaints. parseArguments prints nothing: it keeps the first word it
 * cannot place in `wrong`, and misfits turns that into the usage complaint. A command therefore
 * calls misfits right after parsing and indexes its plain words only once that has returned false.
 */
#include "tools/pdr/command_line.h"

#include <algorithm>

#include "tools/pdr/help.h"

namespace brondel::pdr {

namespace {

const char* dosErrorText(DosError code) {
    switch (code) {
    case DosError::FileNotFound: return "file not found";
    case DosError::PathNotFound: return "path not found";
    case DosError::TooManyOpenFiles: return "too many open files";
    case DosError::AccessDenied: return "access denied";
    case DosError::DiskReadError: return "read error";
    case DosError::DiskWriteError: return "write error";
    // Other codes share this text; the number that ioError prints still tells them apart.
    default: return "error";
    }
}

bool among(std::initializer_list<std::string_view> flags, const std::string& w) {
    return std::find(flags.begin(), flags.end(), w) != flags.end();
}

}  // namespace

Arguments parseArguments(const std::vector<std::string>& args, std::initializer_list<std::string_view> plain,
                         std::initializer_list<std::string_view> valued) {
    Arguments a;
    bool flags = true;
    // args[0] is the command's own name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& w = args[i];
        // The size is tested before w[0] is read. An empty word thus counts as a plain one and is
        // left for misfits to judge.
        if (!flags || w.size() < 2 || w[0] != '-') {
            a.positional.push_back(w);
        } else if (w == "--") {
            flags = false;
        } else if (among(plain, w)) {
            // Naming the key is enough to create it, with no values; has() only asks whether it
            // exists.
            a.flags[w];
        } else if (among(valued, w) && i + 1 < args.size()) {
            // The next word is taken whatever it looks like, even with a leading "-". A valued
            // flag that comes last has no value and ends up in `wrong`.
            a.flags[w].push_back(args[++i]);
        } else if (a.wrong.empty()) {
            a.wrong = w;
        }
    }
    return a;
}

bool misfits(std::ostream& err, const Arguments& a, std::size_t least, std::size_t most, const std::string& takes) {
    // The order matters: the count is checked before the words are looked at, so begin() + least
    // stays inside the list.
    if (!a.wrong.empty()) {
        usage(err, "no option " + a.wrong + "; " + takes);
    } else if (a.positional.size() < least || a.positional.size() > most) {
        usage(err, takes);
    } else if (std::any_of(a.positional.begin(), a.positional.begin() + static_cast<std::ptrdiff_t>(least),
                           [](const std::string& w) { return w.empty(); })) {
        usage(err, "an empty name names no file or folder; " + takes);
    } else {
        return false;
    }
    return true;
}

int usage(std::ostream& err, const std::string& what) {
    err << "pdr: " << what << "\n" << UsageLine << "\n";
    return UsageOrIoError;
}

int ioError(std::ostream& err, const char* doing, const std::string& path, DosError code) {
    err << "pdr: cannot " << doing << " " << path << " (DOS error " << static_cast<int>(code) << ", "
        << dosErrorText(code) << ")\n";
    return UsageOrIoError;
}

}  // namespace brondel::pdr
