// A compressed DI conditioner: sixteen passes in series, each splitting the signal into
// twelve bands, reweighing them with the ten controls and lowering the pass output by a
// slow gain reduction that follows the pass's average level over windows of about
// 45 ms; the result is scaled and hard-limited to full scale.
#pragma once

#include "CabinetsCommon.h"

namespace taviromnivar::MaesiamSaejoazz
{
inline constexpr auto kParams = cabinets::conditionerParams(
    cabinets::kDeluxeNames, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});

inline constexpr int kPasses = 16;
inline constexpr int kStages = 12;

// One channel's cascades and envelopes, one per pass.
struct DeluxeChannel
{
    double splitOut[kPasses][kStages] = {};
    double splitMem[kPasses][kStages] = {};
    double envNew[kPasses] = {};
    double envMid[kPasses] = {};
    double envOld[kPasses] = {};
    double envSum[kPasses] = {};
};

class MaesiamSaejoazz : public EffectFrame<MaesiamSaejoazz, kParams>
{
public:
    static constexpr const char* effectName = "MaesiamSaejoazz";

    MaesiamSaejoazz()
    {
        for (double& p : envPhase) p = 1.0;
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct BlockValues
    {
        double lo = 1.0;
        double hi = 1.0;
        double w = 0.0;
        double ac = 0.0;
        double d0 = 0.0;
        double q = 0.0;
    };
    BlockValues blockStart();
    // The end of pass i of one frame, both channels: the envelopes take the pass's band
    // sums, which the gain reduction then lowers into the pass's outputs.
    void passEnd(const BlockValues& v, int i, double sumL, double sumR, double& xL, double& xR);
    void frameSteps(const BlockValues& v, double& sampleL, double& sampleR);
    void chunkSteps(const BlockValues& v, double* left, double* right, int32 count);

    DeluxeChannel channelL;
    DeluxeChannel channelR;
    double bandGain[kStages] = {};
    // One window position per pass, shared by both channels; each starts complete.
    std::array<double, kPasses> envPhase{};
};

template <typename T> void MaesiamSaejoazz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const BlockValues v = blockStart();
    processFrameChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                          [&](double* left, double* right, int32 count)
                          { chunkSteps(v, left, right, count); });
}
} // namespace taviromnivar::MaesiamSaejoazz
