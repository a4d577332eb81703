// Processing cost of the heaviest console effects on one 512-frame block.
#include "host/effects/consoles/Griasox7Routeizz.h"
#include "host/effects/consoles/Griasox8TroukKrizz.h"
#include "host/effects/consoles/GriasoxRPKvoashaeng.h"
#include "host/effects/consoles/GriasoxTNKvoashaeng.h"
#include "host/effects/consoles/PlozezzGriasox.h"

#include "EffectBlockBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
using namespace taviromnivar;

template <class Effect, typename T> void processBlock(benchmark::State& state)
{
    auto fx = effectbench::effectAtRate<Effect>(state);
    effectbench::processBlocks<T>(state, *fx, effectbench::Material::Smooth);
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
