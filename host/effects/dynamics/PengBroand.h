// A heavy three-band drive: each channel is driven, split into low, middle and high
// bands by two cascaded one-pole low-pass pairs, each band saturated by its own curve
// (a cubic soft-clip for lows and highs, a slew-dependent double sine for the middle),
// then summed, scaled back by the drive, set to the output level and mixed with the dry.
#pragma once

#include "DynamicsFrame.h"

namespace taviromnivar::PengBroand
{
inline double driveShown(double v)
{
    return v * 3.0 + 1.0;
}
inline double driveTyped(double n)
{
    return (n - 1.0) / 3.0;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Drive", "", 0.0f, driveShown, driveTyped),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class PengBroand : public EffectFrame<PengBroand, kParams>
{
public:
    static constexpr const char* effectName = "PengBroand";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDrive,
        kOutput,
        kDryWet,
        kParamCount
    };

    // One channel: elements 0 and 1 of each low-pass are its two stages on the samples
    // on which alternate is true, elements 2 and 3 on the others.
    struct Channel
    {
        double lowCross[4] = {};
        double highCross[4] = {};
        double lastMid = 0.0;
    };

    struct Block
    {
        double lowCoef;
        double highCoef;
        double driveGain;
        double outGain;
    };

    static double channelStep(Channel& c, double x, int first, const Block& b);

    Channel left;
    Channel right;
    bool alternate = true;
};
} // namespace taviromnivar::PengBroand
