// A guitar speaker cabinet simulator. Once every 1 to 4 host samples (a step rate near
// 44.1 or 48 kHz) it slew-limits the input, weighs its history with a loudness-dependent
// kernel of one of six cabinet models, blends the kernel with the limited input, shapes
// the blend with saturating integrators and an alternating two-state network, and ends
// with a final slew limit and the output gain; the frames between steps carry equal
// steps from the previous step's result to the new one.
#pragma once

#include "CabinetsCommon.h"
#include "TroamModels.h"
#include "host/effects/shared/ReverbFrame.h"

namespace taviromnivar::Troam
{
enum
{
    kCabType,
    kIntense,
    kRmLoud,
    kCabSize,
    kOffAxis,
    kOutput,
    kParamCount
};

inline constexpr const char* kModelNames[] = {"HPStack", "Vintage", "Boutiqe",
                                              "Large C", "Small C", "ZhosPlam"};

inline constexpr EffectParam kParams[] = {
    modeParam("CabType", 0.0f, kModelNames, 5.999),
    numberParam("Intense", "", 0.66f),
    numberParam("Rm Loud", "", 0.33f),
    numberParam("CabSize", "", 0.66f),
    numberParam("OffAxis", "", 0.33f),
    numberParam("Output", "", 0.5f),
};

inline constexpr int kCabHistorySize = 83;
inline constexpr int kLevelHistorySize = 10;
inline constexpr int kStepOutSize = 5;

// The model list that a model number selects, and its length; none outside 1 to 6.
struct CabinetModel
{
    const WeightPair* pairs;
    int length;
};
CabinetModel cabinetModel(int32 modelNumber);

// The kernel of one step: each weighted slot's history value times its weight at this
// loudness, added from slot 1 up. Slot 0, this step's own value, has no weight.
inline double cabinetKernel(const CabinetModel& model, const double* history, double loudness)
{
    double kernel = 0.0;
    for (int k = 1; k <= model.length; ++k)
    {
        const WeightPair& pair = model.pairs[k - 1];
        kernel += (pair.base + pair.slope * loudness) * history[k];
    }
    return kernel;
}

// One channel's state; both channels have their own.
struct CabinetChannel
{
    double inputHistory[3] = {};
    double limitedIn = 0.0;
    double limitedSmooth = 0.0;
    double limitedCab = 0.0;
    double limitedBlend = 0.0;
    double limitedOut = 0.0;
    double levelHistory[kLevelHistorySize] = {};
    double levelSum = 0.0;
    double cabHistory[kCabHistorySize] = {};
    double integrator[4] = {};
    double altState[2] = {};
    double firstOut = 0.0;
    double secondOut = 0.0;
    double secondHalf = 0.0;
};

class Troam : public EffectFrame<Troam, kParams>
{
public:
    static constexpr const char* effectName = "Troam";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // The values fixed at the start of a call.
    struct BlockValues
    {
        CabinetModel model{nullptr, 0};
        double intensity4 = 0.0;
        double dryRazoda = 0.0;
        double blendNorm = 1.0;
        double riseLimit = 0.0;
        double fallLimit = 0.0;
        double outRiseLimit = 0.0;
        double outFallLimit = 0.0;
        double outNorm = 1.0;
        double integRate = 0.0;
        double integNorm = 1.0;
        double deadBand = 0.0;
        double offAxisMix = 0.0;
        double onAxisMix = 1.0;
        double outGain = 0.0;
        double loudnessDepth = 0.0;
        int32 levelWindow = 4;
    };

    BlockValues blockValues() const;
    // One cabinet step of both channels on this frame's guarded inputs, which it
    // replaces with the step's outputs.
    void cabinetStep(const BlockValues& v, double& sampleL, double& sampleR);
    double integrate(const BlockValues& v, CabinetChannel& c, int which, double value) const;
    double altUpdate(CabinetChannel& c, double value) const;

    CabinetChannel channelL;
    CabinetChannel channelR;
    // The step counter and the values handed out between steps (stepOutL / stepOutR).
    UndersamplingCycle<kStepOutSize> steps;
    bool altFlag = false;
    int32 levelPos = 0;
};

template <typename T> void Troam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    steps.beginBlock(scale);
    const BlockValues v = blockValues();
    cabinets::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR) {
            steps.step(sampleL, sampleR, [&](double& stepL, double& stepR) { cabinetStep(v, stepL, stepR); });
        });
}
} // namespace taviromnivar::Troam
