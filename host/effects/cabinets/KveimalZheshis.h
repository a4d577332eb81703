// A driven instrument amplifier: a drive that repeats over 6 to 16 passes, each running
// the nine-band tone stack, multiplying by the drive factor and soft-clipping; a gate
// whose hold time follows the input's waveform and that fades out as the hold runs
// down; then the speaker stage and the output level. The gate decides on the input
// before the drive and acts on the driven signal.
#pragma once

#include "CabinetsCommon.h"

namespace taviromnivar::KveimalZheshis
{
enum
{
    kDrive,
    kPresnce,
    kHigh,
    kMid,
    kLow,
    kSub,
    kHSpeakr,
    kLSpeakr,
    kGate,
    kOutput,
    kParamCount
};

inline constexpr auto kParams = cabinets::conditionerParams(
    cabinets::kDriveNames, {0.6f, 0.5f, 0.8f, 0.6f, 0.4f, 0.5f, 0.7f, 0.4f, 0.0f, 0.7f});

inline constexpr int kPassRoom = 16;
inline constexpr int kStages = 9;

// One channel's tone-stack cascades, speaker stage and gate.
struct DriveChannel
{
    double splitOut[kPassRoom][kStages] = {};
    double splitMem[kPassRoom][kStages] = {};
    cabinets::SpeakerState speaker;
    bool gateNeg = false;
    int32 gateCount = 0;
    double gateHold = 0.0;
    double gateLevel = 0.0;
};

class KveimalZheshis : public EffectFrame<KveimalZheshis, kParams>
{
public:
    static constexpr const char* effectName = "KveimalZheshis";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct BlockValues
    {
        double dr = 0.0;
        int32 passes = 0;
        double d0 = 0.0;
        cabinets::SpeakerStage speaker;
        double th = 0.0;
        double th2 = 0.0;
        double output = 0.0;
    };
    BlockValues blockStart();
    // Steps 1 and 2 of one frame, and the gate level step 4 will set; returns the hold.
    static double gateHoldFor(const BlockValues& v, DriveChannel& c, double x);
    // Step 4's fade on the driven sample, with the frame's hold.
    static double gateFade(double x, double h);
    double channelSteps(const BlockValues& v, DriveChannel& c, double x) const;
    void chunkSteps(const BlockValues& v, double* left, double* right, int32 count);

    DriveChannel channelL;
    DriveChannel channelR;
    double bandGain[10] = {};
};

template <typename T> void KveimalZheshis::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const BlockValues v = blockStart();
    processFrameChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                          [&](double* left, double* right, int32 count)
                          { chunkSteps(v, left, right, count); });
}
} // namespace taviromnivar::KveimalZheshis
