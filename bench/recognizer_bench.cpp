// The keyword recognizer reads the whole dictionary in every call when nothing matches: the worst case
// of a turn. Measured on the shipped dictionary and on generated ones of 10 000 and 1 000 entries, with a
// line of 15 words and 74 characters (the longest the editor takes) that matches no entry. The words
// carry verb prefixes and endings, so every split of them is tried. A generated dictionary of one entry
// shows what a call costs beside its entries: the index of the line, and the file opened, read and
// closed.
//
// The generated dictionaries are written by the data tool's encoder, filler and all, exactly as the
// build writes the shipped one. BRONDEL_BENCH_DATA=DIR measures the dictionary of the program directory
// DIR as well, for whoever grows a data set. Each benchmark carries its budget in microseconds as the
// counter "budget_us", which bench/report.py holds the median against.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/recognizer.h"
#include "engine/response_file.h"
#include "platform/files.h"
#include "platform/headless/headless_machine.h"
#include "tools/pdr/encode.h"

namespace {

using namespace brondel;

constexpr std::string_view NoMatchInput =
    "nequ prexym vyqi zaqom priqa odxe naqu poxy predq qeho wami qov xach wi xe";
static_assert(NoMatchInput.size() == 74);

HeadlessMachine& benchMachine() {
    static HeadlessMachine m;
    setMachine(&m);
    return m;
}

void runFindKeyword(benchmark::State& state, const std::string& prefix, const char* label,
                    double budgetMicros) {
    state.SetLabel(label);
    if (budgetMicros > 0) state.counters["budget_us"] = budgetMicros;
    benchMachine();
    programDir = prefix;
    if (!fileExists(dataPath(DictionaryFile))) {
        state.SkipWithError("no dictionary in the program directory");
        return;
    }
    const ShortStr input(NoMatchInput);
    if (findKeyword(input) != 0) {
        state.SkipWithError("the input matches an entry");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(findKeyword(input));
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

void BM_FindKeywordShipped(benchmark::State& state) {
    runFindKeyword(state, std::string(BRONDEL_STAGE_DIR) + "/", "shipped dictionary, no match", 30);
}

void BM_FindKeywordGenerated(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    // 1 000 entries in 20 us leaves the shipped dictionary room to grow within its 30
    const double budget = entries == 10000 ? 3000 : entries == 1000 ? 20 : 0;
    const std::string label = entries == 10000 ? "10 000 generated entries, no match"
                              : entries == 1000  ? "1 000 generated entries, no match"
                                                 : "one generated entry: what a call costs beside its entries";
    runFindKeyword(state, generatedDictionaryDir(entries), label.c_str(), budget);
}

// Only when BRONDEL_BENCH_DATA names a program directory.
void BM_FindKeywordGiven(benchmark::State& state, const std::string& dir) {
    runFindKeyword(state, dir + "/", "the dictionary of BRONDEL_BENCH_DATA, no match", 0);
}

BENCHMARK(BM_FindKeywordShipped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindKeywordGenerated)->Arg(10000)->Arg(1000)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (const char* dir = std::getenv("BRONDEL_BENCH_DATA"); dir != nullptr && *dir != '\0')
        benchmark::RegisterBenchmark("BM_FindKeywordGiven", BM_FindKeywordGiven, std::string(dir))
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
