// A cathedral: a pre-delay, a sine low-band split whose share returns doubled after
// 11000 ticks, a four-by-four grid of all-pass diffusers heard only in the output, and
// a five-by-five tank fed back through low-pass filters, one line of its last stage an
// all-pass whose output drifts towards its previous value under a slow random sine.
// The tank's output takes a low-band boost, the reflections are added, and the sum is
// low-passed and mixed with the dry input.
#pragma once

#include "host/effects/shared/PlateReverbCommon.h"

namespace taviromnivar::dReibykres2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Wetness", "", 1.0f),
};

// Letters A to P, rows of the four-by-four grid; all are all-pass lines.
inline constexpr std::array<int32, 16> kEarlyLengths = {78, 760,  982, 528,  445, 1128, 130, 708,
                                                        22, 2144, 354, 1169, 11,  2782, 58,  1515};
// Letters A to Y, rows of the five-by-five grid; U is an all-pass line.
inline constexpr std::array<int32, 25> kTankLengths = {871,  1037, 1205, 297,  467,  884,  173, 1456, 799,
                                                       361,  1432, 338,  186,  1408, 1014, 23,  807,  501,
                                                       1468, 1102, 11,   1119, 1315, 94,   1270};

class dReibykres2 : public EffectFrame<dReibykres2, kParams>
{
public:
    static constexpr const char* effectName = "dReibykres2";

    enum
    {
        kWetness,
        kParamCount
    };

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // One tick on the frame's guarded inputs; gives the tick results.
    void tick(double& valueL, double& valueR);

    Rings<kEarlyLengths> earlyL;
    Rings<kEarlyLengths> earlyR;
    Rings<kTankLengths> tankL;
    Rings<kTankLengths> tankR;
    SharedRing<1014> predelay;
    SharedRing<11000> bassDelay;
    // One value per first-stage place, left by the previous tick.
    double feedbackL[5] = {};
    double feedbackR[5] = {};
    // The tick ramps and the frames since the last tick.
    UndersamplingCycle<7> cycle;
    double feedbackFilter[5][40] = {};
    double outputFilter[40] = {};
    // The right phase starts a quarter of pi ahead.
    AllpassDrift driftL;
    AllpassDrift driftR{kQuarterPi};
    double inSineL[3] = {};
    double inSineR[3] = {};
    double outSineL[3] = {};
    double outSineR[3] = {};
};
} // namespace taviromnivar::dReibykres2
