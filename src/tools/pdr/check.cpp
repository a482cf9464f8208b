/*
 * Checks the data files of a program directory and returns the findings as errors and warnings,
 * with a path, a line and a message. run() first loads the listed response files into one map of
 * decoded lines, and the content checks then work from that map. Loading has to come first, since
 * a file that is not in the map reads as one without lines. Settings files, keyboard layouts and
 * plugins are looked up on disk directly. A failed check adds a problem and the run goes on.
 */
#include "tools/pdr/check.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "console/keyboard.h"
#include "console/text.h"
#include "engine/normalize.h"
#include "engine/recognizer.h"
#include "engine/response_file.h"
#include "engine/word_classes.h"
#include "platform/cp895.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "settings/settings.h"

namespace brondel::pdr {

namespace {

constexpr std::string_view Dictionary = DictionaryFile;
constexpr std::string_view PuzzleFile = "plugins/data/tajnicka/tajnicka.pdr";
constexpr std::string_view CreditsFile = "zasoba/kreditz.pdr";

// Every response file the programs open, the dictionary first.
constexpr std::array<std::string_view, 30> RequiredFiles = {
    Dictionary,
    "zasoba/slova001.pdr",
    "zasoba/slova002.pdr",
    "zasoba/slova003.pdr",
    "zasoba/plova001.pdr",
    "zasoba/plova002.pdr",
    "zasoba/plova003.pdr",
    "zasoba/standard.pdr",
    "zasoba/pstndard.pdr",
    "zasoba/cislovky.pdr",
    "zasoba/num.pdr",
    "zasoba/pnum.pdr",
    "zasoba/dianie.pdr",
    "zasoba/pdianie.pdr",
    "zasoba/dontknow.pdr",
    "zasoba/pdntknow.pdr",
    "zasoba/diagnoza.pdr",
    "zasoba/liecba.pdr",
    "zasoba/goodbye.pdr",
    "zasoba/pgoodbye.pdr",
    "zasoba/days.pdr",
    "zasoba/pdays.pdr",
    "zasoba/present.pdr",
    "zasoba/ppresent.pdr",
    "zasoba/continue.pdr",
    "zasoba/pontinue.pdr",
    "zasoba/gurzun.pdr",
    "zasoba/magyar.pdr",
    CreditsFile,
    PuzzleFile,
};

constexpr std::size_t PhraseRecord = 7;
constexpr std::size_t DayRecord = 4;
constexpr std::size_t PuzzleRowWidth = 80;

// An empty file that was read has loaded set and no lines; one that could not be read keeps loaded
// false, which lets checks skip comparisons against it. Line n of the file is lines[n - 1].
struct DataFile {
    bool loaded = false;
    std::vector<ShortStr> lines;  // decoded
};

class Checker {
public:
    // The directory ends in a slash unless it is empty, so names can simply be appended. An empty
    // one means the current directory; a slash added to it would point at the root. The options
    // are held by reference and must outlive the checker.
    Checker(const std::string& dir, const CheckOptions& options)
        : dir_(dir.empty() || dir.back() == '/' ? dir : dir + "/"), options_(options) {}

    // Good for one call, since the collected problems are moved out at the end. All response files
    // are loaded before the first content check, because the answer checks look across files: they
    // need the dictionary and the sibling answer files together.
    Problems run() {
        for (std::string_view name : RequiredFiles) load(name);
        checkDictionary();
        for (const char* mode : {"zasoba/slova", "zasoba/plova"}) checkAnswerFiles(mode);
        checkPhraseBook("zasoba/standard.pdr");
        checkPhraseBook("zasoba/pstndard.pdr");
        checkNumerals();
        checkDays("zasoba/days.pdr");
        checkDays("zasoba/pdays.pdr");
        checkPuzzles();
        checkFixedSize(SettingsFileName, Settings::Size, "settings file");
        checkFixedSize(PluginSettingsFileName, PluginSettings::Size, "plugin settings file");
        for (int k = 1; k <= 6; ++k)
            checkFixedSize("keybs/" + keyLayoutFileName(k), keyboardState.layout.size(), "keyboard layout");
        return std::move(problems_);
    }

private:
    std::string shown(std::string_view name) const { return dir_ + std::string(name); }
    void error(std::string_view file, int line, std::string message) {
        problems_.push_back({shown(file), line, std::move(message), false});
    }
    void warning(std::string_view file, int line, std::string message) {
        problems_.push_back({shown(file), line, std::move(message), true});
    }
    static std::string quoted(std::string_view cp895Text) {
        return '"' + cp895::toUtf8(cp895Text, true) + '"';
    }

    // A file that could not be loaded reads as one without lines.
    const DataFile& file(std::string_view name) const {
        static const DataFile none;
        const auto at = files_.find(name);
        return at == files_.end() ? none : at->second;
    }

    // Reads a response file the way the programs do, reporting what they would lose or stumble over.
    void load(std::string_view name) {
        // The entry is made before the read, so a file that fails stays in the map with loaded
        // false.
        DataFile& f = files_[std::string(name)];
        std::string bytes;
        const DosError rc = readWholeFile(shown(name), bytes);
        if (rc == DosError::FileNotFound || rc == DosError::PathNotFound) {
            error(name, 0, "missing");
            return;
        }
        if (rc != DosError::None) {
            error(name, 0, "cannot be read (DOS error " + std::to_string(static_cast<int>(rc)) + ")");
            return;
        }
        f.loaded = true;
        const bool credits = name == CreditsFile;
        LineReader reader(bytes);
        // pos walks the raw bytes in step with the reader, which hands out lines already cut and
        // so cannot tell their full length. Both must advance by one line per turn, or lengths and
        // line numbers would drift apart.
        std::size_t pos = 0;
        int number = 0;
        while (!reader.atEnd()) {
            ++number;
            // the line's full stored length, which the reader cuts to 255
            std::size_t length = 0;
            // CR and byte 26 stop the count; a lone LF is counted as part of the line.
            while (pos + length < bytes.size() && bytes[pos + length] != '\r' && bytes[pos + length] != 26)
                ++length;
            if (length > ShortStr::Capacity)
                error(name, number,
                      "the stored line is " + std::to_string(length) + " bytes long; only its first " +
                          std::to_string(ShortStr::Capacity) + " are read");
            pos += length;
            if (pos < bytes.size() && bytes[pos] == '\r') {
                ++pos;
                if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
            }
            const std::string_view stored = reader.readStored();
            f.lines.push_back(credits ? decodeCreditsLine(stored) : decodeLine(stored));
            // The first control code in a line is reported and the rest of that line skipped. The
            // value is held unsigned, so codes from 0x80 up do not compare as below 0x20.
            for (std::size_t i = 0; i < f.lines.back().size(); ++i) {
                const std::uint8_t b = f.lines.back().byte(i);
                if (b < 0x20 || b == 0x7F) {
                    error(name, number, "holds the control code " + std::to_string(b));
                    break;
                }
            }
        }
        // a mark at the very end is what DOS editors write; one before more bytes hides them
        const bool ownLine = pos == 0 || bytes[pos - 1] == '\r' || bytes[pos - 1] == '\n';
        if (pos < bytes.size() && bytes[pos] == 26 && pos + 1 < bytes.size())
            error(name, ownLine ? number + 1 : number,
                  "a byte 26 ends the file here; the " + std::to_string(bytes.size() - pos - 1) +
                      " bytes behind it are never read");
    }

    // Why `text` can never equal a normalised input line or a part of one; nothing when it can.
    static std::optional<std::string> neverInInput(const ShortStr& text, bool outerBlanksAllowed) {
        // The tests run in a fixed order and the first hit gives the reason, worded to follow the
        // quoted text in the caller's message. Empty text passes them all, so a caller that cares
        // must test for it.
        for (char c : text.view())
            if (Punctuation.find(c) != std::string_view::npos)
                return "holds \"" + std::string(1, c) + "\", which the normalised input never holds";
        if (lowerCase(text) != text)
            return std::string("holds a capital letter; the input is in small letters");
        if (text.view().find("  ") != std::string_view::npos) return std::string("holds two blanks in a row");
        // Class Q words and numerals may have outer blanks; phrase book keys and words of other
        // classes may not.
        if (!outerBlanksAllowed && !text.empty() && (text[0] == ' ' || text.back() == ' '))
            return std::string("begins or ends with a blank");
        return std::nullopt;
    }

    void checkDictionary() {
        const DataFile& dict = file(Dictionary);
        // The keys are views into the loaded lines, which must stay unchanged while this map
        // lives.
        std::map<std::string_view, int> firstLine;
        for (std::size_t i = 0; i < dict.lines.size(); ++i) {
            const int n = static_cast<int>(i + 1);
            const ShortStr& line = dict.lines[i];
            const ShortStr word(entryWord(line));
            const ShortStr cls(entryClassName(line));
            const bool hasBar = line.view().find('|') != std::string_view::npos;
            const bool known = entryClass(line) != WordClass::None;
            // These are warnings, since an entry without a usable class still matches by its exact
            // word. The missing bar is tested first so that it gets its own message.
            if (!hasBar)
                warning(Dictionary, n, "no \"|\" and no class: the entry matches by its exact word alone");
            else if (!known)
                warning(Dictionary, n,
                        (cls.empty() ? std::string("no class")
                                     : quoted(cls) + " is none of the fifteen classes") +
                            ": the entry matches by its exact word alone");
            // A class Q entry may match across words, so single blanks inside or around it are
            // accepted; for other classes a blank is an error.
            const bool phrase = entryClass(line) == WordClass::Q;
            if (word.empty())
                warning(Dictionary, n, "an empty word matches only a line of punctuation alone");
            else if (auto why = neverInInput(word, phrase))
                error(Dictionary, n, "the word " + quoted(word) + " " + *why + ", so it never matches");
            else if (!phrase && word.view().find(' ') != std::string_view::npos)
                error(
                    Dictionary, n,
                    "the word " + quoted(word) + " holds a blank; only a class Q entry matches across words");
            const auto [seen, fresh] = firstLine.emplace(line.view(), n);
            if (!fresh)
                warning(Dictionary, n,
                        "the same entry as line " + std::to_string(seen->second) +
                            ", which is always found first");
        }
    }

    static std::string answerName(const std::string& mode, int k) {
        return mode + "00" + std::to_string(k) + ".pdr";
    }

    void checkAnswerFiles(const std::string& mode) {
        const DataFile& dict = file(Dictionary);
        for (int k = 1; k <= 3; ++k) {
            const std::string name = answerName(mode, k);
            const DataFile& answers = file(name);
            if (!answers.loaded) continue;
            // Without the loaded test a missing dictionary would count as 0 lines and draw a
            // mismatch for any answer file that has lines. The redirect check below needs the same
            // guard, or all targets would be reported as unknown.
            if (dict.loaded && answers.lines.size() != dict.lines.size())
                error(name, 0,
                      std::to_string(answers.lines.size()) + " lines, the dictionary has " +
                          std::to_string(dict.lines.size()) + "; line n answers dictionary line n");
            for (std::size_t i = 0; i < answers.lines.size(); ++i) {
                const ShortStr& line = answers.lines[i];
                const int n = static_cast<int>(i + 1);
                if (!line.empty() && line[0] == '*') checkPlugin(name, n, line.substr(1));
                if (!line.empty() && line[0] == '#' && dict.loaded)
                    checkRedirect(mode, name, n, line.substr(1));
            }
        }
    }

    void checkPlugin(const std::string& name, int n, const ShortStr& plugin) {
        if (plugin.empty()) {
            error(name, n, "\"*\" names no plugin");
            return;
        }
        namespace fs = std::filesystem;
        // With an error code, status() reports failure through ec instead of throwing, so a failed
        // lookup does not end the run.
        std::error_code ec;
        const fs::path path = fs::path(dir_ + "plugins") / plugin.str();
        const auto st = fs::status(path, ec);
        const bool runnable =
            !ec && fs::is_regular_file(st) &&
            (st.permissions() & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
                fs::perms::none;
        if (runnable) return;
        const std::string what = "plugins/" + cp895::toUtf8(plugin.view(), true);
        const bool unbuilt = std::find(options_.unbuiltPlugins.begin(), options_.unbuiltPlugins.end(),
                                       plugin.str()) != options_.unbuiltPlugins.end();
        // The unbuilt list is consulted before existence, so a listed plugin that is present but
        // not executable also gets just the warning.
        if (unbuilt)
            warning(name, n, "the plugin " + what + " is not built");
        else if (!ec && fs::exists(st))
            error(name, n, "the plugin " + what + " is no executable file");
        else
            error(name, n, "no plugin " + what);
    }

    void checkRedirect(const std::string& mode, const std::string& name, int n, const ShortStr& target) {
        const DataFile& dict = file(Dictionary);
        // The target must equal a whole dictionary line, class part included; with duplicates the
        // first one is taken.
        const auto at = std::find(dict.lines.begin(), dict.lines.end(), target);
        if (at == dict.lines.end()) {
            error(name, n, "the redirect target " + quoted(target) + " is no line of the dictionary");
            return;
        }
        const std::size_t t = static_cast<std::size_t>(at - dict.lines.begin());
        for (int k = 1; k <= 3; ++k) {
            const std::string other = answerName(mode, k);
            const DataFile& answers = file(other);
            if (t >= answers.lines.size()) continue;
            const ShortStr& said = answers.lines[t];
            // A redirect is followed once: a # or * answer found at the target is said as plain
            // text, hence the warning.
            if (!said.empty() && (said[0] == '#' || said[0] == '*'))
                warning(name, n,
                        "the target's answer " + quoted(said) + " (" + shown(other) + ":" +
                            std::to_string(t + 1) + ") is said as it stands after a redirect");
        }
    }

    void checkRecords(std::string_view name, std::size_t size, const char* what) {
        const DataFile& f = file(name);
        // With 16 lines and records of seven, 16 % 7 = 2, so the last record is reported as having
        // 2 lines. An empty file passes.
        if (f.loaded && f.lines.size() % size != 0)
            error(name, 0,
                  std::to_string(f.lines.size()) + " lines are no whole number of " + what +
                      " records; the last one has " + std::to_string(f.lines.size() % size) + " lines");
    }

    void checkPhraseBook(std::string_view name) {
        checkRecords(name, PhraseRecord, "seven-line");
        const DataFile& f = file(name);
        for (std::size_t i = 0; i < f.lines.size(); i += PhraseRecord)
            if (auto why = neverInInput(f.lines[i], false))
                error(name, static_cast<int>(i + 1),
                      "the key " + quoted(f.lines[i]) + " " + *why + ", so it never matches");
    }

    void checkNumerals() {
        constexpr std::string_view name = "zasoba/cislovky.pdr";
        const DataFile& f = file(name);
        for (std::size_t i = 0; i < f.lines.size(); ++i)
            if (auto why = neverInInput(f.lines[i], true))
                error(name, static_cast<int>(i + 1),
                      "the numeral " + quoted(f.lines[i]) + " " + *why + ", so it never matches");
    }

    // "5.1." for 5 January: day and month without leading zeros, each followed by a full stop.
    static bool isDateKey(std::string_view key) {
        // February has 29 days because the key carries no year.
        static constexpr std::array<int, 12> Days = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int parts[2] = {0, 0};
        // The first turn reads the day, the second the month. For 31.12. the parts become 31 and
        // 12 and nothing is left; 5.1 fails in the second turn, as no full stop follows the month.
        for (int& value : parts) {
            const auto dot = key.find('.');
            if (dot == std::string_view::npos || dot == 0 || dot > 2 || key[0] == '0') return false;
            for (std::size_t i = 0; i < dot; ++i) {
                if (key[i] < '0' || key[i] > '9') return false;
                value = value * 10 + (key[i] - '0');
            }
            key.remove_prefix(dot + 1);
        }
        // The month range is tested before the month indexes Days, so month 13 cannot read past
        // the table. Leftover text, such as a year, also fails.
        return key.empty() && parts[1] >= 1 && parts[1] <= 12 && parts[0] >= 1 &&
               parts[0] <= Days[static_cast<std::size_t>(parts[1] - 1)];
    }

    void checkDays(std::string_view name) {
        checkRecords(name, DayRecord, "four-line");
        const DataFile& f = file(name);
        for (std::size_t i = 0; i < f.lines.size(); i += DayRecord)
            if (!isDateKey(f.lines[i].view()))
                error(name, static_cast<int>(i + 1),
                      "the key " + quoted(f.lines[i]) +
                          " is no date: day.month. without leading zeros, such as 5.1.");
    }

    void checkPuzzles() {
        const DataFile& f = file(PuzzleFile);
        for (std::size_t i = 0; i < f.lines.size(); ++i) {
            const ShortStr& line = f.lines[i];
            const int n = static_cast<int>(i + 1);
            if (line.view().find(':') == std::string_view::npos) {
                error(PuzzleFile, n, "no \":\" between the clue and the phrase");
                continue;
            }
            const ShortStr clue = nthField(':', line, 1);
            const ShortStr phrase = nthField(':', line, 2);
            if (phrase.empty()) error(PuzzleFile, n, "the phrase is empty");
            // Clue and phrase may share 77 characters: 40 + 37 + 3 = 80 fits, 40 + 38 + 3 = 81
            // does not.
            if (clue.size() + phrase.size() + 3 > PuzzleRowWidth)
                error(PuzzleFile, n,
                      "clue and phrase are " + std::to_string(clue.size() + phrase.size()) +
                          " characters; with \": \" they must fit on the row (at most " +
                          std::to_string(PuzzleRowWidth - 3) + ")");
        }
    }

    void checkFixedSize(const std::string& name, std::size_t size, const char* what) {
        std::string bytes;
        // Asking for one byte more than expected is enough to tell a longer file from an exact one
        // without reading it whole. Too short is an error; too long is a warning, as the extra
        // bytes go unread.
        const DosError rc = readFilePrefix(shown(name), size + 1, bytes);
        if (rc == DosError::FileNotFound || rc == DosError::PathNotFound)
            error(name, 0, "missing");
        else if (rc != DosError::None)
            error(name, 0, "cannot be read (DOS error " + std::to_string(static_cast<int>(rc)) + ")");
        else if (bytes.size() < size)
            error(name, 0,
                  "a " + std::string(what) + " has " + std::to_string(size) + " bytes, this one " +
                      std::to_string(bytes.size()));
        else if (bytes.size() > size)
            warning(name, 0,
                    "a " + std::string(what) + " has " + std::to_string(size) +
                        " bytes; the ones behind them are never read");
    }

    std::string dir_;
    const CheckOptions& options_;
    std::map<std::string, DataFile, std::less<>> files_;
    Problems problems_;
};

}  // namespace

// The temporary checker lives until run() has returned, so its reference to options stays valid
// throughout.
Problems checkProgramDir(const std::string& dir, const CheckOptions& options) {
    return Checker(dir, options).run();
}

}  // namespace brondel::pdr
