// A stereo tape machine in one fixed chain: input gain, an encode stage that lifts the
// highs by their own envelope, a flutter delay whose speed wanders at random, nine
// stacked bias slew limiters, a bounded slowly decaying memory (hysteresis), slew-
// dependent averages around a polynomial saturator, a head-bump resonance, a decode
// stage mirroring the encode, output gain and a soft clip one sample late that never
// lets the output exceed 0.94.
#pragma once

#include "host/effects/shared/TapeFrame.h"
#include "TapeMachine.h"
#include "BiasStages.h"
#include "FlutterStage.h"
#include "TroxStages.h"

namespace taviromnivar::KvaelGiask9
{
using enum tape::GainStagedControl;
inline constexpr const auto& kParams = tape::kGainStagedParams;

class KvaelGiask9 : public EffectFrame<KvaelGiask9, kParams>
{
public:
    static constexpr const char* effectName = "KvaelGiask9";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // A head-bump band-pass: frequency, Q, a0, a1, a2, b1, b2, then two state values
    // of the left and two of the right channel.
    enum
    {
        kBqFreq,
        kBqQ,
        kBqA0,
        kBqA1,
        kBqA2,
        kBqB1,
        kBqB2,
        kBqS1L,
        kBqS2L,
        kBqS1R,
        kBqS2R,
        kBiquadSize
    };

    // The clip stage of a channel: the held sample and whether the last one clipped.
    struct ClipState
    {
        double lastSample = 0.0;
        bool wasPosClip = false;
        bool wasNegClip = false;
    };

    static constexpr int kBiasStages = tape::kBiasStageCount;

    tape::TiltStage encL, decL, encR, decR;
    tape::WanderingFlutter flutter;
    double biasSlew[kBiasStages * 3] = {};
    double hysteresisL = 0.0;
    double hysteresisR = 0.0;
    double headBumpL = 0.0;
    double headBumpR = 0.0;
    double headBumpFilterA[kBiquadSize] = {};
    double headBumpFilterB[kBiquadSize] = {};
    tape::AverageCascade pre;
    tape::AverageCascade post;
    double lastAvgL = 0.0;
    double lastAvgR = 0.0;
    int32 avgPos = 0;
    ClipState clipL, clipR;
};
} // namespace taviromnivar::KvaelGiask9
