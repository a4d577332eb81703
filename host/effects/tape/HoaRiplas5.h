// An old-school, heavily coloured tape chain with flutter: a swept flutter delay, a
// one-pole highpass set by the low tape speed, input trim into a sine saturator, a tape
// head (a fast leaky integrator less a slow one fed by a sparse average of a short
// ring), a second sine saturator, a noise-modulated blend with the previous input, the
// output trim and an inverting dry/wet control.
#pragma once

#include "TapeFrame.h"

namespace taviromnivar::HoaRiplas5
{
inline double trimDb(double value)
{
    return value * 36.0 - 18.0;
}
inline double trimFromDb(double number)
{
    return (number + 18.0) / 36.0;
}
inline double tapeIps(double value)
{
    const float squared = static_cast<float>(value) * static_cast<float>(value);
    return static_cast<double>(squared * squared) * 148.5 + 1.5;
}
double tapeFromIps(double ips);
inline double bipolar(double value)
{
    return value * 2.0 - 1.0;
}
inline double fromBipolar(double number)
{
    return (number + 1.0) * 0.5;
}

inline constexpr EffectParam kParams[] = {numberParam("Input Trim", "dB", 0.5f, trimDb, trimFromDb),
                                          numberParam("Tape High", "ips", 0.56234133f, tapeIps, tapeFromIps),
                                          numberParam("Tape Low", "ips", 0.56234133f, tapeIps, tapeFromIps),
                                          numberParam("Flutter", "", 0.5f),
                                          numberParam("Noise", "", 0.5f),
                                          numberParam("Output Trim", "dB", 0.5f, trimDb, trimFromDb),
                                          numberParam("Inv/Dry/Wet", "", 1.0f, bipolar, fromBipolar)};

class HoaRiplas5 : public EffectFrame<HoaRiplas5, kParams>
{
public:
    static constexpr const char* effectName = "HoaRiplas5";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInputTrim,
        kTapeHigh,
        kTapeLow,
        kFlutter,
        kNoise,
        kOutputTrim,
        kInvDryWet,
        kParamCount
    };

    static constexpr int kHeadSpan = 131;
    static constexpr int kFlutterSpan = 31;

    struct Channel
    {
        double iirSampleA = 0.0;
        double iirSampleB = 0.0;
        // 132 positions, each written at g and g + 131.
        double headRing[264] = {};
        double fastIIRA = 0.0;
        double fastIIRB = 0.0;
        double slowIIRA = 0.0;
        double slowIIRB = 0.0;
        double lastSample = 0.0;
        // 31 positions, each written at p and p + 31.
        double flutterBuf[100] = {};
    };

    Channel channelL;
    Channel channelR;
    int32 headPosition = 0;
    bool flip = false;
    int32 flutterIndex = 0;
    double nextMax = 0.5;
    double sweep = 0.0;
    double nextMaxTarget = 0.5;
};
} // namespace taviromnivar::HoaRiplas5
