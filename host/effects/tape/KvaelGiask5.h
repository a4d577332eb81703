// An early tape machine: input gain, a short wow-and-flutter delay, a treble-softening
// split on three interleaved, randomly cross-blended one-pole filters, a sine
// saturator, a head bump from a very short feedback comb fed by three leaky
// integrators, a 26-stage DC blocker, output gain and dry/wet. Both channels share the
// flutter and filter phases, the comb position and one random value per sample.
#pragma once

#include "host/effects/shared/TapeFrame.h"

namespace taviromnivar::KvaelGiask5
{
inline constexpr EffectParam kParams[] = {numberParam("Louder", "", 0.25f), numberParam("Softer", "", 0.0f),
                                          numberParam("Fatter", "", 0.0f),  numberParam("Flutter", "", 0.0f),
                                          numberParam("Output", "", 1.0f),  numberParam("Dry/Wet", "", 1.0f)};

class KvaelGiask5 : public EffectFrame<KvaelGiask5, kParams>
{
public:
    static constexpr const char* effectName = "KvaelGiask5";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kLouder,
        kSofter,
        kFatter,
        kFlutter,
        kOutput,
        kDryWet,
        kParamCount
    };

    static constexpr int kBufferSize = 1000;
    static constexpr int kFlutterSpan = 301;
    static constexpr int kDcStages = 26;

    struct Channel
    {
        // Each of the 301 positions is written twice (p and p + 301) so reads never wrap.
        double flutterBuf[kBufferSize] = {};
        double headBumpBuf[kBufferSize] = {};
        double iirSoft[3] = {};
        double headBump[3] = {};
        double headBumpEnv = 0.0;
        double dcBlock[kDcStages] = {};
    };

    int32 flutterIndex = 0;
    double nextMax = 0.5;
    double sweep = 0.0;
    double nextMaxTarget = 0.5;
    int32 headBumpIndex = 0;
    int32 filterPhase = 0;
    Channel channelL;
    Channel channelR;
};
} // namespace taviromnivar::KvaelGiask5
