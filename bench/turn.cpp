#include "turn.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>

#include "console/keyboard.h"
#include "console/screen.h"
#include "engine/answers.h"
#include "engine/normalize.h"
#include "engine/numerals.h"
#include "engine/phrase_book.h"
#include "engine/recognizer.h"
#include "engine/responders.h"
#include "engine/response_file.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/headless/headless_machine.h"
#include "settings/settings.h"
#include "tools/pdr/encode.h"
#include "visit/conversation.h"
#include "visit/dot_commands.h"
#include "visit/repetition.h"
#include "visit/transcript.h"

namespace brondel::bench {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::string_view LastEntry = "kvardla|Z";

// Waits return at once and leave no record behind, so that a long run measures the turn and not a
// growing vector of pauses.
class BenchMachine : public HeadlessMachine {
public:
    void wait(std::uint32_t) override {}
    // the terminal keeps no record of the lines said either
    void lineSaid(std::string_view) override {}

    TimeOfDay timeOfDay() override {
        if (watching_) {
            firstCharacter_ = Clock::now();
            watching_ = false;
            charactersPlaced_ = video().cursorColumn() - startColumn_;
        }
        return HeadlessMachine::timeOfDay();
    }

    // From here on the next look at the clock marks the first character of the answer.
    void watch() {
        watching_ = true;
        startColumn_ = video().cursorColumn();
        charactersPlaced_ = -1;
    }
    bool sawFirstCharacter() const { return !watching_ && charactersPlaced_ == 1; }
    Clock::time_point firstCharacter() const { return firstCharacter_; }

private:
    bool watching_ = false;
    int startColumn_ = 0;
    int charactersPlaced_ = -1;
    Clock::time_point firstCharacter_;
};

BenchMachine& benchMachine() {
    static BenchMachine m;
    setMachine(&m);
    return m;
}

// A fresh visit in a program directory, with the settings of a first start.
void startVisit(const std::string& dir) {
    benchMachine();
    programDir = dir;
    settings = defaultSettings();
    screenState = ScreenState{};
    screenState.echo = echoLine;
    setSayColour(settings.dufoColour);
    transcriptState = TranscriptState{};
    conversationState = ConversationState{};
    repetitionState = RepetitionState{};
    answerHooks = AnswerHooks{};
    answerHooks.redirectMissed = answerDontKnow;
    responderState.visitPrice = BasePrice;
}

// The turn as the conversation loop takes it, from the returned line on.
void takeTurn(const ShortStr& typed) {
    currentInput = typed;
    conversationState.rawInput = currentInput;
    currentInput = normalizeInput(currentInput);
    const ShortStr& raw = conversationState.rawInput;
    recordUserLine(raw);
    if (runDotCommand(raw) || checkRepetition()) return;
    answerTurn();
}

// What the line reaches in the data set, checked before any figure is taken: a figure of a turn that
// ends somewhere else would measure the wrong thing.
std::string reachError(std::string_view typed, Reach reach) {
    currentInput = normalizeInput(ShortStr(typed));
    const std::uint32_t entry = findKeyword(currentInput);
    if (reach == Reach::DontKnow) {
        if (answerStandard()) return "the line has a phrase-book answer";
        if (entry != 0) return "the line matches dictionary entry " + std::to_string(entry);
        if (answerNumeral()) return "the line has a numeral answer";
        return {};
    }
    const std::uint32_t entries = countLines(DictionaryFile);
    if (entry != entries) return "the line does not match the last dictionary entry";
    for (const char* k : {"001", "002", "003"}) {
        const ShortStr answer = lineAt(std::string("zasoba/slova") + k + ".pdr", entries);
        if (answer.empty() || answer[0] != '#') return "the last entry's answers do not redirect";
    }
    return {};
}

// The folder lives as long as the run and is removed when it ends.
struct GeneratedFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("brondel-turn-bench-" + std::to_string(std::random_device{}()));
    ~GeneratedFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void writeEncoded(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    const pdr::Encoded encoded = pdr::encodeText(text, file.filename().string());
    if (!encoded.problems.empty()) throw std::runtime_error("cannot encode " + file.string());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << encoded.bytes;
}

// The shipped data set with its dictionary and answer files replaced by `entries` generated ones. The
// words open with the letters of the input's words as often as not, so that the recognizer's quick
// look at an entry's first letters lets them through to the full comparison; no entry but the last
// matches either line, and the last is LastEntry.
std::string makeGeneratedDir(int entries) {
    static GeneratedFolder folder;
    static std::set<int> made;
    const std::filesystem::path dir = folder.path / std::to_string(entries);
    if (!made.insert(entries).second) return dir.string() + "/";

    std::filesystem::create_directories(dir / "zasoba");
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(BRONDEL_STAGE_DIR) / "zasoba"))
        std::filesystem::copy_file(f.path(), dir / "zasoba" / f.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);

    std::mt19937 rng(1997);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const std::string letters = "abcdeghijklmnoprstuvyz";
    const ShortStr dontKnow = normalizeInput(ShortStr(DontKnowLine));
    const ShortStr lastEntry(LastEntryLine);
    std::vector<std::string> openings;
    for (std::size_t start = 0; start < lastEntry.size();) {
        std::size_t end = lastEntry.view().find(' ', start);
        if (end == std::string_view::npos) end = lastEntry.size();
        if (end - start >= 2) openings.emplace_back(lastEntry.view().substr(start, 2));
        start = end + 1;
    }
    const auto randomWord = [&] {
        std::string w = pick(2) == 0 ? openings[pick(openings.size())] : "";
        const std::size_t length = 3 + pick(8);
        while (w.size() < length) w += letters[pick(letters.size())];
        return w;
    };

    std::vector<std::string> dictionary;
    std::set<std::string> seen{std::string(LastEntry)};
    while (dictionary.size() + 1 < static_cast<std::size_t>(entries)) {
        std::string word = randomWord();
        const std::size_t cls = pick(WordClassNames.size() + 1);
        if (cls < WordClassNames.size() && WordClassNames[cls] == "Q") word += " " + randomWord();
        const std::string line = cls == WordClassNames.size() ? word : word + "|" + std::string(WordClassNames[cls]);
        if (!seen.insert(line).second) continue;
        if (matchEntry(line, dontKnow).kind != MatchKind::None || matchEntry(line, lastEntry).kind != MatchKind::None)
            continue;
        dictionary.push_back(line);
    }
    dictionary.emplace_back(LastEntry);
    writeEncoded(dir / "zasoba/slovicka.pdr", dictionary);

    for (const char* k : {"001", "002", "003"}) {
        std::vector<std::string> answers;
        for (std::size_t n = 1; n < dictionary.size(); ++n) {
            std::string a;
            const std::size_t length = 20 + pick(50);
            while (a.size() < length) {
                if (!a.empty()) a += ' ';
                a += randomWord();
            }
            a[0] = static_cast<char>(a[0] - 'a' + 'A');
            answers.push_back(a + ".");
        }
        answers.push_back("#" + dictionary[dictionary.size() - 2]);
        writeEncoded(dir / "zasoba" / (std::string("slova") + k + ".pdr"), answers);
    }
    return dir.string() + "/";
}

}  // namespace

std::string generatedDir(int entries) { return makeGeneratedDir(entries); }

std::string shippedDir() { return std::string(BRONDEL_STAGE_DIR) + "/"; }

int shippedEntries() {
    programDir = shippedDir();
    return static_cast<int>(countLines(DictionaryFile));
}

void prepareVisit(const std::string& dir, std::string_view typed, Reach reach) {
    try {
        startVisit(dir);
        if (!fileExists(dataPath(DictionaryFile))) throw std::runtime_error("no data set in " + dir);
        if (const std::string error = reachError(typed, reach); !error.empty())
            throw std::runtime_error(error + " in " + dir);
    } catch (const RuntimeError& e) {
        throw std::runtime_error("run-time error " + std::to_string(static_cast<int>(e.code)) + ": " + e.fileName);
    }
}

void useDataSet(const std::string& dir) { programDir = dir; }

double timedTurn(std::string_view typed, StopAt stop) {
    BenchMachine& m = benchMachine();
    const ShortStr line(typed);
    repetitionState = RepetitionState{};
    setCursor(0, Video::Rows - 1);
    m.watch();
    const Clock::time_point start = Clock::now();
    takeTurn(line);
    const Clock::time_point end = stop == StopAt::FirstCharacter ? m.firstCharacter() : Clock::now();
    if (!m.sawFirstCharacter())
        throw std::runtime_error("the turn said nothing, or looked at the clock before its first character");
    return std::chrono::duration<double>(end - start).count();
}

std::vector<std::string> dontKnowTurnFiles() {
    std::vector<std::string> files;
    for (const std::string_view name : {roleFile("zasoba/standard.pdr", "zasoba/pstndard.pdr"), DictionaryFile,
                                        std::string_view("zasoba/cislovky.pdr"),
                                        roleFile("zasoba/dontknow.pdr", "zasoba/pdntknow.pdr")})
        files.push_back(dataPath(name));
    return files;
}

}  // namespace brondel::bench
