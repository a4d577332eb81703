// A modulated delay for vibrato, chorus, flanging and audio-rate FM noises: a sine moves
// the read position of a long ring, a second sine modulates the first one's speed, the
// signal gets a treble pre-emphasis before the ring and is read with three taps; an
// inverting dry/wet control mixes the result.
#pragma once

#include "host/StereoPair.h"
#include "host/effects/shared/AlternatingPairFilter.h"
#include "host/effects/shared/TapeFrame.h"

namespace taviromnivar::Treijat
{
inline double bipolar(double value)
{
    return static_cast<double>(static_cast<float>(2.0 * value - 1.0));
}
inline double fromBipolar(double number)
{
    return (number + 1.0) * 0.5;
}

inline constexpr EffectParam kParams[] = {numberParam("Speed", "", 0.3f), numberParam("Depth", "", 0.0f),
                                          numberParam("FMSpeed", "", 0.4f), numberParam("FMDepth", "", 0.0f),
                                          numberParam("Inv/Wet", "", 1.0f, bipolar, fromBipolar)};

class Treijat : public EffectFrame<Treijat, kParams>
{
public:
    static constexpr const char* effectName = "Treijat";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSpeed,
        kDepth,
        kFMSpeed,
        kFMDepth,
        kInvWet,
        kParamCount
    };

    static constexpr int kSpan = 8192;

    // Positions 1 to 8192, each sample stored there and again 8192 entries higher.
    double delayBufL[2 * kSpan + 2] = {};
    double delayBufR[2 * kSpan + 2] = {};
    double sweep = 1.5707963267948966;
    double fmSweep = 1.5707963267948966;
    int32 delayIndex = 0;
    // The treble pre-emphasis of both channels side by side, one in each lane.
    AlternatingPairFilter<StereoPair> treble;
    bool flip = false;
};
} // namespace taviromnivar::Treijat
