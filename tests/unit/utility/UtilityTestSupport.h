// Helpers of the utility effect tests: building effects by name through the module's
// registry, running blocks in place, and a probe that fixes the dither seeds.
#pragma once

#include "host/EffectConventions.h"
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace taviromnivar::testing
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

// Two channels processed in place, as the processor hands them over.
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

template <typename T> Stereo<T> runConstant(TavirOmnivarBase& fx, std::size_t frames, T left, T right)
{
    return runInPlace<T>(fx, std::vector<T>(frames, left), std::vector<T>(frames, right));
}

// Opens an effect's seeds to a test: set them to known values, read them back.
template <class Effect> class Probe : public Effect
{
public:
    void setSeeds(uint32 left, uint32 right)
    {
        this->ditherSeedL = left;
        this->ditherSeedR = right;
    }
    uint32 seedL() const { return this->ditherSeedL; }
    uint32 seedR() const { return this->ditherSeedR; }
};

inline std::string displayOf(TavirOmnivarBase& fx, int32 index, float value)
{
    fx.setParameter(index, value);
    char text[32];
    std::strcpy(text, "untouched");
    fx.getParameterDisplay(index, text);
    return text;
}

inline std::string nameOf(TavirOmnivarBase& fx, int32 index)
{
    char text[32] = "untouched";
    fx.getParameterName(index, text);
    return text;
}

inline std::string labelOf(TavirOmnivarBase& fx, int32 index)
{
    char text[32] = "untouched";
    fx.getParameterLabel(index, text);
    return text;
}

inline bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace taviromnivar::testing
