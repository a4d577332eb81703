// Kvoashaeng8 with two more console types and an ultrasonic low-pass in two stages, one
// before and one after the colouring; a stage runs only while the console type's corner
// lies below half the sample rate.
#pragma once

#include "ConsoleChannel.h"
#include "host/effects/shared/BiquadDesigns.h"
#include "host/effects/shared/WideLanes.h"

#include <array>
#include <cmath>

namespace taviromnivar::Kvoashaeng9
{
using namespace tonecolor;

inline constexpr auto kParams = consoleChannelParams<5, 200, true>();

inline constexpr double kQA = 1.618033988749895;
inline constexpr double kQB = 0.6180339887498949;
inline constexpr double kStageLimit = 0.49999;

// One low-pass biquad for both channels in direct form I: [0] corner as a fraction of
// the rate, [1] Q, [2..6] a0 a1 a2 b1 b2, [7..10] left x1 x2 y1 y2, [11..14] right.
using DirectBiquadStage = std::array<double, 15>;

inline void setLowpass(DirectBiquadStage& stage, double f, double q)
{
    stage[0] = f;
    stage[1] = q;
    bilinearLowpass(bilinearK(f), q).storeTo(&stage[2]);
}

// One step on one channel's memories (at m: x1 x2 y1 y2); tiny outputs become 0.
inline double stepLowpass(DirectBiquadStage& stage, std::size_t m, double x)
{
    double y = stage[2] * x + stage[3] * stage[m] + stage[4] * stage[m + 1] - stage[5] * stage[m + 2] -
               stage[6] * stage[m + 3];
    if (std::fabs(y) < kFlushLevel) y = 0.0;
    if (!std::isfinite(y))
    {
        // A non-finite sample would ring in the memories for good: start from rest.
        stage[m] = stage[m + 1] = stage[m + 2] = stage[m + 3] = 0.0;
        return y;
    }
    stage[m + 1] = stage[m];
    stage[m] = x;
    stage[m + 3] = stage[m + 2];
    stage[m + 2] = y;
    return y;
}

inline void runStage(DirectBiquadStage& stage, double& left, double& right)
{
    if (!(stage[0] < kStageLimit)) return;
    left = stepLowpass(stage, 7, left);
    right = stepLowpass(stage, 11, right);
}

class Kvoashaeng9 : public ConsoleChannelFrame<Kvoashaeng9, kParams, 5>
{
public:
    static constexpr const char* effectName = "Kvoashaeng9";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        const double iir = iirAmount / scale;
        const double th = threshold;
        const BlendAmounts blend = blendAmounts(param[kDrive]);
        const bool driven = blendDriven(blend);
        const float output = param[kOutput];
        const double f = cutoff / static_cast<double>(sampleRate);
        setLowpass(ultrasonicA, f, kQA);
        setLowpass(ultrasonicB, f, kQB);

        // The whole frame loop in the AVX forms where the processor has them.
        inWideLanesWherePresent(
            [&]
            {
                processFrames<T>(
                    inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                    [&](double& left, double& right)
                    {
                        runStage(ultrasonicA, left, right);
                        double& iirL = flip ? iirSampleLA : iirSampleLB;
                        double& iirR = flip ? iirSampleRA : iirSampleRB;
                        if (std::fabs(iirL) < kFlushLevel) iirL = 0.0;
                        levelDependentLowpass(left, iirL, iir, blend.levelSpan);
                        left -= iirL;
                        if (std::fabs(iirR) < kFlushLevel) iirR = 0.0;
                        levelDependentLowpass(right, iirR, iir, blend.levelSpan);
                        right -= iirR;
                        left = blendedSaturate(left, blend, driven);
                        right = blendedSaturate(right, blend, driven);
                        left = predictiveSlewClip(left, lastSampleL, lastSampleL2, lastSampleL3, th);
                        right = predictiveSlewClip(right, lastSampleR, lastSampleR2, lastSampleR3, th);
                        flip = !flip;
                        applyOutputLevel(left, right, output);
                        runStage(ultrasonicB, left, right);
                    });
            });
    }

    double iirSampleLA = 0.0;
    double iirSampleRA = 0.0;
    double iirSampleLB = 0.0;
    double iirSampleRB = 0.0;
    double lastSampleL = 0.0;
    double lastSampleL2 = 0.0;
    double lastSampleL3 = 0.0;
    double lastSampleR = 0.0;
    double lastSampleR2 = 0.0;
    double lastSampleR3 = 0.0;
    DirectBiquadStage ultrasonicA{};
    DirectBiquadStage ultrasonicB{};
    bool flip = false;
};
} // namespace taviromnivar::Kvoashaeng9
