// Cost per block of the convolution reverb's longest room (stereo, 48 kHz) and of the noise
// reducer (mono, 48 kHz, a profile captured), with 64, 512 and 4096 frames per block.
#include "ConvolutionEngine.hpp"
#include "ConvolutionSwitch.hpp"
#include "NoiseReductionEngine.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

std::vector<float> signal(size_t n, uint32_t seed)
{
    std::vector<float> v(n);
    for (float& x : v)
    {
        seed = seed * 1664525u + 1013904223u;
        x = float(seed >> 8) / float(1 << 24) - 0.5f;
    }
    return v;
}

// The reverb gathers host blocks into 512-frame partitions; a host block costs its share of them.
void longestRoom(benchmark::State& state)
{
    const auto frames = uint32_t(state.range(0));
    constexpr uint32_t partition = 512;
    kesh::ConvolutionEngine e(kesh::kRoomSource);
    e.configure("convolution.ir.preset", "6");
    if (e.initialize(48000, 2, 2, partition) != 0)
    {
        state.SkipWithError("the convolver did not start");
        return;
    }
    const auto l = signal(partition, 1), r = signal(partition, 2);
    std::vector<float> o0(partition), o1(partition);
    const float* in[2] = {l.data(), r.data()};
    float* out[2] = {o0.data(), o1.data()};
    uint32_t gathered = 0;
    for (auto _ : state)
    {
        gathered += frames;
        while (gathered >= partition)
        {
            e.process(in, out, 2, 2, partition, 0.15848932f);
            gathered -= partition;
        }
        benchmark::DoNotOptimize(o0.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(longestRoom)->Arg(64)->Arg(512)->Arg(4096);

void noiseReducer(benchmark::State& state)
{
    const auto frames = uint32_t(state.range(0));
    NoiseReductionEngine engine(48000);
    std::vector<float> ring(8192, 0.0f);
    const auto noise = signal(8192, 3);
    std::vector<float> scratch(8192);
    engine.process(noise.data(), scratch.data(), ring.data(), 8192, 1, 0.5f);
    const auto in = signal(frames, 4);
    std::vector<float> out(frames);
    for (auto _ : state)
    {
        engine.process(in.data(), out.data(), ring.data(), frames, 0, 0.5f);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(noiseReducer)->Arg(64)->Arg(512)->Arg(4096);

} // namespace
