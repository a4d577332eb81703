// Blocks of 512 stereo frames through the look-ahead limiter at 48 kHz.
#include "KeshMaximX2Plugin.hpp"
#include "src/DistrhoPluginInternal.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshMaximX2Plugin();
}
END_NAMESPACE_DISTRHO

namespace
{

void limiterStereo(benchmark::State& state)
{
    // The exporter takes the rate and block size from these globals while it constructs the
    // plug-in, so they must be set first.
    DISTRHO::d_nextSampleRate = 48000.0;
    DISTRHO::d_nextBufferSize = 512;
    DISTRHO::PluginExporter p(nullptr, nullptr, nullptr, nullptr);
    // Left peaks near 0 dB and right near -3.1 dB, both above this threshold, so the limiter has
    // work to do in each block.
    p.setParameterValue(DISTRHO::KeshMaximX2Plugin::kThreshold, -6.0f);
    p.activate();
    std::vector<float> l(512), r(512), ol(512), orr(512);
    for (size_t i = 0; i < l.size(); ++i)
    {
        l[i] = std::sin(0.05f * float(i));
        r[i] = 0.7f * l[i];
    }
    const float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    for (auto _ : state)
    {
        // The length must not exceed the 512 frames the vectors hold.
        p.run(in, out, 512);
        benchmark::DoNotOptimize(ol.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(limiterStereo);

} // namespace
