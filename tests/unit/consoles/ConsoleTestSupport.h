// Helpers for the console effect tests: an effect whose seeds and sample rate the test
// sets, and block runners for both processing operations.
#pragma once

#include "host/EffectConventions.h"

#include <cmath>
#include <vector>

namespace taviromnivar::consoletest
{
inline constexpr uint32 kSeedL = 0x9e3779b9u;
inline constexpr uint32 kSeedR = 0x7f4a7c15u;

template <class Effect> class Seeded : public Effect
{
public:
    explicit Seeded(float rate = 44100.0f, uint32 seedL = kSeedL, uint32 seedR = kSeedR)
    {
        this->sampleRate = rate;
        this->ditherSeedL = seedL;
        this->ditherSeedR = seedR;
    }
    uint32 seedL() const { return this->ditherSeedL; }
    uint32 seedR() const { return this->ditherSeedR; }
};

struct Stereo
{
    std::vector<double> left;
    std::vector<double> right;
};

// Processes the block in place, as the host does, through the double operation.
template <class Effect> Stereo runDouble(Effect& fx, std::vector<double> left, std::vector<double> right)
{
    double* channels[2] = {left.data(), right.data()};
    fx.processDoubleReplacing(channels, channels, static_cast<int32>(left.size()));
    return {left, right};
}

template <class Effect> Stereo runDouble(Effect& fx, const std::vector<double>& both)
{
    return runDouble(fx, both, both);
}

struct StereoFloat
{
    std::vector<float> left;
    std::vector<float> right;
};

template <class Effect> StereoFloat runFloat(Effect& fx, std::vector<float> left, std::vector<float> right)
{
    float* channels[2] = {left.data(), right.data()};
    fx.processReplacing(channels, channels, static_cast<int32>(left.size()));
    return {left, right};
}

// Runs a block of no frames.
template <class Effect> void runEmpty(Effect& fx)
{
    double left = 0.25;
    double right = -0.25;
    double* channels[2] = {&left, &right};
    fx.processDoubleReplacing(channels, channels, 0);
}

inline uint32 advanced(uint32 seed, int times)
{
    for (int i = 0; i < times; ++i) seed = xorshift32(seed);
    return seed;
}

// What the denormal guard puts in place of a silent sample.
inline double guardValue(uint32 seed)
{
    return static_cast<double>(seed) * 1.18e-17;
}
} // namespace taviromnivar::consoletest
