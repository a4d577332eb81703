// A bass-guitar amplifier. Each channel runs a fixed seven-tap filter, splits the
// filtered signal and the raw input with a three-stage crossover that runs at half rate
// on alternating samples, drives the high part through a repeated cubic shaper, feeds
// the low part into three resonators updated in turn and coupled by a small random
// amount, derives an octave-down signal from the resonator sum by inverting its sign at
// every upward zero crossing, mixes the four bands and removes DC with a 26-stage cascade.
#pragma once

#include "CabinetsCommon.h"
#include "host/effects/shared/HeldScale.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::ZhosPlam
{
enum
{
    kHigh,
    kDry,
    kDub,
    kSub,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("High", "", 0.75f),
    numberParam("Dry", "", 0.0f),
    numberParam("Dub", "", 0.75f),
    numberParam("Sub", "", 0.0f),
};

// The seven-tap filter, the high band's blend and its feedback.
inline constexpr double tap2 = -0.646;
inline constexpr double tap3 = 0.311;
inline constexpr double inputBlend = 0.114;
inline constexpr double filteredBlend = 0.886;
inline constexpr double highFeedbackGain = 0.122;
inline constexpr double tap4 = -0.093;
inline constexpr double tap5 = 0.057;
inline constexpr double tap6 = -0.023;

// The shaper's drive, held where its loop stays short: "High" at 1 gives 9, and beyond
// about 2.58 a typed value would only add passes that change nothing audible, while a
// huge one would make the loop practically endless.
inline constexpr double kLargestDrive = 60.0;

// One channel's state.
struct BassChannel
{
    double firHistory[6] = {}; // oldest first
    double highShaped = 0.0;
    double blend = 0.0;
    double highHalf = 0.0;
    double highFeedback = 0.0;
    double lastInput = 0.0;
    double highBand = 0.0;
    double crossover[6] = {}; // A1, B1, A2, B2, A3, B3
    bool wasNotPositive = false;
    bool subFlip = false;
    double dubResonator[3] = {};
    double subResonator[3] = {};
    double dcBlock[26] = {};
};

class ZhosPlam : public EffectFrame<ZhosPlam, kParams>
{
public:
    static constexpr const char* effectName = "ZhosPlam";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct BlockValues
    {
        double drive = 0.0;
        double k = 0.0;
        double dubInputGain = 0.0;
        double dubOutputGain = 0.0;
        double dubClip = 0.0;
        double subInputGain = 0.0;
        double subOutputGain = 0.0;
        double subClip = 0.0;
        double dc = 0.0;
        double high = 0.0;
        double dry = 0.0;
        // At Dub 0 nothing feeds either band: their resonators let go of what they hold.
        StoppedMemoryRelease bandsStopped;
    };

    BlockValues blockValues() const;
    // The resonators settle where their soft limit holds them, at a level that grows as
    // the root of the limit's inverse: when Dub or Sub moves the limit, what they hold is
    // carried to the same place under the new one. Left where it was, the level of a loose
    // limit met a tight one and ran away.
    void carryResonators(const BlockValues& v);
    // Steps 2 to 17 for one channel on its guarded input; n and w are the frame's
    // coupling amount and cross weight.
    double channelSteps(const BlockValues& v, BassChannel& c, double x, double n, double w) const;

    BassChannel channelL;
    BassChannel channelR;
    bool flip = false;
    int32 cycle = 0;
    HeldScale dubLimit; // the soft limits the resonators were last moved under
    HeldScale subLimit;
};

template <typename T> void ZhosPlam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const BlockValues v = blockValues();
    carryResonators(v);
    // Thresholds of the guard of their own, equal to its scale; the float operation
    // halves the resonators' cross weight.
    constexpr double guard = std::is_same_v<T, float> ? 1.18e-37 : 1.18e-43;
    constexpr double crossShare = std::is_same_v<T, float> ? 0.5 : 1.0;
    cabinets::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            if (std::fabs(sampleL) < guard) sampleL = static_cast<double>(ditherSeedL) * guard;
            if (std::fabs(sampleR) < guard) sampleR = static_cast<double>(ditherSeedR) * guard;
            const double n = seedToUnit(ditherSeedL) * 0.0555;
            const double w = n * crossShare;
            sampleL = channelSteps(v, channelL, sampleL, n, w);
            sampleR = channelSteps(v, channelR, sampleR, n, w);
            flip = !flip;
            const int32 oldCycle = cycle;
            cycle = cycle + 1;
            if (oldCycle > 2) cycle = 1;
        },
        kUnguardedFrame);
}
} // namespace taviromnivar::ZhosPlam
