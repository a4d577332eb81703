// Helpers for the reverb tests: an effect whose seeds a test can set and read, and
// stereo buffers run through either processing operation.
#pragma once

#include "host/EffectConventions.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace taviromnivar::reverbtest
{
// A sample small enough to vanish in any comparison but large enough to pass the
// denormal guard, so that "silence" adds no seed-driven signal.
inline constexpr double kQuiet = 1e-20;

template <class Effect> class Seeded : public Effect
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

// The instances hold their delay lines inside, so they live on the heap.
template <class Effect> std::unique_ptr<Effect> makeAt(float sampleRate)
{
    auto effect = std::make_unique<Effect>();
    effect->sampleRate = sampleRate;
    return effect;
}

template <typename T> struct Stereo
{
    std::vector<T> left;
    std::vector<T> right;

    explicit Stereo(std::size_t frames, T fill = T(0)) : left(frames, fill), right(frames, fill) {}
    std::size_t size() const { return left.size(); }
};

// Processes the buffers in place through the operation of their sample type.
template <class Effect, typename T> void processInPlace(Effect& effect, Stereo<T>& buffers)
{
    T* channels[2] = {buffers.left.data(), buffers.right.data()};
    if constexpr (std::is_same_v<T, float>)
        effect.processReplacing(channels, channels, static_cast<int32>(buffers.size()));
    else
        effect.processDoubleReplacing(channels, channels, static_cast<int32>(buffers.size()));
}

// The same, in consecutive blocks of the given sizes (cycled until the buffers end).
template <class Effect, typename T>
void processInBlocks(Effect& effect, Stereo<T>& buffers, const std::vector<int32>& blockSizes)
{
    std::size_t done = 0;
    std::size_t next = 0;
    while (done < buffers.size())
    {
        const std::size_t size = std::min<std::size_t>(
            static_cast<std::size_t>(blockSizes[next++ % blockSizes.size()]), buffers.size() - done);
        T* channels[2] = {buffers.left.data() + done, buffers.right.data() + done};
        if constexpr (std::is_same_v<T, float>)
            effect.processReplacing(channels, channels, static_cast<int32>(size));
        else
            effect.processDoubleReplacing(channels, channels, static_cast<int32>(size));
        done += size;
    }
}

// A reproducible signal of full-scale noise.
inline std::vector<double> noise(std::size_t frames, uint32 seed)
{
    std::vector<double> samples(frames);
    for (double& s : samples)
    {
        seed = xorshift32(seed);
        s = seedToUnit(seed) * 2.0 - 1.0;
    }
    return samples;
}

inline uint32 advancedBy(uint32 seed, std::size_t steps)
{
    for (std::size_t i = 0; i < steps; ++i) seed = xorshift32(seed);
    return seed;
}
} // namespace taviromnivar::reverbtest
