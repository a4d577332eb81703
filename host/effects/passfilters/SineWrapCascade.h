// The biquad filters that run one or more identical second-order sections in series
// inside a sine/arcsine wrap: each input passes sin() before the first section, the last
// section's output is limited to -1..1 and passed through asin(), and a mix that can
// also invert blends it with the guarded input. The first section's coefficients are set
// at every block start and copied into the others.
#pragma once

#include "PassFilterFrame.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/BiquadStage.h"
#include "host/effects/shared/TransposedStateCarry.h"
#include "host/effects/shared/WideLanes.h"

#include <array>
#include <utility>

namespace taviromnivar::passfilters
{
// The working quantities of the four standard controls at a block start.
struct StandardSettings
{
    int type = 0;
    double frequency = 0.0; // fraction of the sample rate, 0.0001 to 0.499
    double q = 0.0;
    double wet = 0.0; // -1 to 1
};

inline StandardSettings standardSettings(const float* param)
{
    StandardSettings s;
    s.type = filterTypeOf(param[kType]);
    s.frequency = (floatCube(param[kFreq]) * 0.9999 + 0.0001) * 0.499;
    if (s.frequency < 0.0001) s.frequency = 0.0001;
    s.q = floatCube(param[kQ]) * 29.99 + 0.01;
    if (s.q < 0.0001) s.q = 0.0001;
    s.wet = static_cast<double>(param[kInvWet]) * 2.0 - 1.0;
    return s;
}

// The end of the wrap: the filtered value limited and through asin(), then mixed with
// the guarded input (inverted while wet is below 0).
inline double unwrapAndMix(double filtered, double dry, double wet)
{
    const double w = std::asin(std::clamp(filtered, -1.0, 1.0));
    if (wet < 1.0) return (1.0 - std::fabs(wet)) * dry + w * wet;
    return w;
}

// A section's coefficients, taken from one section, and both channels' two states as the
// shared paired stage holds them, one channel in each lane.
template <class Section>
inline ::taviromnivar::PairedBiquadStage pairedSectionOf(const Section& coefficients, double left1,
                                                         double left2, double right1, double right2)
{
    ::taviromnivar::BiquadStage shared;
    shared.a0 = coefficients[kSectionA0];
    shared.a1 = coefficients[kSectionA1];
    shared.a2 = coefficients[kSectionA2];
    shared.b1 = coefficients[kSectionB1];
    shared.b2 = coefficients[kSectionB2];
    shared.left1 = left1;
    shared.left2 = left2;
    shared.right1 = right1;
    shared.right2 = right2;
    return ::taviromnivar::PairedBiquadStage(shared);
}

// A stereo section as the paired stage holds it.
inline ::taviromnivar::PairedBiquadStage pairedSection(const BiquadStage& stage)
{
    return pairedSectionOf(stage, stage[kStageLeft], stage[kStageLeft + 1], stage[kStageRight],
                           stage[kStageRight + 1]);
}

// The same for a pair of one-channel sections of equal coefficients, the left one's
// state in the first lane.
inline ::taviromnivar::PairedBiquadStage pairedSection(const BiquadMonoStage& left,
                                                       const BiquadMonoStage& right)
{
    return pairedSectionOf(left, left[kMonoState], left[kMonoState + 1], right[kMonoState],
                           right[kMonoState + 1]);
}

template <std::size_t N, std::size_t... I>
inline std::array<::taviromnivar::PairedBiquadStage, N> pairedSections(const BiquadStage (&sections)[N],
                                                                       std::index_sequence<I...>)
{
    return {pairedSection(sections[I])...};
}

// A section whose coefficients were just set anew from before: both channels' states carried
// to the new tuning. Left at the old one's weights, a jump of the frequency from near the
// top of the band to near the bottom at a high Q rang far above anything either setting
// gives, up to the limit of the wrap.
template <std::size_t N>
inline void sectionRetuned(const BiquadCoefficients& before, std::array<double, N>& section)
{
    const BiquadCoefficients after = BiquadCoefficients::from(&section[kSectionA0]);
    carryTransposedState(before, after, section[kStageLeft], section[kStageLeft + 1]);
    if constexpr (N > kStageRight + 1)
        carryTransposedState(before, after, section[kStageRight], section[kStageRight + 1]);
}

template <class Derived, const auto& Params, int Sections>
class SineWrapCascade : public EffectFrame<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const StandardSettings s = standardSettings(this->param);
        const BiquadCoefficients before = BiquadCoefficients::from(&sections[0][kSectionA0]);
        setSection(sections[0], s.type, s.frequency, s.q);
        for (int i = 1; i < Sections; ++i) copySectionSettings(sections[0], sections[i]);
        // A new setting reads the sections' states as where they stand within what the
        // input gives them, not as the old coefficients' partial sums (sectionRetuned).
        for (BiquadStage& section : sections) sectionRetuned(before, section);

        // Both channels side by side through the sections, one in each lane, the states
        // held in pairs for the block; the sines and arcsines stay per channel. The
        // frames are read, guarded, stepped and dithered as pairs, and the whole takes
        // the AVX forms where the processor has them.
        auto paired = pairedSections(sections, std::make_index_sequence<Sections>{});
        inWideLanesWherePresent(
            [&]
            {
                processFramePairs<T>(
                    inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                    [&](StereoPair& x)
                    {
                        StereoPair y = pairOf(std::sin(x[0]), std::sin(x[1]));
                        for (auto& section : paired) y = section.pass(y);
                        x = pairOf(unwrapAndMix(y[0], x[0], s.wet), unwrapAndMix(y[1], x[1], s.wet));
                    },
                    kSilencingFrame);
            });
        for (int i = 0; i < Sections; ++i)
        {
            sections[i][kStageLeft] = paired[static_cast<std::size_t>(i)].s1[0];
            sections[i][kStageLeft + 1] = paired[static_cast<std::size_t>(i)].s2[0];
            sections[i][kStageRight] = paired[static_cast<std::size_t>(i)].s1[1];
            sections[i][kStageRight + 1] = paired[static_cast<std::size_t>(i)].s2[1];
        }
    }

protected:
    // The sections in signal order; the first one's settings are the ones computed.
    BiquadStage sections[Sections] = {};
};
} // namespace taviromnivar::passfilters
