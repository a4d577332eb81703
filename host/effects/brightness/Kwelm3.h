// A slew clipper that predicts the next step from its last three reference values with
// golden-ratio weights, and clamps from a reference that blends input and output by the
// golden ratio, for a more analog-like darkening.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::Kwelm3
{
inline constexpr EffectParam kParams[] = {numberParam("Clampng", "", 0.0f)};

class Kwelm3 : public EffectFrame<Kwelm3, kParams>
{
public:
    static constexpr const char* effectName = "Kwelm3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kClampng,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
    // One channel's reference and its two previous values.
    struct Channel
    {
        double ref = 0.0;
        double refPrev = 0.0;
        double refPrev2 = 0.0;
    };
    Channel left;
    Channel right;

    static double step(Channel& c, double x, double clamp);
};
} // namespace taviromnivar::Kwelm3
