// A small, clean tape playback colour: input gain, a steep adjustable low cut from 26
// cascaded one-pole stages, a treble softener that pulls the signal towards one of three
// interleaved, randomly cross-blended low-passes through a cosine curve, output gain
// and dry/wet.
#pragma once

#include "host/effects/shared/TapeFrame.h"

namespace taviromnivar::DilGiask
{
inline double doubled(double value)
{
    return static_cast<double>(static_cast<float>(value) * 2.0f);
}
inline double halvedFloat(double number)
{
    return static_cast<double>(static_cast<float>(number) * 0.5f);
}

inline constexpr EffectParam kParams[] = {numberParam("Louder", "", 0.5f, doubled, halvedFloat),
                                          numberParam("Softer", "", 0.5f), numberParam("Razoda", "", 0.5f),
                                          numberParam("Output", "", 0.5f, doubled, halvedFloat),
                                          numberParam("Dry/Wet", "", 1.0f)};

class DilGiask : public EffectFrame<DilGiask, kParams>
{
public:
    static constexpr const char* effectName = "DilGiask";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kLouder,
        kSofter,
        kRazoda,
        kOutput,
        kDryWet,
        kParamCount
    };

    static constexpr int kCutStages = 26;

    int32 filterPhase = 0;
    double iirSoftL[3] = {};
    double iirSoftR[3] = {};
    double razodaStageL[kCutStages] = {};
    double razodaStageR[kCutStages] = {};
};
} // namespace taviromnivar::DilGiask
