// Processing cost of the heaviest console effects on one 512-frame block.
#include "host/effects/consoles/Griasox7Routeizz.h"
#include "host/effects/consoles/Griasox8TroukKrizz.h"
#include "host/effects/consoles/GriasoxRPKvoashaeng.h"
#include "host/effects/consoles/GriasoxTNKvoashaeng.h"
#include "host/effects/consoles/PlozezzGriasox.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
using namespace taviromnivar;

template <class Effect, typename T> void processBlock(benchmark::State& state)
{
    Effect fx;
    fx.sampleRate = static_cast<float>(state.range(0));
    std::vector<T> left(512);
    std::vector<T> right(512);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i] = static_cast<T>(0.5 * std::sin(0.01 * static_cast<double>(i)));
        right[i] = static_cast<T>(0.5 * std::cos(0.013 * static_cast<double>(i)));
    }
    T* channels[2] = {left.data(), right.data()};
    for (auto _ : state)
    {
        if constexpr (std::is_same_v<T, float>)
            fx.processReplacing(channels, channels, 512);
        else
            fx.processDoubleReplacing(channels, channels, 512);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}

BENCHMARK(processBlock<Griasox7Routeizz::Griasox7Routeizz, float>)->Arg(44100)->Arg(96000);
BENCHMARK(processBlock<Griasox8TroukKrizz::Griasox8TroukKrizz, float>)->Arg(44100)->Arg(96000);
BENCHMARK(processBlock<Griasox8TroukKrizz::Griasox8TroukKrizz, double>)->Arg(96000);
BENCHMARK(processBlock<PlozezzGriasox::PlozezzGriasox, float>)->Arg(48000);

// The mid peak at full strength: 64 kernel taps, three ring entries each from 132.3 kHz.
class PeakedRP : public GriasoxRPKvoashaeng::GriasoxRPKvoashaeng
{
public:
    PeakedRP() { setParameter(kRPMidPeak, 1.0f); }
};

BENCHMARK(processBlock<PeakedRP, float>)->Arg(44100)->Arg(192000);
BENCHMARK(processBlock<GriasoxTNKvoashaeng::GriasoxTNKvoashaeng, float>)->Arg(44100)->Arg(192000);
} // namespace
