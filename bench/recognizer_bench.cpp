// The keyword recognizer reads the whole dictionary in every call when nothing matches: the worst case
// of a turn. Measured on the shipped dictionary and on generated ones of 10 000 and 1 000 entries, with a
// line of 15 words and 74 characters (the longest the editor takes) that matches no entry. The words
// carry verb prefixes and endings, so every split of them is tried. A generated dictionary of one entry
// shows what a call costs beside its entries: the index of the line, and the file opened, read and
// closed.
//
// Each figure is held against a floor measured beside it (bench/paired.h): a scan against reading its
// dictionary file (bench/file_floor.h), and the 10 000 entries against the shipped dictionary's size,
// for the cost must grow no faster than the entries.
//
// The generated dictionaries are written by the data tool's encoder, filler and all, exactly as the
// build writes the shipped one. BRONDEL_BENCH_DATA=DIR measures the dictionary of the program directory
// DIR as well, for whoever grows a data set.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/recognizer.h"
#include "engine/response_file.h"
#include "file_floor.h"
#include "paired.h"
#include "platform/files.h"
#include "platform/headless/headless_machine.h"
#include "tools/pdr/encode.h"

namespace {

using namespace brondel;
using brondel::bench::readFloor;
using brondel::bench::runPaired;

constexpr std::string_view NoMatchInput =
    "nequ prexym vyqi zaqom priqa odxe naqu poxy predq qeho wami qov xach wi xe";
static_assert(NoMatchInput.size() == 74);

// A scan against reading its file (1.4 to 2.0 times it on this machine kind: a scan alone swings more
// from run to run than a turn, whose files' reading weighs more), and the call beside its entries
// against reading a file of one line (1.4 to 1.6).
constexpr double ScanBudget = 2.5;
constexpr double CallBudget = 2;
// Ten times the shipped dictionary's entries against the shipped size.
constexpr double GrowthBudget = 12;

HeadlessMachine& benchMachine() {
    static HeadlessMachine m;
    setMachine(&m);
    return m;
}

// The dictionary of the program directory `prefix`, checked to match nothing; throws with what is amiss.
void prepare(const std::string& prefix) {
    benchMachine();
    programDir = prefix;
    if (!fileExists(dataPath(DictionaryFile))) throw std::runtime_error("no dictionary in " + prefix);
    if (findKeyword(ShortStr(NoMatchInput)) != 0) throw std::runtime_error("the input matches an entry of " + prefix);
}

double timedScan(const std::string& prefix) {
    programDir = prefix;
    const ShortStr input(NoMatchInput);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(findKeyword(input));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A scan against reading its dictionary file.
void scanAgainstItsFile(benchmark::State& state, const std::string& prefix, const char* label, double budget) {
    try {
        prepare(prefix);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const std::vector<std::string> file{prefix + std::string(DictionaryFile)};
    runPaired(state, label, "its file opened, read whole and closed", budget, [&] { return timedScan(prefix); },
              [&] { return readFloor(file); });
    state.counters["entries"] = countLines(DictionaryFile);
}

// The generated dictionaries live in one temporary folder, removed when the run ends.
struct GeneratedFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("brondel-recognizer-bench-" + std::to_string(std::random_device{}()));
    std::set<int> made;
    ~GeneratedFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A dictionary of `entries` random entries over every class, none of which the input matches.
std::string generatedDictionaryDir(int entries) {
    static GeneratedFolder folder;
    const auto dir = folder.path / std::to_string(entries);
    if (folder.made.insert(entries).second) {
        std::filesystem::create_directories(dir / "zasoba");
        std::mt19937 rng(1997);
        const std::string letters = "abcdeghijklmnoprstuvyz";
        const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        const ShortStr input(NoMatchInput);
        std::string text;
        for (int written = 0; written < entries;) {
            std::string word;
            const std::size_t length = 3 + pick(8);
            for (std::size_t i = 0; i < length; ++i) word += letters[pick(letters.size())];
            if (pick(10) == 0) word += ' ' + word.substr(0, 1 + pick(word.size()));
            const std::size_t cls = pick(WordClassNames.size() + 1);
            const std::string line =
                cls == WordClassNames.size() ? word : word + "|" + std::string(WordClassNames[cls]);
            if (matchEntry(line, input).kind != MatchKind::None) continue;
            text += line + "\n";
            ++written;
        }
        const pdr::Encoded encoded = pdr::encodeText(text, "slovicka.txt");
        if (!encoded.problems.empty()) throw std::runtime_error("the generated dictionary cannot be stored");
        std::ofstream(dir / "zasoba/slovicka.pdr", std::ios::binary | std::ios::trunc) << encoded.bytes;
    }
    return dir.string() + "/";
}

std::string shippedPrefix() { return std::string(BRONDEL_STAGE_DIR) + "/"; }

void BM_FindKeywordShipped(benchmark::State& state) {
    scanAgainstItsFile(state, shippedPrefix(), "shipped dictionary, no match", ScanBudget);
}

void BM_FindKeywordGenerated(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    const std::string label = entries == 1000 ? "1 000 generated entries, no match"
                                              : "one generated entry: what a call costs beside its entries";
    scanAgainstItsFile(state, generatedDictionaryDir(entries), label.c_str(), entries == 1 ? CallBudget : ScanBudget);
}

// Ten times the shipped dictionary's entries against its size.
void BM_FindKeywordGrown(benchmark::State& state) {
    std::string grown;
    std::string shippedSize;
    int entries = 0;
    try {
        prepare(shippedPrefix());
        entries = static_cast<int>(countLines(DictionaryFile));
        grown = generatedDictionaryDir(10000);
        shippedSize = generatedDictionaryDir(entries);
        prepare(shippedSize);
        prepare(grown);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    runPaired(state, "10 000 generated entries, no match", std::to_string(entries) + " generated entries, no match",
              GrowthBudget, [&] { return timedScan(grown); }, [&] { return timedScan(shippedSize); });
}

// Only when BRONDEL_BENCH_DATA names a program directory; shown for information.
void BM_FindKeywordGiven(benchmark::State& state, const std::string& dir) {
    scanAgainstItsFile(state, dir + "/", "the dictionary of BRONDEL_BENCH_DATA, no match", 0);
}

BENCHMARK(BM_FindKeywordShipped)->UseManualTime()->MinTime(0.3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindKeywordGenerated)->Arg(1000)->Arg(1)->UseManualTime()->MinTime(0.3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindKeywordGrown)->UseManualTime()->MinTime(0.3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (const char* dir = std::getenv("BRONDEL_BENCH_DATA"); dir != nullptr && *dir != '\0')
        benchmark::RegisterBenchmark("BM_FindKeywordGiven", BM_FindKeywordGiven, std::string(dir))
            ->UseManualTime()
            ->MinTime(0.3)
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
