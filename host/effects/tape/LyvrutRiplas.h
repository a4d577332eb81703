// A tape-style colouration in two bands: a one-pole split gives a low band (filtered
// once more, less a cubic term of the high band) and a high band that is delayed by a
// random fraction of up to four samples, redrawn every sample, and driven hard into a
// sine saturator. Intense sets the corner, the delay range, the drive and the band
// gains; Bias sets the corner and the delay range.
#pragma once

#include "host/effects/shared/TapeFrame.h"

namespace taviromnivar::LyvrutRiplas
{
inline constexpr EffectParam kParams[] = {numberParam("Intense", "", 0.5f), numberParam("Bias", "", 0.5f)};

class LyvrutRiplas : public EffectFrame<LyvrutRiplas, kParams>
{
public:
    static constexpr const char* effectName = "LyvrutRiplas";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kIntense,
        kBias,
        kParamCount
    };

    // One channel: the band split (A when flip is true, else B), the low band's own
    // one-pole (C, else D) and the last four high-band samples, newest first.
    struct Channel
    {
        double iirSampleA = 0.0;
        double iirSampleB = 0.0;
        double iirSampleC = 0.0;
        double iirSampleD = 0.0;
        double delayHistory[4] = {};
    };

    Channel channelL;
    Channel channelR;
    bool flip = false;
};
} // namespace taviromnivar::LyvrutRiplas
