// A stereo delay made of three delays added together: milliseconds, whole samples and
// a fraction of a sample by linear interpolation, blended with the dry signal (and
// inverted below the middle of the blend). No feedback, no filtering.
#pragma once

#include "AmbienceFrame.h"

namespace taviromnivar::TrihoaltFleikvork
{
// Shows the stored 0..1 as -1..1: 0.25 reads -0.5, on the inverted side.
inline double invWetShown(double v)
{
    return v * 2.0 - 1.0;
}
inline double invWetFromText(double x)
{
    return (x + 1.0) * 0.5;
}

// The order must match kParams, since these values index param.
enum
{
    kMs,
    kSamples,
    kSubsamp,
    kInvWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    ambience::wholeParam<100>("ms", "", 0.0f),
    ambience::wholeParam<10>("Samples", "", 0.0f),
    numberParam("Subsamp", "", 0.0f),
    numberParam("Inv/Wet", "", 1.0f, invWetShown, invWetFromText),
};
static_assert(std::size(kParams) == kParamCount);

class TrihoaltFleikvork : public EffectFrame<TrihoaltFleikvork, kParams>
{
public:
    static constexpr const char* effectName = "TrihoaltFleikvork";
    static constexpr int32 kRingTop = 16384; // positions 0..16384 form the ring
    // Interpolation reads one position further, so the furthest read is 16381 back, still inside
    // the ring of 16385 positions.
    static constexpr int32 kLongestDelay = 16380;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

private:
    double bufferL[kRingTop + 2] = {};
    double bufferR[kRingTop + 2] = {};
    int32 writeIndex = 0;
};

template <typename T> void TrihoaltFleikvork::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The ms part scales with the sample rate, the Samples part does not, and their sum is
    // floored. Where sampleRate * kRateReference is 1, ms 0.5 and Samples 0.5 give 2205 + 5 =
    // 2210.
    const double ms = param[kMs];
    const double samples = param[kSamples];
    // The delay is held inside the ring: a stored value outside 0..1 must not read past it.
    const int32 delaySamples = ambience::clampIndex(
        std::floor(static_cast<double>(sampleRate) * kRateReference * 4410.0 * ms + samples * 10.0),
        kLongestDelay);
    // The weight of the next older sample: 0.25 takes three quarters of first and one quarter of
    // second.
    const double fraction = param[kSubsamp];
    // A stored 0.25 gives wet -0.5 and dry 0.5; 0.5 gives wet 0 and dry 1, the input alone.
    const double wet = static_cast<double>(param[kInvWet]) * 2.0 - 1.0;
    const double dry = 1.0 - std::fabs(wet);

    ambience::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                            [&](double& sampleL, double& sampleR)
                            {
                                const double inL = sampleL;
                                const double inR = sampleR;
                                // The index runs down and turns from -1 to 16384; the first frame
                                // is written at position 0.
                                if (writeIndex < 0 || writeIndex > kRingTop) writeIndex = kRingTop;
                                bufferL[writeIndex] = inL;
                                bufferR[writeIndex] = inR;
                                const int32 p = writeIndex + delaySamples;
                                // Position 0 belongs to the ring, so a wrap subtracts 16385. Both
                                // reads wrap separately: with p at 16384, first stays there and
                                // second is 0.
                                const int32 first = p <= kRingTop ? p : p - (kRingTop + 1);
                                const int32 second = p + 1 <= kRingTop ? p + 1 : p + 1 - (kRingTop + 1);
                                double outL = (1.0 - fraction) * bufferL[first] + fraction * bufferL[second];
                                double outR = (1.0 - fraction) * bufferR[first] + fraction * bufferR[second];
                                --writeIndex;
                                // At wet 1 the delayed signal passes unscaled, and dry is then 0,
                                // so the next step is skipped too.
                                if (wet < 1.0)
                                {
                                    outL *= wet;
                                    outR *= wet;
                                }
                                if (dry > 0.0)
                                {
                                    outL += inL * dry;
                                    outR += inR * dry;
                                }
                                sampleL = outL;
                                sampleR = outR;
                            });
}
} // namespace taviromnivar::TrihoaltFleikvork
