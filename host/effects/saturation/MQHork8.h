// A stacked loudness clipper: the boost spread over up to six golden-ratio clip stages
// with slew limits, each one frame late, with modes that match the input level or
// output only what the first stage would clip.
#pragma once

#include "SaturationCurves.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/HeldScale.h"

namespace taviromnivar::MQHork8
{
inline const char* const kModes[] = {"Normal",  "Atten", "Clips",   "Afterbr",
                                     "Explode", "Nuke",  "Apocaly", "Apothes"};

inline constexpr EffectParam kParams[] = {
    numberParam(
        "Boost", "dB", 0.0f, [](double v) { return v * 18.0; }, [](double x) { return x / 18.0; }),
    numberParam("Ceiling", "", 0.883f),
    modeParam("Mode", 0.0f, kModes),
};

class MQHork8 : public EffectFrame<MQHork8, kParams>
{
public:
    static constexpr const char* effectName = "MQHork8";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBoost,
        kCeiling,
        kMode,
        kParamCount
    };
    static constexpr int kStageSlots = 8;
    static constexpr int kMostRunStages = 6;

    saturation::ClipMemory stageL[kStageSlots];
    saturation::ClipMemory stageR[kStageSlots];
    HeldScale stageScale; // the stage gain the first stage's memories were written at
};

template <typename T> void MQHork8::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace saturation;
    const double inputGain = dbToGain(static_cast<double>(param[kBoost]) * 18.0);
    const double outScale = (static_cast<double>(param[kCeiling]) * 0.23594733 + 1.0) * 0.5;
    const int mode = modeIndex(param[kMode], 7.999);
    // Modes 0 to 2 run one stage, "Afterbr" two, up to six for "Apothes"; a mode value
    // beyond them runs no more stages than there are.
    const int stages = std::clamp(mode - 1, 1, kMostRunStages);
    const double stageGain = (inputGain - 1.0) / stages + 1.0;
    // "Atten" divides the stage gain out of what its one stage gives, and that stage
    // remembers its last sample at the gain it was written at: when Boost moves, that value
    // would leave divided by the new gain, a jump from the top of Boost to its bottom
    // bursting up to 18 dB above the input for a frame or two. It is carried to the new
    // gain instead (HeldScale.h), within the threshold the stage clips at.
    const double carry = stageScale.ratioTo(stageGain);
    if (mode == 1 && carry != 1.0)
    {
        carryScaled(&stageL[0].previous, 1, carry, kGolden);
        carryScaled(&stageR[0].previous, 1, carry, kGolden);
    }

    // Both channels side by side, one in each lane, the stages' memories in pairs for
    // the block; the count of stages is fixed for the block, so that each count has a
    // loop of its own whose memories stay in registers.
    const StereoPair zero = splat<StereoPair>(0.0);
    const auto run = [&]<int Stages>()
    {
        ClipMemoryPair held[Stages];
        for (int k = 0; k < Stages; ++k) held[k] = ClipMemoryPair(stageL[k], stageR[k]);
        processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                             [&](StereoPair& x)
                             {
                                 x *= kGolden;
                                 StereoPair excess = zero;
                                 for (int k = 0; k < Stages; ++k)
                                 {
                                     if (stageGain != 1.0) x *= stageGain;
                                     if (k == 0)
                                     {
                                         // std::max(0.0, |x| - golden), with its choice for equal
                                         // values.
                                         const StereoPair over = pairMagnitude(x) - kGolden;
                                         excess = zero < over ? over : zero;
                                     }
                                     limitToFour(x);
                                     goldenSlewLimit(x, held[k].previous);
                                     x = clipStage(x, held[k], kGoldenClip);
                                 }
                                 if (mode == 1)
                                     x /= stageGain;
                                 else if (mode == 2)
                                     x = excess;
                                 x *= outScale;
                             });
        for (int k = 0; k < Stages; ++k) held[k].storeTo(stageL[k], stageR[k]);
    };
    switch (stages)
    {
    case 1:
        run.template operator()<1>();
        break;
    case 2:
        run.template operator()<2>();
        break;
    case 3:
        run.template operator()<3>();
        break;
    case 4:
        run.template operator()<4>();
        break;
    case 5:
        run.template operator()<5>();
        break;
    default:
        run.template operator()<6>();
        break;
    }
}
} // namespace taviromnivar::MQHork8
