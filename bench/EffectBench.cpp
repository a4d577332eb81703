// Every registered effect processes 10 s of stereo 48 kHz audio at its default
// parameters in float, reported as nanoseconds per sample frame, then summed up in one
// table per effect family (the folder under host/effects/): the median effect of the
// family and its slowest. Beside them, the cost of the standard frame alone and of the
// bare one, and the registry's index build that runs while the module loads.
//
// The input is made before the timed loop: the effects read it from a table and write
// into their own block, so the figures hold the effects' work and nothing else.
#include "host/FrameLoop.h"
#include "host/TavirRegistry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
using namespace taviromnivar;

constexpr int kBlock = 512;
constexpr long kFrames = 480000;
constexpr double kRate = 48000.0;
// The input table: sixteen blocks, small enough to stay in the cache, read in turn.
constexpr int kTableBlocks = 16;

// Where each effect's source lives, from the file names under host/effects/.
const std::map<std::string, std::string>& familyOfEffect()
{
    static const std::map<std::string, std::string> families = {
#include "EffectFamilies.inc"
    };
    return families;
}

std::string familyOf(const TavirRegistry::tqReg& record)
{
    const auto found = familyOfEffect().find(record.name);
    return found != familyOfEffect().end() ? found->second : "(" + record.category + ")";
}

struct InputTable
{
    std::vector<float> left, right;

    InputTable() : left(kBlock * kTableBlocks), right(kBlock * kTableBlocks)
    {
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            const float x = 0.5f * std::sin(0.0523f * static_cast<float>(i));
            left[i] = x;
            right[i] = -x;
        }
    }
};

const InputTable& inputTable()
{
    static const InputTable table;
    return table;
}

void setFramesCounter(benchmark::State& state, double framesPerIteration)
{
    state.counters["ns_per_frame"] =
        benchmark::Counter(framesPerIteration * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void effectTenSeconds(benchmark::State& state, const TavirRegistry::tqReg* record)
{
    const InputTable& input = inputTable();
    std::vector<float> left(kBlock), right(kBlock);
    auto effect = record->factory();
    effect->sampleRate = static_cast<float>(kRate);
    int tableBlock = 0;
    for (auto _ : state)
    {
        for (long done = 0; done < kFrames; done += kBlock)
        {
            const std::size_t offset = static_cast<std::size_t>(tableBlock) * kBlock;
            // The effect reads its input where it lies; the interface takes writable
            // pointers, but the input is never written.
            float* inputs[2] = {const_cast<float*>(input.left.data() + offset),
                                const_cast<float*>(input.right.data() + offset)};
            float* outputs[2] = {left.data(), right.data()};
            effect->processReplacing(inputs, outputs, kBlock);
            tableBlock = (tableBlock + 1) % kTableBlocks;
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    setFramesCounter(state, static_cast<double>(kFrames));
}

// The frame loop with no steps of its own, in the given style, on 512-frame blocks.
template <const FrameStyle& Style> void frameAlone(benchmark::State& state)
{
    const InputTable& input = inputTable();
    std::vector<float> left(kBlock), right(kBlock);
    uint32 seedL = 4000000000u, seedR = 3000000000u;
    int tableBlock = 0;
    for (auto _ : state)
    {
        const std::size_t offset = static_cast<std::size_t>(tableBlock) * kBlock;
        float* inputs[2] = {const_cast<float*>(input.left.data() + offset),
                            const_cast<float*>(input.right.data() + offset)};
        float* outputs[2] = {left.data(), right.data()};
        processFrames<float>(
            inputs, outputs, kBlock, seedL, seedR, [](double&, double&) {}, Style);
        tableBlock = (tableBlock + 1) % kTableBlocks;
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    setFramesCounter(state, kBlock);
}

void registryBuild(benchmark::State& state)
{
    std::vector<TavirRegistry::tqReg> pending = TavirRegistry::pendingRegistrations();
    for (auto _ : state)
    {
        TavirRegistry::Registry registry;
        std::vector<TavirRegistry::tqReg> sorted = pending;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const TavirRegistry::tqReg& a, const TavirRegistry::tqReg& b)
                         { return a.name < b.name; });
        for (const auto& record : sorted) registry.registerEffect(record);
        registry.buildRegistryIndices();
        registry.pruneRegistry();
        benchmark::DoNotOptimize(registry.fxAlphaOrder.data());
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double timesRealTime(double nsPerFrame)
{
    return 1e9 / kRate / nsPerFrame;
}

// The console output as usual, and the effects' figures kept for the family tables.
class FamilyReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const std::string name = run.run_name.function_name;
            const auto counter = run.counters.find("ns_per_frame");
            if (run.error_occurred || counter == run.counters.end() || name.rfind("Effect/", 0) != 0)
                continue;
            // The counter holds seconds per frame.
            const double ns = counter->second.value * 1e9;
            if (run.run_type == Run::RT_Iteration)
                repetitions[name].push_back(ns);
            else if (run.aggregate_name == "median")
                medians[name] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // One effect's figure in nanoseconds per frame: its median over the repetitions.
    std::map<std::string, double> figures() const
    {
        std::map<std::string, double> result = medians;
        for (const auto& [name, values] : repetitions)
            if (result.count(name) == 0) result[name] = median(values);
        return result;
    }

private:
    std::map<std::string, std::vector<double>> repetitions;
    std::map<std::string, double> medians;
};

void printFamilyTables(const std::map<std::string, double>& figures)
{
    std::map<std::string, std::vector<std::pair<double, std::string>>> byFamily;
    std::vector<double> all;
    for (const auto& record : TavirRegistry::registry().registry)
    {
        const auto found = figures.find("Effect/" + record.name);
        if (found == figures.end()) continue;
        byFamily[familyOf(record)].emplace_back(found->second, record.name);
        all.push_back(found->second);
    }
    if (all.empty()) return;

    std::printf("\n%-16s %7s %12s %10s  %-28s %12s %10s\n", "family", "effects", "median ns", "x realtime",
                "slowest", "ns/frame", "x realtime");
    for (auto& [family, effects] : byFamily)
    {
        std::sort(effects.begin(), effects.end());
        std::vector<double> values;
        for (const auto& effect : effects) values.push_back(effect.first);
        const double familyMedian = median(values);
        const auto& slowest = effects.back();
        std::printf("%-16s %7zu %12.1f %10.0f  %-28s %12.1f %10.0f\n", family.c_str(), effects.size(),
                    familyMedian, timesRealTime(familyMedian), slowest.second.c_str(), slowest.first,
                    timesRealTime(slowest.first));
    }
    const double overall = median(all);
    std::printf("%-16s %7zu %12.1f %10.0f\n", "all", all.size(), overall, timesRealTime(overall));

    // Every effect below 100 times real time, slowest first.
    std::vector<std::pair<double, std::string>> slow;
    for (const auto& [family, effects] : byFamily)
        for (const auto& [ns, name] : effects)
            if (timesRealTime(ns) < 100.0) slow.emplace_back(ns, family + "/" + name);
    std::sort(slow.rbegin(), slow.rend());
    std::printf("\nbelow 100x real time: %zu\n", slow.size());
    for (const auto& [ns, name] : slow)
        std::printf("  %-44s %10.1f ns/frame %8.1fx\n", name.c_str(), ns, timesRealTime(ns));
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("RegistryBuild", registryBuild)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Frame/Standard", frameAlone<kStandardFrame>);
    benchmark::RegisterBenchmark("Frame/Bare", frameAlone<kBareFrame>);
    for (const auto& record : TavirRegistry::registry().registry)
        benchmark::RegisterBenchmark(("Effect/" + record.name).c_str(), effectTenSeconds, &record)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FamilyReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printFamilyTables(reporter.figures());
    benchmark::Shutdown();
    return 0;
}
