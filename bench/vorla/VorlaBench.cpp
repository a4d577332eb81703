#include "engine/FactoryPatterns.h"
#include "engine/Pattern.h"
#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

using namespace vorla;

static void PatternGet(benchmark::State& state)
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
BENCHMARK(PatternGet);

static void ProcessBlock(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    VORLAAudioProcessor proc;
    const int block = 512;
    proc.setRateAndBufferSizeDetails(48000.0, block);
    proc.prepareToPlay(48000.0, block);
    auto set = [&](const char* id, float v)
    {
        auto* prm = proc.params.getParameter(id);
        prm->setValueNotifyingHost(prm->convertTo0to1(v));
    };
    set("ftype", static_cast<float>(state.range(0)));
    set("stereo", 90.0f);
    proc.loadProgram(37);
    juce::AudioBuffer<float> buf(proc.getTotalNumInputChannels(), block);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                buf.setSample(ch, i, 0.3f * std::sin(0.01f * static_cast<float>(i)));
        proc.processBlock(buf, midi);
        midi.clear();
        benchmark::DoNotOptimize(buf.getReadPointer(0));
    }
    state.SetItemsProcessed(state.iterations() * block);
}
BENCHMARK(ProcessBlock)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
