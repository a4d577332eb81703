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
    const BiquadCoefficients before = BiquadCoefficients::from(&biquadAL[kSectionA0]);
    setSection(biquadAL, s.type, s.frequency, s.q);
    copySectionSettings(biquadAL, biquadAR);
    copySectionSettings(biquadAL, biquadBL);
    copySectionSettings(biquadAL, biquadBR);
    for (BiquadMonoStage* section : {&biquadAL, &biquadAR, &biquadBL, &biquadBR})
        sectionRetuned(before, *section);

    // Both channels side by side, one in each lane, each set's sections held in pairs for
    // the block (both channels take the same set each frame); the sines and arcsines stay
    // per channel. The frames are read, guarded, stepped and dithered as pairs, and the
    // whole takes the AVX forms where the processor has them.
    ::taviromnivar::PairedBiquadStage setA = pairedSection(biquadAL, biquadAR);
    ::taviromnivar::PairedBiquadStage setB = pairedSection(biquadBL, biquadBR);
    bool nextIsA = useSetA;
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x)
                {
                    const StereoPair wrapped = pairOf(std::sin(x[0]), std::sin(x[1]));
                    const StereoPair y = nextIsA ? setA.pass(wrapped) : setB.pass(wrapped);
                    nextIsA = !nextIsA;
                    x = pairOf(unwrapAndMix(y[0], x[0], s.wet), unwrapAndMix(y[1], x[1], s.wet));
                },
                kSilencingFrame);
        });
    useSetA = nextIsA;
    const auto store =
        [](const ::taviromnivar::PairedBiquadStage& set, BiquadMonoStage& left, BiquadMonoStage& right)
    {
        left[kMonoState] = set.s1[0];
        left[kMonoState + 1] = set.s2[0];
        right[kMonoState] = set.s1[1];
        right[kMonoState + 1] = set.s2[1];
    };
    store(setA, biquadAL, biquadAR);
    store(setB, biquadBL, biquadBR);
}
} // namespace taviromnivar::JesoultBlerTelm
