// A ten-control tape machine: a treble encoder adding a log-compressed copy of the
// highs, tape drive, a stereo wow-and-flutter delay with a phase wandering per channel,
// a nine-stage bias network, a tape stage that saturates the bass and softens the
// treble, a resonant head bump on two cascaded band-passes, the matching decoder and a
// soft clip with one sample of memory.
#pragma once

#include "BiasStages.h"
#include "FlutterStage.h"
#include "host/effects/shared/TapeFrame.h"
#include "TapeMachine.h"

namespace taviromnivar::KvaelGiask7
{
inline constexpr EffectParam kParams[] = {
    numberParam("EncAmt", "", 0.5f),  numberParam("EncFreq", "", 0.5f),
    numberParam("TapeDrv", "", 0.5f), numberParam("Flutter", "", 0.5f),
    numberParam("FlutSpd", "", 0.5f), numberParam("Bias", "", 0.5f),
    numberParam("HeadBmp", "", 0.5f), numberParam("HeadFrq", "hz", 0.5f, headBumpHz, headBumpFromHz),
    numberParam("DecAmt", "", 0.5f),  numberParam("DecFreq", "", 0.5f)};

class KvaelGiask7 : public EffectFrame<KvaelGiask7, kParams>
{
public:
    static constexpr const char* effectName = "KvaelGiask7";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kEncAmt,
        kEncFreq,
        kTapeDrv,
        kFlutter,
        kFlutSpd,
        kBias,
        kHeadBmp,
        kHeadFrq,
        kDecAmt,
        kDecFreq,
        kParamCount
    };

    double encIirL = 0.0;
    double encIirR = 0.0;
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
    double decIirL = 0.0;
    double decIirR = 0.0;
    tape::HeldClip clipL, clipR;
};
} // namespace taviromnivar::KvaelGiask7
