// A compressor with one gain computer per channel, each fed by the smaller of its
// channel's two latest samples, on a tiny deterministic noise floor instead of the
// usual denormal guard.
#pragma once

#include "GainComputer.h"
#include "DynamicsFrame.h"

#include <atomic>

namespace taviromnivar::HytSvaerk
{
inline constexpr EffectParam kParams[] = {
    numberParam("Intensty", "", 0.0f),
    numberParam("Speed", "", 0.5f),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

// The noise counters of one processing operation, shared by every instance in the
// module and carried on from one instance to the next. Each update stores a whole,
// valid counter, so two instances running at once cannot corrupt them.
struct NoiseCounters
{
    std::atomic<int32> left{0};
    std::atomic<int32> right{850010};
};

// Advances one counter and gives the noise it makes (0 to 16e-16).
double nextNoise(std::atomic<int32>& counter);

class HytSvaerk : public EffectFrame<HytSvaerk, kParams>
{
public:
    static constexpr const char* effectName = "HytSvaerk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    static NoiseCounters doubleCounters;
    static NoiseCounters floatCounters;

protected:
    enum
    {
        kIntensty,
        kSpeed,
        kOutput,
        kDryWet,
        kParamCount
    };

    dynamics::GainPair setAL;
    dynamics::GainPair setBL;
    double previousL = 0.0;
    dynamics::GainPair setAR;
    dynamics::GainPair setBR;
    double previousR = 0.0;
    bool useSetA = false;
};
} // namespace taviromnivar::HytSvaerk
