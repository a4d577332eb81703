// Noise whose darkness is set directly: each channel keeps a reservoir of uniform values
// and their running sum; one entry is replaced per sample, so the sum walks the slower
// the longer the reservoir, and a cascade of short box filters smooths it. The input
// only returns through the dry/wet blend.
#pragma once

#include "NoiseCommon.h"

namespace taviromnivar::SnoumDeflian
{
inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 0.5f),
    numberParam("Dark", "", 1.0f),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

inline constexpr int32 kLongestTable = 8192;
inline constexpr int kMostStages = 11;
inline constexpr int kMostTaps = 9;

class SnoumDeflian : public EffectFrame<SnoumDeflian, kParams>
{
public:
    static constexpr const char* effectName = "SnoumDeflian";

    SnoumDeflian()
    {
        for (double& entry : noiseTableL) entry = 0.5;
        for (double& entry : noiseTableR) entry = 0.5;
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // The reservoir one entry shorter (see the source); rare, and kept out of the frame.
    [[gnu::noinline]] void shrinkByOne();

    enum
    {
        kFreq,
        kDark,
        kOutput,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // The reservoir holds entries 0 to tableLength; the smoothing state is [tap][stage].
    double noiseTableL[kLongestTable + 1] = {};
    double smoothingStateL[11][kMostStages] = {};
    double lastRandomL = 0.0;
    double noiseSumL = 0.5;
    double noiseTableR[kLongestTable + 1] = {};
    double smoothingStateR[11][kMostStages] = {};
    double lastRandomR = 0.0;
    double noiseSumR = 0.5;
    int32 tableLength = 1;
    double smoothingCoefficients[11] = {};
};
} // namespace taviromnivar::SnoumDeflian
