// Two implementations of the same job timed in one benchmark: every iteration runs both,
// the order swapping from one iteration to the next so neither always finds warm caches.
// The medians and their ratio are kept as counters and printed again at the end of the run.
// Work done in this thread alone is timed by the thread's CPU clock, so other programs on a
// shared machine do not decide the ratio; work that waits on another thread or process (a
// fetch) is timed by the wall clock. Between the sides, outside the timed span, the heap's
// freed small blocks are merged: otherwise the first large allocation of one side pays for
// merging the many small blocks the other side freed.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <time.h>

#include <cstdlib>

namespace Bench {

struct RatioLine
{
    std::string name;
    double ours = 0;     // median seconds of the program's side
    double baseline = 0; // median seconds of the baseline
    std::string baselineName;
    double goal = 0; // the baseline/ours ratio wanted (0: none); a smaller ratio is a miss
    double within = 0; // instead of goal: ours may take at most this many times the baseline
};

// A bound on one figure that is not a pair of sides (the growth of a cost with the page).
struct LimitLine
{
    std::string name;
    double value = 0;
    double limit = 0; // the value must not exceed it
};

inline std::vector<LimitLine>& Limits()
{
    static std::vector<LimitLine> lines;
    return lines;
}

// Records (or replaces) the figure `name`, met when value <= limit.
inline void Limit(const std::string& name, double value, double limit)
{
    for (LimitLine& l : Limits())
        if (l.name == name) {
            l = {name, value, limit};
            return;
        }
    Limits().push_back({name, value, limit});
}

inline std::vector<RatioLine>& Ratios()
{
    static std::vector<RatioLine> lines;
    return lines;
}

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

enum class Timing { ThreadCpu, Wall };

// Tidies the heap between timed spans (see the file's head).
inline void TidyHeap()
{
    // A request above the small sizes makes glibc merge the freed small blocks first;
    // unlike malloc_trim it gives no memory back, so no side pays page faults for it.
    void* block = std::malloc(64 * 1024);
    benchmark::DoNotOptimize(block);
    std::free(block);
}

inline double Seconds(Timing timing)
{
    if (timing == Timing::Wall)
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Records (or replaces) the medians of one pair.
inline void Record(const RatioLine& line)
{
    for (RatioLine& r : Ratios())
        if (r.name == line.name && r.baselineName == line.baselineName) {
            r = line;
            return;
        }
    Ratios().push_back(line);
}

// Runs ours and baseline alternately while the state asks; records the medians.
// goal > 0 states the wanted speed-up of ours over the baseline (baseline / ours).
template <class Ours, class Baseline>
void Alternate(benchmark::State& state, const std::string& name, const std::string& baselineName, double goal,
               Ours ours, Baseline baseline, Timing timing = Timing::ThreadCpu)
{
    std::vector<double> a, b;
    bool oursFirst = true;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const bool runOurs = (side == 0) == oursFirst;
            const double t0 = Seconds(timing);
            if (runOurs)
                benchmark::DoNotOptimize(ours());
            else
                benchmark::DoNotOptimize(baseline());
            (runOurs ? a : b).push_back(Seconds(timing) - t0);
            state.PauseTiming();
            TidyHeap();
            state.ResumeTiming();
        }
        oursFirst = !oursFirst;
    }
    const double ma = Median(a), mb = Median(b);
    state.counters["ours_ms"] = ma * 1e3;
    state.counters["base_ms"] = mb * 1e3;
    state.counters["speedup"] = ma > 0 ? mb / ma : 0;
    // The library calls a benchmark more than once while it sizes the run: the last call,
    // the longest, is the one kept.
    Record({name, ma, mb, baselineName, goal});
}

// Prints every recorded pair with its ratio and whether the goal is met.
inline void PrintRatios()
{
    for (const RatioLine& r : Ratios()) {
        const double speedup = r.ours > 0 ? r.baseline / r.ours : 0;
        std::printf("%-44s ours %9.3f ms  %s %9.3f ms  ours is %6.2fx the baseline's speed", r.name.c_str(),
                    r.ours * 1e3, r.baselineName.c_str(), r.baseline * 1e3, speedup);
        if (r.goal > 0)
            std::printf("  (goal >= %.2fx: %s)", r.goal, speedup >= r.goal ? "met" : "MISSED");
        if (r.within > 0)
            std::printf("  (goal: within %.2fx of it: %s)", r.within,
                        r.baseline > 0 && r.ours <= r.within * r.baseline ? "met" : "MISSED");
        std::printf("\n");
    }
    for (const LimitLine& l : Limits())
        std::printf("%-44s %9.2f  (goal <= %.2f: %s)\n", l.name.c_str(), l.value, l.limit,
                    l.value <= l.limit ? "met" : "MISSED");
    std::fflush(stdout);
}

// Stops the benchmark with a message when the two sides did not produce the same result.
inline bool SameResult(benchmark::State& state, bool same, const std::string& what)
{
    if (!same) {
        std::fprintf(stderr, "results differ: %s\n", what.c_str());
        state.SkipWithError(("results differ: " + what).c_str());
    }
    return same;
}

} // namespace Bench
