// The first console channel generation: alternating high-pass, sine saturator and a
// slew clip, brought to the output word length by a golden-ratio noise shaper.
#pragma once

#include "ConsoleChannel.h"

#include <type_traits>

namespace taviromnivar::Kvoashaeng4
{
using namespace tonecolor;

inline constexpr auto kParams = consoleChannelParams<3, 100, false>();

inline constexpr double kShapeKeep = 0.6180339887498949;
inline constexpr double kShapeTake = 0.3819660112501051;

class Kvoashaeng4 : public ConsoleChannelFrame<Kvoashaeng4, kParams, 3>
{
public:
    static constexpr const char* effectName = "Kvoashaeng4";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        const double iir = iirAmount / scale;
        const double th = threshold / scale;
        const double d2 = std::pow(static_cast<double>(param[kDrive]), 2);
        const bool driven = drivenAt(d2);

        // The guard reads the seeds, but nothing advances them and nothing is dithered.
        processFrames<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](double& left, double& right)
            {
                double& iirL = flip ? iirSampleLA : iirSampleLB;
                double& iirR = flip ? iirSampleRA : iirSampleRB;
                left = simpleHighpass(left, iirL, iir);
                right = simpleHighpass(right, iirR, iir);
                left = sineSaturate(left, d2, driven);
                right = sineSaturate(right, d2, driven);
                left = simpleSlewClip(left, lastSampleL, th);
                right = simpleSlewClip(right, lastSampleR, th);
                left = shapeNoise<T>(left, flip ? noiseShapeLA : noiseShapeLB);
                right = shapeNoise<T>(right, flip ? noiseShapeRA : noiseShapeRB);
                flip = !flip;
            },
            kGuardOnlyFrame);
    }

    double noiseShapeLA = 0.0;
    double noiseShapeLB = 0.0;
    double noiseShapeRA = 0.0;
    double noiseShapeRB = 0.0;
    bool flip = true;
    double iirSampleLA = 0.0;
    double iirSampleRA = 0.0;
    double iirSampleLB = 0.0;
    double iirSampleRB = 0.0;
    double lastSampleL = 0.0;
    double lastSampleR = 0.0;

private:
    // The rounding error of the float output is fed back through a golden-ratio leak;
    // the double operation has no error, so its shaper states only decay.
    template <typename T> static double shapeNoise(double x, double& n)
    {
        double err = 0.0;
        if constexpr (std::is_same_v<T, float>) err = x - static_cast<double>(static_cast<float>(x));
        n = n * kShapeKeep + err * kShapeTake;
        keepFinite(n);
        return x + n;
    }
};
} // namespace taviromnivar::Kvoashaeng4
