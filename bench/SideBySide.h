// Two implementations of the same job timed in one benchmark: every iteration runs both,
// the order swapping from one iteration to the next so neither always finds warm caches.
// The medians and their ratio are kept as counters and printed again at the end of the run.
// Work done in this thread alone is timed by the thread's CPU clock, so other programs on a
// shared machine do not decide the ratio; work that waits on another thread or process (a
// fetch) is timed by the wall clock. Before each side, the first included, outside the timed
// span, the heap is tidied: otherwise a side pays for merging the many small blocks that the
// other side, or the untimed check of both results, has just freed (a 10 MB page's tree is
// millions of them). The side that goes first alternates from one pair to the next.
// A large page gets few iterations from the library: more pairs are taken after its loop so
// that every median is one of at least MinSamples samples.
#pragma once

#include <benchmark/benchmark.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <malloc.h>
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

// The checks that found the two sides' results different: no ratio is kept for them.
inline std::vector<std::string>& Refused()
{
    static std::vector<std::string> lines;
    return lines;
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
    // A request above the small sizes makes glibc merge every freed small block and sort
    // part of the list of freed blocks; a few requests sort the rest. Unlike malloc_trim this
    // gives no memory back, so a side that allocates afresh (libxml2's tree, a new grid) is
    // not charged page faults that a side reusing its memory is spared.
    for (int k = 0; k < 32; ++k) {
        void* block = std::malloc(size_t(64 + k) * 1024);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
}

// glibc moves its threshold for serving a request by mmap after each large free, and gives
// freed memory back to the system above another threshold: so whether a build pays page
// faults for its large blocks would depend on what ran before it in the process. Both are
// fixed once, before any benchmark runs, so that every pair and every size meets the same
// rules: blocks up to 32 MB come from the heap, and freed memory stays for the next sample.
inline const bool SteadyHeap = [] {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    return true;
}();

// The fewest samples of each side a median is taken from (an odd number).
constexpr size_t MinSamples = 5;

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

// Runs ours and baseline alternately while the state asks, and on until each has
// MinSamples samples; records the medians.
// goal > 0 states the wanted speed-up of ours over the baseline (baseline / ours).
template <class Ours, class Baseline>
void Alternate(benchmark::State& state, const std::string& name, const std::string& baselineName, double goal,
               Ours ours, Baseline baseline, Timing timing = Timing::ThreadCpu)
{
    std::vector<double> a, b, oursFirstTimes, oursSecondTimes;
    bool oursFirst = true;
    const auto pair = [&](bool inLoop) {
        for (int side = 0; side < 2; ++side) {
            const bool runOurs = (side == 0) == oursFirst;
            if (inLoop)
                state.PauseTiming();
            TidyHeap();
            if (inLoop)
                state.ResumeTiming();
            const double t0 = Seconds(timing);
            if (runOurs)
                benchmark::DoNotOptimize(ours());
            else
                benchmark::DoNotOptimize(baseline());
            const double t = Seconds(timing) - t0;
            (runOurs ? a : b).push_back(t);
            if (runOurs)
                (side == 0 ? oursFirstTimes : oursSecondTimes).push_back(t);
        }
        oursFirst = !oursFirst;
    };
    for (auto _ : state)
        pair(true);
    while (a.size() < MinSamples)
        pair(false);
    const double ma = Median(a), mb = Median(b);
    state.counters["ours_ms"] = ma * 1e3;
    state.counters["base_ms"] = mb * 1e3;
    state.counters["speedup"] = ma > 0 ? mb / ma : 0;
    state.counters["samples"] = double(a.size());
    // Whether running first or second changes our side's time: they should agree.
    state.counters["ours_1st_ms"] = Median(oursFirstTimes) * 1e3;
    state.counters["ours_2nd_ms"] = Median(oursSecondTimes) * 1e3;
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
    for (const std::string& r : Refused())
        std::printf("RESULTS DIFFER, ratio refused: %s\n", r.c_str());
    std::fflush(stdout);
}

// Stops the benchmark with a message when the two sides did not produce the same result.
// The message is printed on its own line too, so that a refused ratio is never missed.
inline bool SameResult(benchmark::State& state, bool same, const std::string& what)
{
    if (!same) {
        std::fprintf(stderr, "RESULTS DIFFER, no ratio kept: %s\n", what.c_str());
        std::printf("RESULTS DIFFER, no ratio kept: %s\n", what.c_str());
        std::fflush(stdout);
        state.SkipWithError(("results differ: " + what).c_str());
        if (std::find(Refused().begin(), Refused().end(), what) == Refused().end())
            Refused().push_back(what);
    }
    return same;
}

// A text for a message: line breaks and other control characters written out.
inline std::string Text(const std::string& s)
{
    std::string out;
    for (const char ch : s) {
        if (ch == '\r')
            out += "\\r";
        else if (ch == '\n')
            out += "\\n";
        else if (static_cast<unsigned char>(ch) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", unsigned(static_cast<unsigned char>(ch)));
            out += code;
        } else
            out += ch;
    }
    return out;
}

inline std::string Text(const QString& s)
{
    return Text(s.toStdString());
}

// The first difference between two lists of texts, or an empty text when they are the same.
// `ours` and `base` name the sides; `what` names one entry (a cell, a line).
template <class List>
std::string FirstDifference(const List& ours, const List& base, const std::string& what)
{
    const size_t n = std::min(size_t(ours.size()), size_t(base.size()));
    for (size_t k = 0; k < n; ++k)
        if (!(ours[k] == base[k]))
            return what + " " + std::to_string(k) + ": ours '" + Text(ours[k]) + "', baseline '" + Text(base[k]) + "'";
    if (ours.size() != base.size())
        return "ours " + std::to_string(ours.size()) + " " + what + "s, baseline " + std::to_string(base.size());
    return std::string();
}

} // namespace Bench
