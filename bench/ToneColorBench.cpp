// Processing cost of the heaviest tone colour effects on one 512-frame block.
#include "host/effects/tonecolor/GlaeflaelmNim.h"
#include "host/effects/tonecolor/Keprult.h"
#include "host/effects/tonecolor/KrizzHirourv4.h"
#include "host/effects/tonecolor/KvoashaengT.h"

#include "EffectBlockBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace taviromnivar;

template <class Effect, typename T> void toneColorBlock(benchmark::State& state)
{
    auto fx = effectbench::effectAtRate<Effect>(state);
    effectbench::processBlocks<T>(state, *fx, effectbench::Material::Smooth);
}

// The widest tap spread: 153 history shifts per sample and channel.
BENCHMARK(toneColorBlock<KrizzHirourv4::KrizzHirourv4, float>)->Arg(44100)->Arg(192000);
BENCHMARK(toneColorBlock<KvoashaengT::KvoashaengT, float>)->Arg(44100);
BENCHMARK(toneColorBlock<Keprult::Keprult, double>)->Arg(44100);
BENCHMARK(toneColorBlock<GlaeflaelmNim::GlaeflaelmNim, float>)->Arg(44100)->Arg(192000);
} // namespace
