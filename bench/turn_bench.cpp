// One turn of a visit, from the line the editor returns to the first character of the answer: the line
// normalised, the user's line recorded, the checks that come before the answer chain (dot-commands,
// repetition, print phrases, joke modes), and the chain itself - phrase book, keywords, numerals,
// don't-know - with every response file read afresh, as always. The random event that may come first is
// left out: it is a line of its own.
//
// Three data sets: the shipped one of the program directory, and a generated one of 10 000 dictionary
// entries with answer files to match, once with a line that reaches the don't-know answers and once
// with a line whose last word matches only the last entry, whose answer redirects to the entry before
// it: the whole dictionary read twice and two answer files read to their ends.
//
// The pauses of the typing effect cost nothing here. `say` reseeds the generator after every character
// it places, so the turn's first look at the clock is the moment its first character stands on the
// screen; that is where the figure stops. Each benchmark carries its budget in microseconds as the
// counter "budget_us", which bench/report.py holds the median against.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

namespace {

using namespace brondel;
using Clock = std::chrono::steady_clock;

// Waits return at once and leave no record behind, so that a long run measures the turn and not a
// growing vector of pauses.
class BenchMachine : public HeadlessMachine {
public:
    void wait(std::uint32_t) override {}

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

// Ten words of Slovak shape, most of them around stems that no dictionary holds: every word is cut by
// the recognizer into prefix, stem and ending every way it can be, the letters let many entries through
// to the full comparison, and yet nothing matches, however the shipped dictionary grows.
constexpr std::string_view DontKnowLine = "Ked frndolka zbrdlila trumbel, grzavy cmuchel ho hned potom prekvajdil.";
constexpr std::string_view LastEntryLine = "ked frndolka zbrdlila trumbel grzavy cmuchel ho hned potom kvardlou";
constexpr std::string_view LastEntry = "kvardla|Z";

enum class Reach { DontKnow, LastEntryRedirected };

// What the line reaches in the data set, checked before any figure is taken: a figure of a turn that
// ends somewhere else would measure the wrong thing.
std::string reachError(std::string_view typed, Reach reach) {
    currentInput = normalizeInput(ShortStr(typed));
    const std::uint16_t entry = findKeyword(currentInput);
    if (reach == Reach::DontKnow) {
        if (answerStandard()) return "the line has a phrase-book answer";
        if (entry != 0) return "the line matches dictionary entry " + std::to_string(entry);
        if (answerNumeral()) return "the line has a numeral answer";
        return {};
    }
    const std::uint16_t entries = countLines(DictionaryFile);
    if (entry != entries) return "the line does not match the last dictionary entry";
    for (const char* k : {"001", "002", "003"}) {
        const ShortStr answer = lineAt(std::string("zasoba/slova") + k + ".pdr", entries);
        if (answer.empty() || answer[0] != '#') return "the last entry's answers do not redirect";
    }
    return {};
}

enum class StopAt { FirstCharacter, WholeAnswer };

// The data set made (or found) and the line checked against it; an error stops the benchmark with
// what went wrong instead of ending the run.
std::string prepare(const std::function<std::string()>& dataSet, std::string_view typed, Reach reach) {
    try {
        startVisit(dataSet());
        if (!fileExists(dataPath(DictionaryFile))) return "no data set in the program directory";
        return reachError(typed, reach);
    } catch (const RuntimeError& e) {
        return "run-time error " + std::to_string(static_cast<int>(e.code)) + ": " + e.fileName;
    } catch (const std::exception& e) {
        return e.what();
    }
}

void runTurn(benchmark::State& state, const std::function<std::string()>& dataSet, std::string_view typed,
             Reach reach, StopAt stop) {
    if (const std::string error = prepare(dataSet, typed, reach); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    BenchMachine& m = benchMachine();
    const ShortStr line(typed);
    for (auto _ : state) {
        repetitionState = RepetitionState{};
        setCursor(0, Video::Rows - 1);
        m.watch();
        const Clock::time_point start = Clock::now();
        takeTurn(line);
        const Clock::time_point end = stop == StopAt::FirstCharacter ? m.firstCharacter() : Clock::now();
        if (!m.sawFirstCharacter()) {
            state.SkipWithError("the turn said nothing, or looked at the clock before its first character");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["entries"] = countLines(DictionaryFile);
}

// --- the generated data set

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
std::string generatedDir(int entries) {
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

std::string shippedDir() { return std::string(BRONDEL_STAGE_DIR) + "/"; }
std::string generated10000() { return generatedDir(10000); }

void withBudget(benchmark::State& state, const char* label, double budgetMicros) {
    state.SetLabel(label);
    if (budgetMicros > 0) state.counters["budget_us"] = budgetMicros;
}

void BM_TurnShipped(benchmark::State& state) {
    withBudget(state, "turn, shipped data, 10 words to don't-know", 50);
    runTurn(state, shippedDir, DontKnowLine, Reach::DontKnow, StopAt::FirstCharacter);
}

void BM_TurnGenerated(benchmark::State& state) {
    withBudget(state, "turn, 10 000 entries, 10 words to don't-know", 5000);
    runTurn(state, generated10000, DontKnowLine, Reach::DontKnow, StopAt::FirstCharacter);
}

void BM_TurnGeneratedLastEntry(benchmark::State& state) {
    withBudget(state, "turn, 10 000 entries, last entry redirected", 5000);
    runTurn(state, generated10000, LastEntryLine, Reach::LastEntryRedirected, StopAt::FirstCharacter);
}

// The whole answer drawn as well (one of the shipped don't-know lines, drawn at random), pauses
// skipped: the work the typing effect spreads over its pauses.
void BM_TurnShippedWholeAnswer(benchmark::State& state) {
    withBudget(state, "turn and its whole answer drawn, shipped data", 0);
    runTurn(state, shippedDir, DontKnowLine, Reach::DontKnow, StopAt::WholeAnswer);
}

BENCHMARK(BM_TurnShipped)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnGenerated)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnGeneratedLastEntry)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnShippedWholeAnswer)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
