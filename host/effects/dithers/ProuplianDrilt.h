// The word-length reducers that add no noise, behind one mode: curvature rounding with
// strong ("Prou") or light ("ZBG") error feedback, or the leading-digit choice ("GTTZ"),
// each at 24 or 16 bits.
#pragma once

#include "CurvatureRounding.h"

namespace taviromnivar::ProuplianDrilt
{
inline constexpr const char* kQuantizerWords[] = {"Prou 24", "ZBG 24", "GTTZ 24",
                                                  "Prou 16", "ZBG 16", "GTTZ 16"};

inline constexpr EffectParam kParams[] = {
    modeParam("Quantzr", 0.0f, kQuantizerWords),
};

inline constexpr double kProuFeedback = 0.8;
inline constexpr double kZbgFeedback = 0.11;

class ProuplianDrilt : public EffectFrame<ProuplianDrilt, kParams>
{
public:
    static constexpr const char* effectName = "ProuplianDrilt";

    ProuplianDrilt()
    {
        dithers::resetDigitCounts(digitCountsL);
        dithers::resetDigitCounts(digitCountsR);
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kQuantizer,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // The error accumulators serve every mode, the counts the leading-digit modes and
    // the sample memories the curvature modes; a mode change carries them all over.
    double digitCountsL[kDigitBinCount] = {};
    dithers::CurvatureChannel channelL;
    double digitCountsR[kDigitBinCount] = {};
    dithers::CurvatureChannel channelR;
};
} // namespace taviromnivar::ProuplianDrilt
