// A tape machine with decibel trims: a wow-and-flutter delay whose depth and speed
// wander at random, a wide mid band split from the rest, a head bump of two alternating
// leaky integrators through very wide band-passes, a treble-softening term, a servo
// that pulls the integrators towards zero, a level-dependent sine shaper, a soft clip
// with one sample of memory, a hard limit at 0.99 and a dry/wet mix.
#pragma once

#include "FlutterStage.h"
#include "host/effects/shared/TapeFrame.h"

namespace taviromnivar::KvaelGiask6
{
inline constexpr EffectParam kParams[] = {
    numberParam("Input", "dB", 0.5f, plusMinus12Db, plusMinus12DbFromText),
    numberParam("Soften", "", 0.5f),
    numberParam("Head B", "", 0.5f),
    numberParam("Flutter", "", 0.5f),
    numberParam("Output", "dB", 0.5f, plusMinus12Db, plusMinus12DbFromText),
    numberParam("Dry/Wet", "", 1.0f)};

class KvaelGiask6 : public EffectFrame<KvaelGiask6, kParams>
{
public:
    static constexpr const char* effectName = "KvaelGiask6";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInput,
        kSoften,
        kHeadB,
        kFlutter,
        kOutput,
        kDryWet,
        kParamCount
    };

    static constexpr int kRingSize = 500;

    // One of the two alternating sets of a channel: soften low-pass, head-bump
    // integrator and the two band-pass records (frequency, Q, a0, a1, a2, b1, b2, two states).
    struct Set
    {
        double iirSoft = 0.0;
        double headBump = 0.0;
        double headBumpFilter[9] = {};
        double midFilter[9] = {};
    };

    double flutterBufL[kRingSize + 2] = {};
    double flutterBufR[kRingSize + 2] = {};
    int32 flutterIndex = 0;
    tape::HalfSineFlutter flutter;
    Set setAL, setBL, setAR, setBR;
    bool flip = false;
    double lastSampleL = 0.0;
    double lastSampleR = 0.0;
};
} // namespace taviromnivar::KvaelGiask6
