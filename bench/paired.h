// A figure held against its floor, both measured by turns in the same run: one of each an iteration,
// their order swapped every time, so that whatever else the machine does in those moments weighs on
// both alike. The benchmark's time is the figure's; its counters carry the medians of both, the
// median ratio of a pair and the ratio's budget, and its label the figure and the floor split at "|" (bench/report.py).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace brondel::bench {

inline double medianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// `figure` and `floor` each take one measurement and return it in seconds; either may throw
// std::exception, which stops the benchmark with its message. A budget of 0 is shown for information.
template <class Figure, class Floor>
void runPaired(benchmark::State& state, const std::string& figureLabel, const std::string& floorLabel, double budget,
               Figure figure, Floor floor) {
    std::vector<double> figures;
    std::vector<double> floors;
    bool floorFirst = false;
    try {
        for (auto _ : state) {
            double f = 0;
            double g = 0;
            if (floorFirst) {
                g = floor();
                f = figure();
            } else {
                f = figure();
                g = floor();
            }
            floorFirst = !floorFirst;
            figures.push_back(f);
            floors.push_back(g);
            state.SetIterationTime(f);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // The ratio is the median of each pair's own: a pair is taken within a few hundred microseconds,
    // so a spell of load on a shared machine weighs on both of its halves, where it would weigh on
    // the medians of the halves apart as it fell.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < figures.size(); ++i)
        if (floors[i] > 0) ratios.push_back(figures[i] / floors[i]);
    state.SetLabel(figureLabel + "|" + floorLabel);
    state.counters["figure_us"] = medianOf(figures) * 1e6;
    state.counters["floor_us"] = medianOf(floors) * 1e6;
    state.counters["ratio"] = medianOf(ratios);
    if (budget > 0) state.counters["budget_ratio"] = budget;
}

}  // namespace brondel::bench
