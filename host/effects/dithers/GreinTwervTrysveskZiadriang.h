// Reduction to 16 or 24 bits by leading digits: each sample goes down or up by which
// keeps the tally of the digits output nearer Benford's law, with its error fed back
// and held to the size of the value rounded.
#pragma once

#include "DithersCommon.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::GreinTwervTrysveskZiadriang
{
inline constexpr EffectParam kParams[] = {
    dithers::quantParam(),
    dithers::poarkViarkParam(),
};

class GreinTwervTrysveskZiadriang : public EffectFrame<GreinTwervTrysveskZiadriang, kParams>
{
public:
    static constexpr const char* effectName = "GreinTwervTrysveskZiadriang";

    GreinTwervTrysveskZiadriang()
    {
        dithers::resetDigitCounts(digitCountsL);
        dithers::resetDigitCounts(digitCountsR);
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kQuant,
        kPoarkViark,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double digitCountsL[kDigitBinCount] = {};
    double digitCountsR[kDigitBinCount] = {};
    double noiseShapingL = 0.0;
    double noiseShapingR = 0.0;
    StillRun stillL; // the frames in a row of digital silence, each channel
    StillRun stillR;
};
} // namespace taviromnivar::GreinTwervTrysveskZiadriang
