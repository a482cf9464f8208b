// One turn of a visit (bench/turn.h), each figure held against a floor measured beside it in the same
// run (bench/paired.h):
//
// - a turn on the shipped data that reaches the don't-know answers, to its answer's first character and
//   to the end of its whole answer, against reading the files it reads (bench/file_floor.h);
// - turns on a generated data set of 10 000 dictionary entries with answer files to match, once to the
//   don't-know answers and once to the last entry, whose answer redirects to the entry before it (the
//   whole dictionary read twice and two answer files read to their ends), each against the same turn
//   on a generated data set of the shipped dictionary's size: the cost must grow no faster than the
//   entries.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "file_floor.h"
#include "paired.h"
#include "turn.h"

namespace {

using namespace brondel::bench;

// Ten times the shipped dictionary's entries against the shipped size: a little more than ten, for
// what a turn costs beside its entries grows less.
constexpr double GrowthBudget = 12;

void turnAgainstItsFiles(benchmark::State& state, const char* label, StopAt stop, double budget) {
    std::vector<std::string> files;
    try {
        prepareVisit(shippedDir(), DontKnowLine, Reach::DontKnow);
        files = dontKnowTurnFiles();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    runPaired(state, label, "its " + std::to_string(files.size()) + " files opened, read whole and closed", budget,
              [&] { return timedTurn(DontKnowLine, stop); }, [&] { return readFloor(files); });
}

void BM_TurnShipped(benchmark::State& state) {
    turnAgainstItsFiles(state, "turn, shipped data, 10 words to don't-know", StopAt::FirstCharacter, 1.5);
}

// The whole answer drawn as well (one of the shipped don't-know lines, drawn at random), pauses
// skipped: the work the typing effect spreads over its pauses.
void BM_TurnShippedWholeAnswer(benchmark::State& state) {
    turnAgainstItsFiles(state, "turn and its whole answer drawn, shipped data", StopAt::WholeAnswer, 1.7);
}

void grownAgainstShippedSize(benchmark::State& state, const char* label, std::string_view typed, Reach reach) {
    std::string grown;
    std::string shippedSize;
    int entries = 0;
    try {
        entries = shippedEntries();
        grown = generatedDir(10000);
        shippedSize = generatedDir(entries);
        prepareVisit(shippedSize, typed, reach);
        prepareVisit(grown, typed, reach);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const auto turnIn = [typed](const std::string& dir) {
        useDataSet(dir);
        return timedTurn(typed, StopAt::FirstCharacter);
    };
    runPaired(state, label, "the same turn, " + std::to_string(entries) + " generated entries", GrowthBudget,
              [&] { return turnIn(grown); }, [&] { return turnIn(shippedSize); });
}

void BM_TurnGenerated(benchmark::State& state) {
    grownAgainstShippedSize(state, "turn, 10 000 entries, 10 words to don't-know", DontKnowLine, Reach::DontKnow);
}

void BM_TurnGeneratedLastEntry(benchmark::State& state) {
    grownAgainstShippedSize(state, "turn, 10 000 entries, last entry redirected", LastEntryLine,
                            Reach::LastEntryRedirected);
}

BENCHMARK(BM_TurnShipped)->UseManualTime()->MinTime(0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnShippedWholeAnswer)->UseManualTime()->MinTime(0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnGenerated)->UseManualTime()->MinTime(0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnGeneratedLastEntry)->UseManualTime()->MinTime(0.5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
