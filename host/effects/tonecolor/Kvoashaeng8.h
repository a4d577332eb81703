// The console channel generation with a level-dependent high-pass and a predictive slew
// clip that weighs the two older steps by the golden ratio.
#pragma once

#include "ConsoleChannel.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Kvoashaeng8
{
using namespace tonecolor;

inline constexpr auto kParams = consoleChannelParams<3, 200, true>();

class Kvoashaeng8 : public ConsoleChannelFrame<Kvoashaeng8, kParams, 3>
{
public:
    static constexpr const char* effectName = "Kvoashaeng8";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        const double iir = iirAmount / scale;
        const double th = threshold;
        // Supplies both the saturator's blend and the levelSpan of the high-pass, so the drive
        // also changes how the filter responds to level.
        const BlendAmounts blend = blendAmounts(param[kDrive]);
        const bool driven = blendDriven(blend);
        const float output = param[kOutput];

        // The whole frame loop in the AVX forms where the processor has them.
        inWideLanesWherePresent(
            [&]
            {
                processFrames<T>(
                    inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                    [&](double& left, double& right)
                    {
                        double& iirL = flip ? iirSampleLA : iirSampleLB;
                        double& iirR = flip ? iirSampleRA : iirSampleRB;
                        // The low-pass state is updated from the unfiltered sample first, then
                        // subtracted to leave the high-passed part. With left = 0.5 and an updated
                        // iirL of 0.02, left becomes 0.48. Swapping the two steps would subtract
                        // the state from two frames earlier, because A and B alternate.
                        levelDependentLowpass(left, iirL, iir, blend.levelSpan);
                        left -= iirL;
                        levelDependentLowpass(right, iirR, iir, blend.levelSpan);
                        right -= iirR;
                        left = blendedSaturate(left, blend, driven);
                        right = blendedSaturate(right, blend, driven);
                        // The slew history is not split by flip: it follows consecutive frames,
                        // while the filter states alternate. Each channel needs its own three
                        // values, or one side's steps would limit the other.
                        left = predictiveSlewClip(left, lastSampleL, lastSampleL2, lastSampleL3, th);
                        right = predictiveSlewClip(right, lastSampleR, lastSampleR2, lastSampleR3, th);
                        applyOutputLevel(left, right, output);
                        // Toggled only after both channels are done; the value also survives the
                        // block, so alternation continues across blocks of odd length.
                        flip = !flip;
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
    bool flip = false;
};
} // namespace taviromnivar::Kvoashaeng8
