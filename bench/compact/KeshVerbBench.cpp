// What a host waits for when it creates the convolution reverb: an instance made the way the
// framework's VST3 layer makes its processor, edit controller and descriptor instances (at the
// framework's guessed 44100 Hz), and, apart, the time until the first room plays once the host
// starts the plug-in at its rate.
#include "KeshVerbPlugin.hpp"

#include "src/DistrhoPluginInternal.hpp"

#include <benchmark/benchmark.h>

namespace
{
DISTRHO::KeshVerbPlugin* gVerb = nullptr;
}

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return gVerb = new KeshVerbPlugin();
}
END_NAMESPACE_DISTRHO

namespace
{

void instantiate(benchmark::State& state)
{
    for (auto _ : state)
    {
        DISTRHO::d_nextSampleRate = 44100.0;
        DISTRHO::d_nextBufferSize = 512;
        DISTRHO::PluginExporter p(nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(&p);
    }
}
BENCHMARK(instantiate)->Unit(benchmark::kMillisecond);

// The host's rate in Hz: 48000 needs no resampling of the stored rooms, 44100 does.
void firstRoomReady(benchmark::State& state)
{
    for (auto _ : state)
    {
        DISTRHO::d_nextSampleRate = double(state.range(0));
        DISTRHO::d_nextBufferSize = 512;
        DISTRHO::PluginExporter p(nullptr, nullptr, nullptr, nullptr);
        p.activate();
        gVerb->waitForRoom();
    }
}
BENCHMARK(firstRoomReady)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond);

} // namespace
