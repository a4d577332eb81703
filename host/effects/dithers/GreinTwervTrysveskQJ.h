// 16-bit reduction by leading digits: each sample goes down or up by which keeps the
// tally of the digits output nearer Benford's law, with first-order error feedback.
#pragma once

#include "DithersCommon.h"

namespace taviromnivar::GreinTwervTrysveskQJ
{
class GreinTwervTrysveskQJ : public EffectFrame<GreinTwervTrysveskQJ, dithers::kNoParams>
{
public:
    static constexpr const char* effectName = "GreinTwervTrysveskQJ";

    GreinTwervTrysveskQJ()
    {
        dithers::resetDigitCounts(digitCountsL);
        dithers::resetDigitCounts(digitCountsR);
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    double digitCountsL[kDigitBinCount] = {};
    double digitCountsR[kDigitBinCount] = {};
    double noiseShapingL = 0.0;
    double noiseShapingR = 0.0;
};
} // namespace taviromnivar::GreinTwervTrysveskQJ
