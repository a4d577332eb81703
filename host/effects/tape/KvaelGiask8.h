// A tape machine with gain staging: input gain, an envelope-compressed treble encoder,
// wow and flutter, a nine-stage bias network, a tape stage that saturates the bass and
// softens the treble, a resonant head bump, the matching decoder, output gain and a
// soft clip that holds one sample.
#pragma once

#include "BiasStages.h"
#include "FlutterStage.h"
#include "host/effects/shared/TapeFrame.h"
#include "TapeMachine.h"

namespace taviromnivar::KvaelGiask8
{
using enum tape::GainStagedControl;
inline constexpr const auto& kParams = tape::kGainStagedParams;

class KvaelGiask8 : public EffectFrame<KvaelGiask8, kParams>
{
public:
    static constexpr const char* effectName = "KvaelGiask8";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    tape::TiltStage encL, decL, encR, decR;
    tape::WanderingFlutter flutter;
    double biasSlew[tape::kBiasStageCount * 3] = {};
    double iirMidL = 0.0;
    double iirSubL = 0.0;
    double iirMidR = 0.0;
    double iirSubR = 0.0;
    double headBumpL = 0.0;
    double headBumpR = 0.0;
    // frequency, Q, a0, a1, a2, b1, b2, two left states, two right states
    double headBumpFilterA[11] = {};
    double headBumpFilterB[11] = {};
    tape::HeldClip clipL, clipR;
};
} // namespace taviromnivar::KvaelGiask8
