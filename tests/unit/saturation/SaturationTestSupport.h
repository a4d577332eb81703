// Helpers of the saturation, distortion and clipping tests: effects built by name
// through the module's registry, blocks run in place through either operation, and a
// probe that fixes the dither seeds and opens an effect's state to a test.
#pragma once

#include "host/EffectConventions.h"
#include "host/TavirRegistry.h"

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace taviromnivar::saturationtest
{
inline const TavirRegistry::tqReg* recordOf(const std::string& name)
{
    auto& reg = TavirRegistry::registry();
    const auto position = reg.find(name);
    if (!position) return nullptr;
    return &reg.registry[static_cast<std::size_t>(*position)];
}

inline std::unique_ptr<TavirOmnivarBase> makeEffect(const std::string& name)
{
    const TavirRegistry::tqReg* record = recordOf(name);
    if (record == nullptr) return nullptr;
    return record->factory();
}

template <class Effect> class Probe : public Effect
{
public:
    using Effect::Effect;
    void setSeeds(uint32 seedLeft, uint32 seedRight)
    {
        this->ditherSeedL = seedLeft;
        this->ditherSeedR = seedRight;
    }
    uint32 seedL() const { return this->ditherSeedL; }
    uint32 seedR() const { return this->ditherSeedR; }
    // The effect as a whole, for tests that read its state.
    Effect& self() { return *this; }
};

// Effects holding long rings are built on the heap.
template <class Effect>
std::unique_ptr<Probe<Effect>> probeAt(float sampleRate, uint32 seedL = 2000000000u,
                                       uint32 seedR = 3000000000u)
{
    auto effect = std::make_unique<Probe<Effect>>();
    effect->sampleRate = sampleRate;
    effect->setSeeds(seedL, seedR);
    return effect;
}

template <typename T> struct Stereo
{
    std::vector<T> left;
    std::vector<T> right;
};

template <typename T> Stereo<T> runInPlace(TavirOmnivarBase& fx, std::vector<T> left, std::vector<T> right)
{
    right.resize(left.size());
    T* channels[2] = {left.data(), right.data()};
    if constexpr (std::is_same_v<T, float>)
        fx.processReplacing(channels, channels, static_cast<int32>(left.size()));
    else
        fx.processDoubleReplacing(channels, channels, static_cast<int32>(left.size()));
    return {std::move(left), std::move(right)};
}

// The same signal on both channels, through the double operation.
inline std::vector<double> runMono(TavirOmnivarBase& fx, const std::vector<double>& signal)
{
    return runInPlace<double>(fx, signal, signal).left;
}

inline std::vector<double> constant(std::size_t frames, double value)
{
    return std::vector<double>(frames, value);
}

inline uint32 advancedBy(uint32 seed, std::size_t steps)
{
    for (std::size_t i = 0; i < steps; ++i) seed = xorshift32(seed);
    return seed;
}

inline std::string displayOf(TavirOmnivarBase& fx, int32 index, float value)
{
    fx.setParameter(index, value);
    char text[32];
    std::strcpy(text, "untouched");
    fx.getParameterDisplay(index, text);
    return text;
}
} // namespace taviromnivar::saturationtest
