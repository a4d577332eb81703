// The console channel generation whose drive blends the Joasvyr curve (first half of
// its travel) into the sine of the clamped sample (second half); the slew limit no
// longer scales with the sample rate.
#pragma once

#include "ConsoleChannel.h"

namespace taviromnivar::Kvoashaeng7
{
using namespace tonecolor;

inline constexpr auto kParams = consoleChannelParams<3, 200, true>();

class Kvoashaeng7 : public ConsoleChannelFrame<Kvoashaeng7, kParams, 3>
{
public:
    static constexpr const char* effectName = "Kvoashaeng7";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        const double iir = iirAmount / scale;
        const double th = threshold;
        // The drive is read once per call, so a change takes effect at the next block and the
        // blend stays constant within one.
        const BlendAmounts blend = blendAmounts(param[kDrive]);
        const bool driven = blendDriven(blend);
        const float output = param[kOutput];

        processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](double& left, double& right)
                         {
                             // Left and right pick the same A or B set in a frame. Both picks must
                             // come before flip is toggled, or the channels would fall out of
                             // step.
                             double& iirL = flip ? iirSampleLA : iirSampleLB;
                             double& iirR = flip ? iirSampleRA : iirSampleRB;
                             left = simpleHighpass(left, iirL, iir);
                             right = simpleHighpass(right, iirR, iir);
                             left = blendedSaturate(left, blend, driven);
                             right = blendedSaturate(right, blend, driven);
                             // The slew clip follows the saturator, so it also limits steps in the
                             // saturated signal. It precedes the output level, so turning the
                             // output down does not move the point where clipping sets in.
                             left = simpleSlewClip(left, lastSampleL, th);
                             right = simpleSlewClip(right, lastSampleR, th);
                             applyOutputLevel(left, right, output);
                             flip = !flip;
                         });
    }

    double iirSampleLA = 0.0;
    double iirSampleRA = 0.0;
    double iirSampleLB = 0.0;
    double iirSampleRB = 0.0;
    double lastSampleL = 0.0;
    double lastSampleR = 0.0;
    // Starting at false makes the first frame use the B states; the A states join on the second.
    bool flip = false;
};
} // namespace taviromnivar::Kvoashaeng7
