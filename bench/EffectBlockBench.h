// What the per-family benchmarks share: one effect at the benchmark's rate, a stereo
// block of chosen material, processed in place over and over in the precision asked for.
#pragma once

#include "host/EffectConventions.h"
#include "host/TavirOmnivarBase.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace effectbench
{
using taviromnivar::int32;

enum class Material
{
    Smooth, // slow sine and cosine at half scale
    Bright, // jagged sines near the top of the band, for effects that adapt to brightness
    Noise,  // uniform noise, the right channel the left inverted
};

// Runs the effect on blocks of `frames` frames; the rate comes from the benchmark's first
// argument, set before the call by the caller's construction of the effect.
template <typename T>
void processBlocks(benchmark::State& state, taviromnivar::TavirOmnivarBase& effect, Material material,
                   std::size_t frames = 512)
{
    std::vector<T> left(frames), right(frames);
    taviromnivar::uint32 seed = 12345u;
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double n = static_cast<double>(i);
        switch (material)
        {
        case Material::Smooth:
            left[i] = static_cast<T>(0.5 * std::sin(0.01 * n));
            right[i] = static_cast<T>(0.5 * std::cos(0.013 * n));
            break;
        case Material::Bright:
            left[i] = static_cast<T>(0.5 * std::sin(2.1 * n));
            right[i] = static_cast<T>(0.5 * std::cos(2.3 * n));
            break;
        case Material::Noise:
            seed = taviromnivar::xorshift32(seed);
            left[i] = static_cast<T>(taviromnivar::seedToUnit(seed) - 0.5);
            right[i] = -left[i];
            break;
        }
    }
    T* channels[2] = {left.data(), right.data()};
    const auto count = static_cast<int32>(frames);
    for (auto _ : state)
    {
        if constexpr (std::is_same_v<T, float>)
            effect.processReplacing(channels, channels, count);
        else
            effect.processDoubleReplacing(channels, channels, count);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frames));
}

// An effect of the given class at the rate of the benchmark's first argument, with every
// control at `allControls` when that is not negative.
template <class Effect>
std::unique_ptr<Effect> effectAtRate(benchmark::State& state, float allControls = -1.0f)
{
    auto effect = std::make_unique<Effect>();
    effect->sampleRate = static_cast<float>(state.range(0));
    if (allControls >= 0.0f)
        for (int32 i = 0; i < Effect::numParams; ++i) effect->setParameter(i, allControls);
    return effect;
}

// One effect at a fixed rate, with at most one control set, on smooth material.
template <class Effect, typename T>
void processEffectAt(benchmark::State& state, float rate, int32 index = -1, float value = 0.0f)
{
    auto effect = std::make_unique<Effect>();
    effect->sampleRate = rate;
    if (index >= 0) effect->setParameter(index, value);
    processBlocks<T>(state, *effect, Material::Smooth);
}
} // namespace effectbench
