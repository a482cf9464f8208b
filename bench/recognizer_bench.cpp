// The keyword recognizer reads the whole dictionary in every call when nothing matches: the worst case
// of a turn. Measured on the shipped dictionary and on a generated one of 10 000 entries, with a line of
// 15 words and 74 characters (the longest the editor takes) that matches no entry. The words carry
// verb prefixes and endings, so every split of them is tried.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "engine/recognizer.h"
#include "engine/response_file.h"
#include "platform/files.h"
#include "platform/headless/headless_machine.h"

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

void runFindKeyword(benchmark::State& state, const std::string& prefix) {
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

void BM_FindKeywordShipped(benchmark::State& state) {
    runFindKeyword(state, std::string(BRONDEL_STAGE_DIR) + "/");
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
        std::ofstream out(dir / "zasoba/slovicka.pdr", std::ios::binary | std::ios::trunc);
        for (int written = 0; written < entries;) {
            std::string word;
            const std::size_t length = 3 + pick(8);
            for (std::size_t i = 0; i < length; ++i) word += letters[pick(letters.size())];
            if (pick(10) == 0) word += " " + word.substr(0, 1 + pick(word.size()));
            const std::size_t cls = pick(WordClassNames.size() + 1);
            const std::string line =
                cls == WordClassNames.size() ? word : word + "|" + std::string(WordClassNames[cls]);
            if (matchEntry(line, input).kind != MatchKind::None) continue;
            for (const char c : line) out << static_cast<char>(static_cast<std::uint8_t>(c) + ScrambleOffset);
            out << "\r\n";
            ++written;
        }
    }
    return dir.string() + "/";
}

// 10 000 entries is the large case; the smaller sizes show what a call costs beside its entries.
void BM_FindKeywordGenerated(benchmark::State& state) {
    runFindKeyword(state, generatedDictionaryDir(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_FindKeywordShipped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindKeywordGenerated)->Arg(10000)->Arg(500)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
