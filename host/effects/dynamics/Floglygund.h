// A compressor for sharp transients: one envelope, shared by both channels and driven by
// the louder, rises and falls by fixed steps per sample. As it grows, the linear part of
// each (clamped) sample fades out in favour of a signed 1 - cos curve of the sample,
// blended with that curve's value on the previous sample; the amount of the curve
// follows the envelope up to the golden-ratio point and falls again above it.
#pragma once

#include "DynamicsFrame.h"

namespace taviromnivar::Floglygund
{
inline constexpr EffectParam kParams[] = {
    numberParam("Input Gain", "dB", 0.5f, dynamics::trimDbShown, dynamics::trimDbTyped),
    numberParam("Release", " ", 0.5f),
    numberParam("Output Gain", "dB", 0.5f, dynamics::trimDbShown, dynamics::trimDbTyped),
};

class Floglygund : public EffectFrame<Floglygund, kParams>
{
public:
    static constexpr const char* effectName = "Floglygund";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInputGain,
        kRelease,
        kOutputGain,
        kParamCount
    };

    // Starts fully up: a new instance begins fully compressed and relaxes from there.
    double compEnvelope = 1.0;
    // 1 - cos of the previous clamped sample of each channel.
    double lastBendL = 0.0;
    double lastBendR = 0.0;
    double followedGain = 0.0; // the input gain the envelope's level is on
};
} // namespace taviromnivar::Floglygund
