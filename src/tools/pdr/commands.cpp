/*
 * Picks a command by the first word, has the rest sorted with the flags that command knows, and
 * returns its exit code. Commands that convert a file share one path: check the words, read the
 * whole source, convert in memory, report problems, and only then write, so data with errors
 * leaves the target as it was. Results go to `out` and complaints to `err`. `why` is the exception
 * in the dispatch: it gets the raw words and standard input.
 */
#include "tools/pdr/commands.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>

#include "brondel_version.h"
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

// The source file of a command that compiles one, read to its end: what the user names as input may
// be a pipe from another program.
bool readSource(const std::string& src, std::string& text, std::ostream& err) {
    // When this returns false the complaint is already written, so a caller only has to return
    // UsageOrIoError.
    const DosError rc = readAnyFile(src, text);
    if (rc != DosError::None) ioError(err, "read", src, rc);
    return rc == DosError::None;
}

// The result is already an exit code, complaint included, so a command can return it as its own.
int writeTarget(const std::string& dest, std::string_view bytes, std::ostream& err) {
    const DosError rc = replaceFile(dest, bytes);
    return rc == DosError::None ? Ok : ioError(err, "write", dest, rc);
}

// Exit code 1, not 2: the data is at fault, not the command line or the disk.
int notWritten(const std::string& dest, std::ostream& err) {
    err << "pdr: " << dest << " is not written\n";
    return ProblemsFound;
}

int encodeCommand(const Arguments& a, std::ostream& err) {
    if (misfits(err, a, 2, 2, "encode takes SRC.txt DEST.pdr")) return UsageOrIoError;
    const std::string& src = a.positional[0];
    std::string text;
    if (!readSource(src, text, err)) return UsageOrIoError;
    // The source's name goes along so that a problem can be reported with its place, as in
    // bad.txt:2.
    const Encoded e = encodeText(text, src);
    // Any problem at all stops the writing here, while keysCommand lets warnings pass.
    if (!e.problems.empty()) {
        printProblems(err, e.problems);
        return notWritten(a.positional[1], err);
    }
    return writeTarget(a.positional[1], e.bytes, err);
}

int decodeCommand(const Arguments& a, std::ostream& out, std::ostream& err) {
    if (misfits(err, a, 1, 2, "decode takes [--credits] SRC.pdr [DEST.txt]")) return UsageOrIoError;
    std::string stored;
    if (!readSource(a.positional[0], stored, err)) return UsageOrIoError;
    const std::string text = decodeText(stored, a.has("--credits"));
    if (a.positional.size() == 1) {
        out << text;
        // A stream that failed while printing shows only in the exit code; no message is added.
        return out ? Ok : UsageOrIoError;
    }
    return writeTarget(a.positional[1], text, err);
}

// The view does not own the bytes, so the array must outlive it. A temporary array passed inside a
// call lasts until that whole statement ends, which is long enough for writeTarget. The size is N,
// so zero bytes are kept.
template <std::size_t N>
std::string_view asBytes(const std::array<std::uint8_t, N>& a) {
    return {reinterpret_cast<const char*>(a.data()), N};
}

int keysCommand(const Arguments& a, std::ostream& err) {
    if (misfits(err, a, 2, 2, "keys takes SRC.txt DEST.key")) return UsageOrIoError;
    const std::string& src = a.positional[0];
    std::string text;
    if (!readSource(src, text, err)) return UsageOrIoError;
    const CompiledLayout layout = compileLayout(text, src);
    // Printed before errors are asked for, because warnings must be seen even when the layout is
    // written.
    printProblems(err, layout.problems);
    if (anyError(layout.problems)) return notWritten(a.positional[1], err);
    return writeTarget(a.positional[1], asBytes(layout.bytes), err);
}

int defaultsCommand(const Arguments& a, std::ostream& err) {
    if (misfits(err, a, 1, 1, "defaults takes DIR [--keep]")) return UsageOrIoError;
    // back() needs a word that is not empty, which misfits has just ensured. "stage" becomes
    // "stage/", and "stage/" stays as it is.
    const std::string prefix = a.positional[0].back() == '/' ? a.positional[0] : a.positional[0] + "/";
    std::error_code ec;
    // Creates DIR along with DIR/plugins and accepts folders that already exist. The error code
    // only keeps this from throwing; a folder that could not be made shows up when a file in it is
    // written.
    std::filesystem::create_directories(prefix + "plugins", ec);
    const std::string cfg = prefix + SettingsFileName;
    const std::string pfg = prefix + PluginSettingsFileName;
    // Without --keep both files are written anew, whatever was there.
    if (!a.has("--keep")) {
        if (!writeSettingsFiles(prefix, defaultSettings())) {
            err << "pdr: cannot write " << cfg << " and " << pfg << "\n";
            return UsageOrIoError;
        }
        return Ok;
    }
    // With --keep each file is judged by itself: one that exists is left alone, one that is
    // missing is written.
    Settings s = defaultSettings();
    if (!fileExists(cfg)) {
        if (writeTarget(cfg, asBytes(settingsBytes(s)), err) != Ok) return UsageOrIoError;
    } else {
        // the plugin file mirrors the settings a user has made
        std::string bytes;
        // Only a full Settings::Size bytes are taken over. If the file cannot be read or is too
        // short, s keeps the defaults and the file itself stays untouched.
        if (readFilePrefix(cfg, Settings::Size, bytes) == DosError::None && bytes.size() == Settings::Size)
            s = settingsFromBytes(bytes);
    }
    // An existing plugin file is kept even when it does not match s.
    if (!fileExists(pfg)) return writeTarget(pfg, asBytes(pluginSettingsBytes(pluginSettingsOf(s))), err);
    return Ok;
}

int checkCommand(const Arguments& a, std::ostream& out, std::ostream& err) {
    if (misfits(err, a, 1, 1, "check takes DIR [--unbuilt-plugin NAME]...")) return UsageOrIoError;
    // Without this test a mistyped DIR would pass for a data set with every file missing, and end
    // with 1 instead of 2.
    if (!std::filesystem::is_directory(a.positional[0]))
        return ioError(err, "check", a.positional[0], DosError::PathNotFound);
    CheckOptions options;
    // The flag may be repeated; each use adds one name to the list.
    if (const auto it = a.flags.find("--unbuilt-plugin"); it != a.flags.end())
        options.unbuiltPlugins = it->second;
    const Problems problems = checkProgramDir(a.positional[0], options);
    // The problems are what this command is asked for, so they go to `out`; encode and keys print
    // theirs to `err`.
    printProblems(out, problems);
    return anyError(problems) ? ProblemsFound : Ok;
}

int formsCommand(const Arguments& a, std::ostream& out, std::ostream& err) {
    if (misfits(err, a, 2, 2, "forms takes WORD CLASS")) return UsageOrIoError;
    std::string whyNot;
    // With no report, whyNot holds the reason, which is printed with the usage line.
    const std::optional<std::string> report = formsReport(a.positional[0], a.positional[1], whyNot);
    if (!report) return usage(err, whyNot);
    out << *report;
    return out ? Ok : UsageOrIoError;
}

}  // namespace

int runPdr(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Must come before args[0] is read.
    if (args.empty()) return usage(err, "no command");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << helpText();
        return Ok;
    }
    if (command == "--version") {
        out << "pdr " << BrondelVersion << "\n";
        return Ok;
    }
    // The lists given to parseArguments are all the flags a command accepts; any other is refused
    // by misfits inside the command.
    if (command == "encode") return encodeCommand(parseArguments(args, {}), err);
    if (command == "decode") return decodeCommand(parseArguments(args, {"--credits"}), out, err);
    if (command == "keys") return keysCommand(parseArguments(args, {}), err);
    if (command == "defaults") return defaultsCommand(parseArguments(args, {"--keep"}), err);
    if (command == "check") return checkCommand(parseArguments(args, {}, {"--unbuilt-plugin"}), out, err);
    if (command == "why") return whyCommand(args, std::cin, out, err);
    if (command == "forms") return formsCommand(parseArguments(args, {}), out, err);
    return usage(err, "unknown command \"" + command + "\"");
}

}  // namespace brondel::pdr
