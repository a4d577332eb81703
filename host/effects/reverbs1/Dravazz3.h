// The Dravazz reverb with another way of running its network below the sample rate: the
// filtered input is summed over a fractional period that one control sets, the network
// runs once per period on that sum, and every output sample is rebuilt from the last
// three network outputs along a quadratic Bezier curve.
#pragma once

#include "DravazzCommon.h"

namespace taviromnivar::Dravazz3
{
inline constexpr EffectParam kParams[] = {
    numberParam("Replace", "", 0.5f),    numberParam("Brightns", "", 0.5f), numberParam("Detune", "", 0.5f),
    numberParam("Poarkviark", "", 1.0f), numberParam("Bigness", "", 1.0f),  numberParam("Dry/Wet", "", 1.0f),
};

class Dravazz3 : public EffectFrame<Dravazz3, kParams>, protected dravazz::Network
{
public:
    static constexpr const char* effectName = "Dravazz3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kReplace,
        kBrightns,
        kDetune,
        kPoarkviark,
        kBigness,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // The period as a share of one network run per sample: the reciprocal of a whole
    // number from 1 to 2000.
    static double periodStep(float poarkviark, double overallScale);

    // The last three network outputs per channel, newest first.
    double bezierNewL = 0.0;
    double bezierNewR = 0.0;
    double bezierMidL = 0.0;
    double bezierMidR = 0.0;
    double bezierOldL = 0.0;
    double bezierOldR = 0.0;
    // The previous frame's filtered input, the previous period's sum and the running one.
    double bezierInL = 0.0;
    double bezierInR = 0.0;
    double bezierPrevSumL = 0.0;
    double bezierPrevSumR = 0.0;
    double bezierSumL = 0.0;
    double bezierSumR = 0.0;
    // Starts full, so a fresh instance runs the network on its first frame.
    double bezierPhase = 1.0;
};
} // namespace taviromnivar::Dravazz3
