// A slew clipper against a short interpolating pre-filter of the last three inputs; the
// clamp's correction, filtered and decaying, is added back to the unclamped input, which
// acts on extreme highs like a de-esser.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::Kwelm2
{
inline constexpr EffectParam kParams[] = {numberParam("Clamping", " ", 0.0f)};

class Kwelm2 : public EffectFrame<Kwelm2, kParams>
{
public:
    static constexpr const char* effectName = "Kwelm2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kClamping
    };
    // One channel: the inputs three, two and one sample back, the two accumulators of
    // the correction and half of the previous scaled tap.
    struct Channel
    {
        double inHist0 = 0.0;
        double inHist1 = 0.0;
        double inHist2 = 0.0;
        double accumA = 0.0;
        double accumB = 0.0;
        double halfTap = 0.0;
    };
    Channel left;
    Channel right;
};
} // namespace taviromnivar::Kwelm2
