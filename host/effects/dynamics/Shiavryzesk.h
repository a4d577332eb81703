// Fades between compressing and soft clipping: each channel drives a sine clipper, and
// the clipper's shortfall summed over a wandering window of recent samples pulls the
// input gain down, so sustained saturation turns into gain reduction.
#pragma once

#include "DynamicsFrame.h"

namespace taviromnivar::Shiavryzesk
{
double clampShown(double v);
double clampTyped(double n);
double expandShown(double v);
double expandTyped(double n);

inline constexpr EffectParam kParams[] = {
    numberParam("Drive", "dB", 0.5f, dynamics::trimDbShown, dynamics::trimDbTyped),
    numberParam("Clamp", "%", 0.5f, clampShown, clampTyped),
    numberParam("Expand", "sa", 0.5f, expandShown, expandTyped),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Shiavryzesk : public EffectFrame<Shiavryzesk, kParams>
{
public:
    static constexpr const char* effectName = "Shiavryzesk";
    static constexpr int32 kWidest = 5000;
    static constexpr int kHistorySize = 11000;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDrive,
        kClamp,
        kExpand,
        kOutput,
        kDryWet,
        kParamCount
    };

    struct Channel
    {
        float errorHistory[kHistorySize] = {};
        int32 windowLength = 500;
        double errorSum = 0.0;
    };

    struct Block
    {
        double driveGain;
        int32 widestWindow;
        double clampFactor;
    };

    int32 historyIndex = 0;
    Channel left;
    Channel right;

    double clipChannel(Channel& c, double x, uint32 seed, const Block& b);
};
} // namespace taviromnivar::Shiavryzesk
