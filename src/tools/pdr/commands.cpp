#include "tools/pdr/commands.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string_view>

#include "platform/exit.h"
#include "platform/files.h"
#include "settings/settings.h"
#include "tools/pdr/check.h"
#include "tools/pdr/encode.h"
#include "tools/pdr/forms.h"
#include "tools/pdr/help.h"
#include "tools/pdr/keys.h"
#include "tools/pdr/why.h"

namespace brondel::pdr {

namespace {

const char* dosErrorText(int code) {
    switch (code) {
    case FileNotFound: return "file not found";
    case PathNotFound: return "path not found";
    case TooManyOpenFiles: return "too many open files";
    case AccessDenied: return "access denied";
    case DiskReadError: return "read error";
    case DiskWriteError: return "write error";
    default: return "error";
    }
}

// The words of a command line after the command's name: its flags and the rest in order.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> flags;  // a flag with a value collects each value
    std::string wrong;                                      // the first word that is no flag of the command
};

// `valued` flags take the next word as their value.
Arguments parse(const std::vector<std::string>& args, std::initializer_list<std::string_view> plain,
                std::initializer_list<std::string_view> valued) {
    Arguments a;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& w = args[i];
        if (w.size() < 2 || w[0] != '-') {
            a.positional.push_back(w);
        } else if (std::find(plain.begin(), plain.end(), w) != plain.end()) {
            a.flags[w];
        } else if (std::find(valued.begin(), valued.end(), w) != valued.end() && i + 1 < args.size()) {
            a.flags[w].push_back(args[++i]);
        } else if (a.wrong.empty()) {
            a.wrong = w;
        }
    }
    return a;
}

bool wrongCount(const Arguments& a, std::size_t least, std::size_t most) {
    return !a.wrong.empty() || a.positional.size() < least || a.positional.size() > most;
}

int encodeCommand(const Arguments& a, std::ostream& err) {
    if (wrongCount(a, 2, 2)) return usage(err, "encode takes SRC.txt DEST.pdr");
    const std::string& src = a.positional[0];
    std::string text;
    if (const int rc = readWholeFile(src, text)) return ioError(err, "read", src, rc);
    const Encoded e = encodeText(text, src);
    if (!e.problems.empty()) {
        printProblems(err, e.problems);
        err << "pdr: " << a.positional[1] << " is not written\n";
        return ProblemsFound;
    }
    if (const int rc = replaceFile(a.positional[1], e.bytes))
        return ioError(err, "write", a.positional[1], rc);
    return Ok;
}

int decodeCommand(const Arguments& a, std::ostream& out, std::ostream& err) {
    if (wrongCount(a, 1, 2)) return usage(err, "decode takes [--credits] SRC.pdr [DEST.txt]");
    std::string stored;
    if (const int rc = readWholeFile(a.positional[0], stored))
        return ioError(err, "read", a.positional[0], rc);
    const std::string text = decodeText(stored, a.flags.count("--credits") > 0);
    if (a.positional.size() == 1) {
        out << text;
        return out ? Ok : UsageOrIoError;
    }
    if (const int rc = replaceFile(a.positional[1], text)) return ioError(err, "write", a.positional[1], rc);
    return Ok;
}

int keysCommand(const Arguments& a, std::ostream& err) {
    if (wrongCount(a, 2, 2)) return usage(err, "keys takes SRC.txt DEST.key");
    const std::string& src = a.positional[0];
    std::string text;
    if (const int rc = readWholeFile(src, text)) return ioError(err, "read", src, rc);
    const CompiledLayout layout = compileLayout(text, src);
    printProblems(err, layout.problems);
    if (anyError(layout.problems)) {
        err << "pdr: " << a.positional[1] << " is not written\n";
        return ProblemsFound;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(layout.bytes.data()), layout.bytes.size());
    if (const int rc = replaceFile(a.positional[1], bytes)) return ioError(err, "write", a.positional[1], rc);
    return Ok;
}

template <std::size_t N>
std::string_view asBytes(const std::array<std::uint8_t, N>& a) {
    return {reinterpret_cast<const char*>(a.data()), N};
}

int defaultsCommand(const Arguments& a, std::ostream& err) {
    if (wrongCount(a, 1, 1)) return usage(err, "defaults takes DIR [--keep]");
    const std::string prefix = a.positional[0].back() == '/' ? a.positional[0] : a.positional[0] + "/";
    std::error_code ec;
    std::filesystem::create_directories(prefix + "plugins", ec);
    const std::string cfg = prefix + SettingsFileName;
    const std::string pfg = prefix + PluginSettingsFileName;
    const bool keep = a.flags.count("--keep") > 0;
    if (!keep) {
        if (!writeSettingsFiles(prefix, defaultSettings())) {
            err << "pdr: cannot write " << cfg << " and " << pfg << "\n";
            return UsageOrIoError;
        }
        return Ok;
    }
    Settings s = defaultSettings();
    if (!fileExists(cfg)) {
        if (const int rc = replaceFile(cfg, asBytes(settingsBytes(s)))) return ioError(err, "write", cfg, rc);
    } else {
        // the plugin file mirrors the settings a user has made
        std::string bytes;
        if (readFilePrefix(cfg, Settings::Size, bytes) == 0 && bytes.size() == Settings::Size)
            s = settingsFromBytes(bytes);
    }
    if (!fileExists(pfg)) {
        if (const int rc = replaceFile(pfg, asBytes(pluginSettingsBytes(pluginSettingsOf(s)))))
            return ioError(err, "write", pfg, rc);
    }
    return Ok;
}

int checkCommand(const Arguments& a, std::ostream& out, std::ostream& err) {
    if (wrongCount(a, 1, 1)) return usage(err, "check takes DIR [--unbuilt-plugin NAME]...");
    if (!std::filesystem::is_directory(a.positional[0]))
        return ioError(err, "check", a.positional[0], PathNotFound);
    CheckOptions options;
    if (const auto it = a.flags.find("--unbuilt-plugin"); it != a.flags.end())
        options.unbuiltPlugins = it->second;
    const Problems problems = checkProgramDir(a.positional[0], options);
    printProblems(out, problems);
    return anyError(problems) ? ProblemsFound : Ok;
}

int formsCommand(const Arguments& a, std::ostream& out, std::ostream& err) {
    if (wrongCount(a, 2, 2)) return usage(err, "forms takes WORD CLASS");
    std::string whyNot;
    const std::optional<std::string> report = formsReport(a.positional[0], a.positional[1], whyNot);
    if (!report) return usage(err, whyNot);
    out << *report;
    return out ? Ok : UsageOrIoError;
}

}  // namespace

int ioError(std::ostream& err, const char* doing, const std::string& path, int code) {
    err << "pdr: cannot " << doing << " " << path << " (DOS error " << code << ", " << dosErrorText(code)
        << ")\n";
    return UsageOrIoError;
}

int usage(std::ostream& err, const std::string& what) {
    err << "pdr: " << what << "\n" << UsageLine << "\n";
    return UsageOrIoError;
}

int runPdr(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usage(err, "no command");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << helpText();
        return Ok;
    }
    if (command == "encode") return encodeCommand(parse(args, {}, {}), err);
    if (command == "decode") return decodeCommand(parse(args, {"--credits"}, {}), out, err);
    if (command == "keys") return keysCommand(parse(args, {}, {}), err);
    if (command == "defaults") return defaultsCommand(parse(args, {"--keep"}, {}), err);
    if (command == "check") return checkCommand(parse(args, {}, {"--unbuilt-plugin"}), out, err);
    if (command == "why") return whyCommand(args, std::cin, out, err);
    if (command == "forms") return formsCommand(parse(args, {}, {}), out, err);
    return usage(err, "unknown command \"" + command + "\"");
}

}  // namespace brondel::pdr
