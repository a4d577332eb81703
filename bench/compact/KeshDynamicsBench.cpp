// Blocks of 512 stereo frames through the shared dynamics cores at 48 kHz.
#include "KeshCompStrip.hpp"
#include "KeshGate.hpp"
#include "KeshMultiband.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

// Every block below is this long; the buffers in Audio are sized from it, so the cores never run
// past their end.
constexpr uint32_t kFrames = 512;

// Test signal and output buffers for one benchmark. The pointer arrays refer to this object's own
// vectors, so build it in place: a copy would still point into the source's buffers.
struct Audio
{
    std::vector<float> l, r, s, ol, orr;
    const float* in[3];
    float* out[2];
    Audio() : l(kFrames), r(kFrames), s(kFrames), ol(kFrames), orr(kFrames)
    {
        for (uint32_t i = 0; i < kFrames; ++i)
        {
            // The peaks, 0.8 (about -1.9 dB) and 0.6 (about -4.4 dB), lie well above the -20 dB
            // thresholds used below. At 48 kHz the tones are near 382 Hz and 237 Hz, both between
            // the multiband's crossover points.
            l[i] = 0.8f * std::sin(0.05f * float(i));
            r[i] = 0.6f * std::sin(0.031f * float(i));
            s[i] = 0.5f;
        }
        in[0] = l.data();
        in[1] = r.data();
        in[2] = s.data();
        out[0] = ol.data();
        out[1] = orr.data();
    }
};

void multibandStereo(benchmark::State& state)
{
    Audio a;
    // State lives outside the timed loop and carries over, so the iterations measure a running
    // processor rather than its first block.
    kesh::MultibandState<2> st;
    const float xo[2] = {160.0f, 1400.0f};
    st.reset(48000.0, xo);
    kesh::MultibandSettings s{};
    for (int b = 0; b < 3; ++b)
    {
        s.attack[b] = 10;
        s.release[b] = 80;
        s.knee[b] = 3;
        s.ratio[b] = 4;
        s.threshold[b] = -20;
        s.makeup[b] = 0;
        s.bandOn[b] = true;
        s.listen[b] = false;
    }
    s.maxDetect = true;
    s.crossover[0] = xo[0];
    s.crossover[1] = xo[1];
    kesh::MultibandMeters m{};
    for (auto _ : state)
    {
        kesh::multibandRun<2>(st, s, 48000.0, a.in, a.out, kFrames, m);
        benchmark::DoNotOptimize(a.ol.data());
    }
    // Counts frames, not samples: a stereo pair is one item.
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(multibandStereo);

void compStripStereo(benchmark::State& state)
{
    Audio a;
    kesh::CompStripState<2> st;
    // Same field order as in KeshCompX2Plugin::run: sidechain is off and stereo detection on here.
    const kesh::CompStripSettings s{10, 80, 2, 4, -20, 0, 20, false, true};
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            kesh::compStripRun<2>(st, s, 48000.0f, a.in, a.s.data(), a.out, kFrames, 0.0f));
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(compStripStereo);

void gateStereo(benchmark::State& state)
{
    Audio a;
    kesh::GateRms rings[2];
    float gain = 0.0f;
    // Positional values, so a reordered GateSettings would silently change what is measured.
    const kesh::GateSettings s{50, 100, -30, 0, -40, false, false};
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            kesh::gateRun<2>(rings, gain, s, 48000.0f, a.in, a.s.data(), a.out, kFrames, 0.0f));
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(gateStereo);

} // namespace
