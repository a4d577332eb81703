// One low-pass section above the audio band whose Q is chosen by name from the section
// Q values of a high-order Butterworth low-pass: several instances in series, each set
// to a different name, make up that whole filter.
#pragma once

#include "BrightnessCommon.h"
#include "BrightnessFrame.h"

#include <cstddef>

namespace taviromnivar::brightness
{
// The section's Q from the chosen name (kept as it is for a value outside the list),
// its design at the frequency, and the frames through it.
template <typename T, std::size_t N>
inline void runChosenSection(BiquadStage& stage, float choice, const double (&qs)[N], double frequency,
                             T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
                             const FrameStyle& style)
{
    const int mode = modeIndex(choice, static_cast<int>(N));
    if (mode >= 0 && mode < static_cast<int>(N)) stage[kBiqReso] = qs[mode];
    designLpSection(stage, frequency, stage[kBiqReso]);
    processFrames<T>(
        inputs, outputs, sampleFrames, seedL, seedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = biquadStep(stage, sampleL, 0);
            sampleR = biquadStep(stage, sampleR, 1);
        },
        style);
}
} // namespace taviromnivar::brightness
