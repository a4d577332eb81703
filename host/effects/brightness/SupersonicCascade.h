// The fixed cascades of low-pass sections above the audio band: each member names its
// sections' frequencies and Q values, and the cascade runs them in order on each
// channel, with coefficients designed once per block.
#pragma once

#include "BrightnessCommon.h"
#include "BrightnessFrame.h"

#include <array>
#include <cstddef>

namespace taviromnivar::brightness
{
// One section of a cascade: its frequency in hertz and its Q.
struct SectionDesign
{
    double hertz;
    double q;
};

// Designs every section for the rate (frequencies held below half of it), then runs the
// frames through them in order.
template <typename T, class Section, std::size_t N>
inline void runLowpassCascade(std::array<Section, N>& sections, const std::array<SectionDesign, N>& designs,
                              float sampleRate, T** inputs, T** outputs, int32 sampleFrames, uint32& seedL,
                              uint32& seedR, const FrameStyle& style)
{
    for (std::size_t i = 0; i < N; ++i)
        designLpSection(sections[i], sectionFrequency(designs[i].hertz, sampleRate), designs[i].q);

    processFrames<T>(
        inputs, outputs, sampleFrames, seedL, seedR,
        [&](double& sampleL, double& sampleR)
        {
            for (Section& s : sections)
            {
                if constexpr (std::is_same_v<Section, BiquadStage>)
                {
                    sampleL = biquadStep(s, sampleL, 0);
                    sampleR = biquadStep(s, sampleR, 1);
                }
                else
                {
                    sampleL = directFormStep(s, sampleL, 0);
                    sampleR = directFormStep(s, sampleR, 1);
                }
            }
        },
        style);
}
} // namespace taviromnivar::brightness
