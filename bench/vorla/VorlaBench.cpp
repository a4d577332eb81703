// Speed of the pattern filter: a pattern read, and stereo blocks through the processor at
// 48 kHz, at the defaults and with each filter type (the engine types also at their
// steepest slope), reported in nanoseconds per frame and as a multiple of real time.
#include "engine/FactoryPatterns.h"
#include "engine/Filter.h"
#include "engine/Pattern.h"
#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace vorla;

namespace
{
constexpr int kBlock = 512;
constexpr double kRate = 48000.0;

void patternGet(benchmark::State& state)
{
    Pattern p(0);
    loadFactoryPattern(p, 36); // the largest factory pattern
    double x = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(p.get(x));
        x += 0.000123;
        if (x > 1.0) x -= 1.0;
    }
}

void setParameter(VORLAAudioProcessor& proc, const char* id, float value)
{
    auto* prm = proc.params.getParameter(id);
    prm->setValueNotifyingHost(prm->convertTo0to1(value));
}

// Stereo blocks through the processor; `configure` sets it up after preparing. The input
// is made once; each block starts from a copy of it.
template <class Configure> void throughProcessor(benchmark::State& state, Configure&& configure)
{
    juce::ScopedJuceInitialiser_GUI gui;
    VORLAAudioProcessor proc;
    proc.setRateAndBufferSizeDetails(kRate, kBlock);
    proc.prepareToPlay(kRate, kBlock);
    configure(proc);
    juce::AudioBuffer<float> buf(proc.getTotalNumInputChannels(), kBlock);
    buf.clear();
    std::vector<float> input(kBlock);
    for (int i = 0; i < kBlock; ++i)
        input[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.01f * static_cast<float>(i));
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            std::memcpy(buf.getWritePointer(ch), input.data(), sizeof(float) * kBlock);
        proc.processBlock(buf, midi);
        midi.clear();
        benchmark::DoNotOptimize(buf.getReadPointer(0));
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

// A fresh processor, as a new instance starts.
void defaults(benchmark::State& state)
{
    throughProcessor(state, [](VORLAAudioProcessor&) {});
}

// One filter type at a slope, under a moving factory pattern with a stereo offset.
void filterType(benchmark::State& state)
{
    throughProcessor(state,
                     [&](VORLAAudioProcessor& proc)
                     {
                         setParameter(proc, "ftype", static_cast<float>(state.range(0)));
                         setParameter(proc, "fslope", static_cast<float>(state.range(1)));
                         setParameter(proc, "stereo", 90.0f);
                         proc.loadProgram(37);
                     });
}

void everyType(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"ftype", "slope"});
    for (int ftype = 0; ftype < kNumFilterTypes; ++ftype) b->Args({ftype, 0});
    // The steepest settings of the engine types, where the stage count grows.
    for (int ftype = 10; ftype < kNumFilterTypes; ++ftype) b->Args({ftype, 3});
}
} // namespace

BENCHMARK(patternGet);
BENCHMARK(defaults)->Unit(benchmark::kMicrosecond);
BENCHMARK(filterType)->Apply(everyType)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
