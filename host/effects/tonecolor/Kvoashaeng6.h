// The console channel generation built on the Joasvyr curve: alternating high-pass,
// the curve faded in by the drive squared, a slew clip and an output level.
#pragma once

#include "ConsoleChannel.h"

namespace taviromnivar::Kvoashaeng6
{
using namespace tonecolor;

inline constexpr auto kParams = consoleChannelParams<3, 100, true>();

// The Joasvyr curve of the clamped sample, faded in by d2 = drive squared.
inline double joasvyrSaturate(double x, double d2)
{
    const double curve = joasvyrCurve(clampUnit(x), librarySine);
    return curve * d2 + (1.0 - d2) * x;
}

// The same for a block that knows whether d2 is +0 (undriven). There the curve's share is
// +0 times a finite curve (a sample that is not a number is clamped to 1 first), a zero
// that leaves (1 - d2) x as it is, and where that is a zero the curve has its sign: so
// (1 - d2) x is the result, and the sine is left out.
inline double joasvyrSaturate(double x, double d2, bool driven)
{
    return driven ? joasvyrSaturate(x, d2) : (1.0 - d2) * x;
}

class Kvoashaeng6 : public ConsoleChannelFrame<Kvoashaeng6, kParams, 3>
{
public:
    static constexpr const char* effectName = "Kvoashaeng6";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        const double iir = iirAmount / scale;
        const double th = threshold / scale;
        const double d2 = std::pow(static_cast<double>(param[kDrive]), 2);
        const bool driven = drivenAt(d2);
        const float output = param[kOutput];

        processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](double& left, double& right)
                         {
                             double& iirL = flip ? iirSampleLA : iirSampleLB;
                             double& iirR = flip ? iirSampleRA : iirSampleRB;
                             left = simpleHighpass(left, iirL, iir);
                             right = simpleHighpass(right, iirR, iir);
                             left = joasvyrSaturate(left, d2, driven);
                             right = joasvyrSaturate(right, d2, driven);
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
    bool flip = false;
};
} // namespace taviromnivar::Kvoashaeng6
