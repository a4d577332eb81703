// Deterministic-looking 24-bit rounding: each sample, pushed a third of a step away from
// zero and raised by seeded noise, goes down or up by which keeps the tally of leading
// digits nearer Benford's law.
#pragma once

#include "DithersCommon.h"

namespace taviromnivar::BryrodreirZiadriang
{
class BryrodreirZiadriang : public EffectFrame<BryrodreirZiadriang, dithers::kNoParams>
{
public:
    static constexpr const char* effectName = "BryrodreirZiadriang";

    BryrodreirZiadriang()
    {
        dithers::resetDigitCounts(digitCountsL);
        dithers::resetDigitCounts(digitCountsR);
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    double digitCountsL[kDigitBinCount] = {};
    double digitCountsR[kDigitBinCount] = {};
};
} // namespace taviromnivar::BryrodreirZiadriang
