// The processor's own cost per block: a block through the processor against the same
// block through the active effect called directly.
#include "host/TQOmnivarAudioProcessor.h"
#include "host/TavirRegistry.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace taviromnivar;

constexpr int kBlock = 512;

// Writes the same sawtooth to both channels, with a period of 50 frames: frame 0 gives -0.25,
// frame 25 gives 0 and frame 49 gives 0.24.
void fill(juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kBlock; ++i)
            buffer.setSample(ch, i, 0.25f * static_cast<float>((i % 50) - 25) / 25.0f);
}

void throughProcessor(benchmark::State& state)
{
    TQOmnivarAudioProcessor processor;
    processor.setRateAndBufferSizeDetails(48000.0, kBlock);
    processor.prepareToPlay(48000.0, kBlock);
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        // Processing overwrites the buffer, so each pass needs fresh input. Both block benchmarks
        // pay for this fill, which leaves their difference unaffected.
        fill(buffer);
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
}

void effectAlone(benchmark::State& state)
{
    TQOmnivarAudioProcessor processor; // selects the startup effect
    // A second instance comes from the factory, separate from the one the processor runs; the
    // processor here only supplies the index.
    auto effect = TavirRegistry::registry()
                      .registry[static_cast<std::size_t>(processor.currentEffectIndex.load())]
                      .factory();
    effect->sampleRate = 48000.0f;
    juce::AudioBuffer<float> buffer(2, kBlock);
    for (auto _ : state)
    {
        fill(buffer);
        float* channels[2] = {buffer.getWritePointer(0), buffer.getWritePointer(1)};
        // Input and output are the same channels, so the effect works in place.
        effect->processReplacing(channels, channels, kBlock);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
}

void moduleRegistry(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(TavirRegistry::registry().size());
}
} // namespace

int main(int argc, char** argv)
{
    // Declared first so that JUCE is up before a processor is constructed and shuts down only when
    // main returns.
    const juce::ScopedJuceInitialiser_GUI juce;
    // With an empty registry effectAlone would index past its end, so the block benchmarks are
    // registered at run time and only when there is an effect.
    if (TavirRegistry::registry().size() > 0)
    {
        benchmark::RegisterBenchmark("Block512/Processor", throughProcessor);
        benchmark::RegisterBenchmark("Block512/EffectAlone", effectAlone);
    }
    benchmark::RegisterBenchmark("RegistryAccess", moduleRegistry);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; anything left over ends the program with 1 before
    // a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
