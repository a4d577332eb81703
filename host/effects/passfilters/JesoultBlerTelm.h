// The plain biquad with interleaved filters: two sets of sections, all with the same
// coefficients, take turns frame by frame, so the pair acts as the section with every
// delay doubled (cutoff at half the nominal frequency, response mirrored above a quarter
// of the sample rate). Same controls, wrap and mix as the plain biquad.
#pragma once

#include "SineWrapCascade.h"

namespace taviromnivar::JesoultBlerTelm
{
using namespace passfilters;

enum
{
    kType,
    kFreq,
    kQ,
    kInvWet,
    kParamCount
};

inline constexpr auto kParams = standardControls(0.0f, 0.0f, 0.0f, 0.0f);

class JesoultBlerTelm : public EffectFrame<JesoultBlerTelm, kParams>
{
public:
    static constexpr const char* effectName = "JesoultBlerTelm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    BiquadMonoStage biquadAL{};
    BiquadMonoStage biquadAR{};
    BiquadMonoStage biquadBL{};
    BiquadMonoStage biquadBR{};
    // Which set takes the next frame; the first frame after construction goes to set B.
    bool useSetA = false;
};

template <typename T> void JesoultBlerTelm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const StandardSettings s = standardSettings(param);
    setSection(biquadAL, s.type, s.frequency, s.q);
    copySectionSettings(biquadAL, biquadAR);
    copySectionSettings(biquadAL, biquadBL);
    copySectionSettings(biquadAL, biquadBR);

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            BiquadMonoStage& left = useSetA ? biquadAL : biquadBL;
            BiquadMonoStage& right = useSetA ? biquadAR : biquadBR;
            const double yL = runSection(&left[kSectionA0], &left[kMonoState], std::sin(sampleL));
            const double yR = runSection(&right[kSectionA0], &right[kMonoState], std::sin(sampleR));
            useSetA = !useSetA;
            sampleL = unwrapAndMix(yL, sampleL, s.wet);
            sampleR = unwrapAndMix(yR, sampleR, s.wet);
        },
        kSilencingFrame);
}
} // namespace taviromnivar::JesoultBlerTelm
