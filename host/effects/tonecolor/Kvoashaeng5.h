// The 2018 console channel generation: as Kvoashaeng4 with an output level, no denormal
// guard and an accumulating noise shaper that leaks a little at the end of each block.
#pragma once

#include "ConsoleChannel.h"

#include <type_traits>

namespace taviromnivar::Kvoashaeng5
{
using namespace tonecolor;

inline constexpr auto kParams = consoleChannelParams<3, 100, true>();

inline constexpr double kShapeLeak = 0.999999;

// The members carry filter, slew and shaper state from one processSamples call to the next, so
// consecutive blocks join without a jump.
class Kvoashaeng5 : public ConsoleChannelFrame<Kvoashaeng5, kParams, 3>
{
public:
    static constexpr const char* effectName = "Kvoashaeng5";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        const double iir = iirAmount / scale;
        const double th = threshold / scale;
        // Squaring makes the low end of the control gentler: a drive of 0.5 gives d2 = 0.25.
        const double d2 = std::pow(static_cast<double>(param[kDrive]), 2);
        const bool driven = drivenAt(d2);
        const float output = param[kOutput];

        processFrames<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](double& left, double& right)
            {
                // Each channel has two filter states used on alternate frames, so each state
                // advances at half the frame rate. The references bind the member itself, so
                // nothing has to be written back.
                double& iirL = flip ? iirSampleLA : iirSampleLB;
                double& iirR = flip ? iirSampleRA : iirSampleRB;
                left = simpleHighpass(left, iirL, iir);
                right = simpleHighpass(right, iirR, iir);
                left = sineSaturate(left, d2, driven);
                right = sineSaturate(right, d2, driven);
                left = simpleSlewClip(left, lastSampleL, th);
                right = simpleSlewClip(right, lastSampleR, th);
                applyOutputLevel(left, right, output);
                // Shaping comes last because it measures the rounding of the finished value; a
                // gain change after it would make that error wrong. T must be named, since the
                // double argument cannot supply it.
                left = shapeNoise<T>(left, noiseShapeL);
                right = shapeNoise<T>(right, noiseShapeR);
                flip = !flip;
            },
            kBareFrame);
        // Applied once per call, not per frame, so shorter blocks leak more per second of audio.
        noiseShapeL *= kShapeLeak;
        noiseShapeR *= kShapeLeak;
    }

    double noiseShapeL = 0.0;
    double noiseShapeR = 0.0;
    bool flip = true;
    double iirSampleLA = 0.0;
    double iirSampleRA = 0.0;
    double iirSampleLB = 0.0;
    double iirSampleRB = 0.0;
    double lastSampleL = 0.0;
    double lastSampleR = 0.0;

private:
    // The rounding errors of the float output add up; the double operation has none.
    template <typename T> static double shapeNoise(double x, double& n)
    {
        double err = 0.0;
        // For a float output and x = 0.1 the error is about -1.49e-9. From n = 0, a second equal
        // sample brings n to about -2.98e-9. An infinite or NaN x makes the error NaN, and
        // keepFinite then restarts n from 0.
        if constexpr (std::is_same_v<T, float>) err = x - static_cast<double>(static_cast<float>(x));
        n = n + err;
        keepFinite(n);
        return x + n;
    }
};
} // namespace taviromnivar::Kvoashaeng5
