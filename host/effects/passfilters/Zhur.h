// A low-pass/high-pass from moving averages: the difference of a short and a long
// average, added to the short one, compensates the lag of the average; a short moving
// average of that gives the low-pass, and the input less it the high-pass.
#pragma once

#include "PassFilterFrame.h"

namespace taviromnivar::Zhur
{
using namespace passfilters;

enum
{
    kFreq,
    kBright,
    kParamCount
};

inline double brightDisplay(double v)
{
    return static_cast<double>(static_cast<float>(v * 2.0 - 1.0));
}
inline double brightFromText(double x)
{
    return (x + 1.0) * 0.5;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 0.0f),
    numberParam("Bright", "", 0.5f, brightDisplay, brightFromText),
};

// Each ring is stored twice over so that every window is one straight run.
inline constexpr int32 kInputRing = 2000;
inline constexpr int32 kStageRing = 50;

// One channel's histories.
struct Channel
{
    double inputRing[kInputRing * 2 + 5] = {};
    double stageRing[kStageRing * 2 + 5] = {};
};

class Zhur : public EffectFrame<Zhur, kParams>
{
public:
    static constexpr const char* effectName = "Zhur";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Windows
    {
        int32 shortLength, longLength, smoothLength;
        double shortScale, longScale, smoothScale;
    };
    // The low-pass signal of one channel, its new input already in the ring.
    // Inline: it runs twice a frame, and out of line its rings went through memory.
    double lowpass(Channel& c, const Windows& w) const;

    Channel left;
    Channel right;
    int32 inputPosition = 1;
    int32 stagePosition = 1;
};

[[gnu::always_inline]] inline double Zhur::lowpass(Channel& c, const Windows& w) const
{
    const double* in = c.inputRing + inputPosition;
    double shortSum = 0.0;
    int32 i = 0;
    for (; i < w.shortLength; ++i) shortSum += in[i];
    double longSum = shortSum;
    for (; i < w.longLength; ++i) longSum += in[i];
    const double stage = (shortSum * w.shortScale - longSum * w.longScale) + shortSum * w.shortScale;
    c.stageRing[stagePosition] = c.stageRing[stagePosition + kStageRing] = stage;
    const double* st = c.stageRing + stagePosition;
    double smooth = 0.0;
    for (int32 k = 0; k < w.smoothLength; ++k) smooth += st[k];
    return smooth * w.smoothScale;
}

template <typename T> void Zhur::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // A typed "Freq" outside 0..1 would ask for windows the rings do not hold.
    const double depth = std::clamp(std::pow(static_cast<double>(param[kFreq]), 3.0), 0.0, 1.0) *
                         std::min(1.0, static_cast<double>(sampleRate) * 1.0416666666666666e-05);
    Windows w{};
    w.shortLength = truncateToInt(depth * 1000.0 + 1.0);
    w.longLength = truncateToInt(depth * 2000.0 + 1.0);
    w.smoothLength = truncateToInt(std::sqrt(depth * 2000.0) + 1.0);
    w.shortScale = 1.0 / w.shortLength;
    w.longScale = 1.0 / w.longLength;
    w.smoothScale = 1.0 / w.smoothLength;
    const double blend = -(static_cast<double>(param[kBright]) * 2.0 - 1.0);

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            if (--inputPosition < 0) inputPosition += kInputRing;
            left.inputRing[inputPosition] = left.inputRing[inputPosition + kInputRing] = sampleL;
            right.inputRing[inputPosition] = right.inputRing[inputPosition + kInputRing] = sampleR;
            if (--stagePosition < 0) stagePosition += kStageRing;
            const double smoothL = lowpass(left, w);
            const double smoothR = lowpass(right, w);
            if (blend > 0.0)
            {
                sampleL = (1.0 - blend) * sampleL + smoothL * blend;
                sampleR = (1.0 - blend) * sampleR + smoothR * blend;
            }
            else
            {
                sampleL = (sampleL - smoothL) * std::fabs(blend) + (blend + 1.0) * sampleL;
                sampleR = (sampleR - smoothR) * std::fabs(blend) + (blend + 1.0) * sampleR;
            }
        },
        kSilencingFrame);
}
} // namespace taviromnivar::Zhur
