// A saturating DI conditioner: eleven to fifteen passes of twelve-band reweighing, each
// followed by the cubic soft clip, then a level trim and a clip stage that holds its
// output for one frame.
#pragma once

#include "CabinetsCommon.h"

namespace taviromnivar::KveimalSaejoazz
{
inline constexpr auto kParams = cabinets::conditionerParams(
    cabinets::kDeluxeNames, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});

inline constexpr int kPassRoom = 15;
inline constexpr int kStages = 12;

// The clip stage of one channel.
struct ClipStage
{
    double clipHeld = 0.0;
    bool clipPos = false;
    bool clipNeg = false;

    // Returns the previous frame's clipped value; the new one is held for the next.
    double run(double b);
};

// One channel's cascades and clip stage.
struct SaturatingChannel
{
    double splitOut[kPassRoom][kStages] = {};
    double splitMem[kPassRoom][kStages] = {};
    ClipStage clip;
};

class KveimalSaejoazz : public EffectFrame<KveimalSaejoazz, kParams>
{
public:
    static constexpr const char* effectName = "KveimalSaejoazz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct BlockValues
    {
        double hi = 1.0;
        double trim = 1.0;
        int32 passes = 0;
        double d0 = 0.0;
        double q = 0.0;
        bool liftsTheStandIn = false;
    };
    BlockValues blockStart();
    double passesOf(const BlockValues& v, SaturatingChannel& c, double x) const;
    void frameSteps(const BlockValues& v, double& sampleL, double& sampleR);
    void chunkSteps(const BlockValues& v, double* left, double* right, int32 count);

    SaturatingChannel channelL;
    SaturatingChannel channelR;
    double bandGain[kStages] = {};
};

template <typename T> void KveimalSaejoazz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const BlockValues v = blockStart();
    processFrameChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double* left, double* right, int32 count, const uint32* seedsL, const uint32* seedsR)
        {
            if (v.liftsTheStandIn) cabinets::quietenSilence(left, right, count, seedsL, seedsR);
            chunkSteps(v, left, right, count);
        });
}
} // namespace taviromnivar::KveimalSaejoazz
