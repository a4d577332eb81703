// A giant space: a pre-delay, a sine smoothing chain whose low share returns doubled
// after a long delay, a three-by-three early network and a five-by-five late network
// with filtering, averaging and a partly crossed feedback, an adaptive output gain that
// falls while the wet signal is loud, and an expanding curve on the way out. The
// networks run once every one to four frames according to the sample rate.
#pragma once

#include "host/effects/shared/PlateReverbCommon.h"

namespace taviromnivar::dReibykres
{
inline constexpr EffectParam kParams[] = {
    numberParam("Wetness", "", 1.0f),
};

// Letters A to I, rows of the three-by-three grid.
inline constexpr std::array<int32, 9> kEarlyLengths = {437, 284, 754, 1538, 59, 1829, 37, 3304, 200};
// Letters A to Y, rows of the five-by-five grid.
inline constexpr std::array<int32, 25> kLateLengths = {253,  1395, 248, 284, 952,  430,  1253, 889,  798,
                                                       397,  1166, 250, 38,  1389, 1103, 50,   1317, 40,
                                                       1393, 325,  11,  265, 1339, 315,  753};

class dReibykres : public EffectFrame<dReibykres, kParams>
{
public:
    static constexpr const char* effectName = "dReibykres";

    enum
    {
        kWetness,
        kParamCount
    };

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // One network step on the frame's dry inputs; gives the step's scaled wet values.
    void networkStep(double& valueL, double& valueR);

    double outputGainL = 1.0;
    double outputGainR = 1.0;
    Rings<kEarlyLengths> earlyL;
    Rings<kEarlyLengths> earlyR;
    Rings<kLateLengths> lineL;
    Rings<kLateLengths> lineR;
    SharedRing<1014> predelay;
    SharedRing<3275> lowDelay;
    // Added (scaled) to the next write of each first-layer line, in place order.
    double feedbackL[5] = {};
    double feedbackR[5] = {};
    // The interpolation tables and the frames since the last step.
    UndersamplingCycle<7> cycle;
    double cascade1[40] = {};
    double cascade2[40] = {};
    double cascade3[40] = {};
    double lowStageL[3] = {};
    double lowStageR[3] = {};
    // The previous raw read of the second line of late layers 2 to 5.
    double lastLayerL[4] = {};
    double lastLayerR[4] = {};
    double lastWetL = 0.0;
    double lastWetR = 0.0;
    double lastInputL = 0.0;
    double lastInputR = 0.0;
    double lastOutL = 0.0;
    double lastOutR = 0.0;
};
} // namespace taviromnivar::dReibykres
