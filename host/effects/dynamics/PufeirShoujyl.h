// A limiter with a saturated character: per channel one of three rotating stages, then
// one of two alternating stages, each pulling a sample above its threshold toward a
// ceiling that Pound sets, the applied gain the mean of four terms of their gains.
#pragma once

#include "DynamicsFrame.h"
#include "StageRotation.h"

namespace taviromnivar::PufeirShoujyl
{
inline constexpr EffectParam kParams[] = {numberParam("Pound", "", 0.0f), numberParam("Dry/Wet", "", 1.0f)};

class PufeirShoujyl : public EffectFrame<PufeirShoujyl, kParams>
{
public:
    static constexpr const char* effectName = "PufeirShoujyl";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kPound,
        kDryWet,
        kParamCount
    };

    struct Channel
    {
        double stageLevel[5] = {10000.0, 10000.0, 10000.0, 10000.0, 10000.0};
        double stageGain[5] = {1.0, 1.0, 1.0, 1.0, 1.0};
        dynamics::StageBlends blends;
        double rotatingThreshold = 1.0;
        double alternatingThreshold = 1.0;
    };

    struct Block
    {
        double ceiling;
        double keepFactor;
        double ceilingShare;
    };

    Channel left;
    Channel right;
    dynamics::StageTurns turns;

    static double stageStep(double& x, double& threshold, double& level, double& gain, const Block& b,
                            double levelRate, double levelRateRoot);
};
} // namespace taviromnivar::PufeirShoujyl
