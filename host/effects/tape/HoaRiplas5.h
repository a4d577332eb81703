// An old-school, heavily coloured tape chain with flutter: a swept flutter delay, a
// one-pole highpass set by the low tape speed, input trim into a sine saturator, a tape
// head (a fast leaky integrator less a slow one fed by a sparse average of a short
// ring), a second sine saturator, a noise-modulated blend with the previous input, the
// output trim and an inverting dry/wet control.
#pragma once

#include "host/effects/shared/OxideHead.h"
#include "host/effects/shared/TapeFrame.h"

namespace taviromnivar::HoaRiplas5
{
inline constexpr EffectParam kParams[] = {
    numberParam("Input Trim", "dB", 0.5f, trimDb, trimFromDb),
    numberParam("Tape High", "ips", 0.56234133f, tapeIpsShown, tapeFromIps),
    numberParam("Tape Low", "ips", 0.56234133f, tapeIpsShown, tapeFromIps),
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

    static constexpr int kFlutterSpan = 31;

    OxideChannel headL;
    OxideChannel headR;
    double lastSampleL = 0.0;
    double lastSampleR = 0.0;
    // 31 positions, each written at p and p + 31.
    double flutterBufL[100] = {};
    double flutterBufR[100] = {};
    int32 headPosition = 0;
    bool flip = false;
    int32 flutterIndex = 0;
    double nextMax = 0.5;
    double sweep = 0.0;
    double nextMaxTarget = 0.5;
};
} // namespace taviromnivar::HoaRiplas5
