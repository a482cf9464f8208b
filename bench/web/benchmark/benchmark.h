// The part of Google Benchmark's interface the turn benchmark uses, for building it with emscripten,
// where the library is not to be had: each benchmark that --benchmark_filter lets through runs in
// repetitions of a fixed number of iterations timed by the benchmark itself (manual time), and the
// median repetition is printed as one line of JSON, as bench/web_figures.py reads it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace benchmark {

// The empty asm emits no instruction, but claims to read `value` and touch memory, so the compiler
// must really compute the value and cannot drop the work behind it.
template <class T>
inline void DoNotOptimize(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond };

class State {
public:
    explicit State(int iterations) : left_(iterations) {}

    // The constructor and destructor written out make the type non-trivial, which keeps compilers
    // from warning about the unused `_` in `for (auto _ : state)`.
    struct Value {
        Value() {}
        ~Value() {}
    };
    struct Iterator {
        State* state;
        Value operator*() const { return {}; }
        Iterator& operator++() {
            --state->left_;
            return *this;
        }
        // The other operand is ignored, as begin() and end() are alike: the count left in State
        // decides. It is tested before each pass, so State(2000) gives 2000 passes, State(0) none,
        // and a skip ends the loop at the next test.
        bool operator!=(const Iterator&) const { return state->left_ > 0 && !state->skipped_; }
    };
    Iterator begin() { return {this}; }
    Iterator end() { return {this}; }

    void SetIterationTime(double seconds) {
        seconds_ += seconds;
        ++timed_;
    }
    void SetLabel(const std::string& label) { label_ = label; }
    // Only marks the state and copies the message; the benchmark function runs on until it returns
    // by itself.
    void SkipWithError(const char* message) {
        skipped_ = true;
        error_ = message;
    }

    std::map<std::string, double> counters;

    // The mean over the passes that reported a time, 0 when none did.
    double secondsPerIteration() const { return timed_ ? seconds_ / timed_ : 0; }
    const std::string& label() const { return label_; }
    bool skipped() const { return skipped_; }
    const std::string& error() const { return error_; }

private:
    int left_;
    int timed_ = 0;
    double seconds_ = 0;
    bool skipped_ = false;
    std::string label_;
    std::string error_;
};

// The setters take the calls chained to BENCHMARK and change nothing: runAll fixes the iterations
// and prints microseconds.
class Benchmark {
public:
    Benchmark* UseManualTime() { return this; }
    Benchmark* MinTime(double) { return this; }
    Benchmark* Unit(TimeUnit) { return this; }
};

namespace internal {

struct Registered {
    std::string name;
    std::function<void(State&)> run;
};

// Built on first use, so it is ready for registrations that run during static initialisation.
inline std::vector<Registered>& registry() {
    static std::vector<Registered> all;
    return all;
}

inline Benchmark* add(const char* name, void (*fn)(State&)) {
    static Benchmark chain;
    registry().push_back({name, fn});
    return &chain;
}

inline int runAll(int argc, char** argv) {
    std::string filter = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--benchmark_filter=", 0) == 0) filter = arg.substr(19);
    }
    constexpr int Repetitions = 5;
    constexpr int Iterations = 2000;
    for (const Registered& b : registry()) {
        // The suffix is added before the filter is tried, so a filter may name it too.
        const std::string name = b.name + "/manual_time";
        if (!std::regex_search(name, std::regex(filter))) continue;
        std::vector<double> times;
        State last(0);
        for (int r = 0; r < Repetitions; ++r) {
            // A fresh State each time, so no time carries over from one repetition to the next.
            State state(Iterations);
            b.run(state);
            last = state;
            if (state.skipped()) break;
            times.push_back(state.secondsPerIteration() * 1e6);
        }
        if (last.skipped()) {
            std::printf("{\"name\": \"%s\", \"error_message\": \"%s\"}\n", name.c_str(), last.error().c_str());
            continue;
        }
        std::sort(times.begin(), times.end());
        // Sorted times 7, 7, 8, 9, 12 give the median 8 (index 5 / 2 = 2) and the best 7.
        std::printf("{\"name\": \"%s\", \"label\": \"%s\", \"median_us\": %.3f, \"best_us\": %.3f}\n", name.c_str(),
                    last.label().c_str(), times[times.size() / 2], times.front());
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace internal
}  // namespace benchmark

#define BRONDEL_BENCHMARK_JOIN(a, b) a##b
#define BRONDEL_BENCHMARK_NAME(line) BRONDEL_BENCHMARK_JOIN(registered_benchmark_, line)
#define BENCHMARK(fn) \
    [[maybe_unused]] static ::benchmark::Benchmark* BRONDEL_BENCHMARK_NAME(__LINE__) = ::benchmark::internal::add(#fn, fn)
#define BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return ::benchmark::internal::runAll(argc, argv); }
