// A compressor with one gain computer per channel, each fed by the smaller of its
// channel's two latest samples, on a tiny deterministic noise floor instead of the
// usual denormal guard.
#pragma once

#include "GainComputer.h"
#include "NoiseFloor.h"
#include "DynamicsFrame.h"

namespace taviromnivar::HytSvaerk
{
inline constexpr EffectParam kParams[] = {
    numberParam("Intensty", "", 0.0f),
    numberParam("Speed", "", 0.5f),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class HytSvaerk : public EffectFrame<HytSvaerk, kParams>
{
public:
    static constexpr const char* effectName = "HytSvaerk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    static dynamics::NoiseCounters doubleCounters;
    static dynamics::NoiseCounters floatCounters;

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
    // The make-up the gain values were last applied with.
    dynamics::CarriedMakeup carried;
};
} // namespace taviromnivar::HytSvaerk
