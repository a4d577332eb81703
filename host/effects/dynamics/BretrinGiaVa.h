// A two-band compressor: a predicting smoothing filter per channel takes out the low
// band ("Stone"), the rest is the high band ("Fire"), and each band has its own linked
// gains, level and share of the Ratio blend.
#pragma once

#include "DynamicsFrame.h"
#include "GainComputer.h"
#include "host/effects/shared/PredictiveSplit.h"

#include <array>

namespace taviromnivar::BretrinGiaVa
{
inline constexpr EffectParam kParams[] = {
    numberParam("Fire Th", "", 1.0f), numberParam("Attack", "", 0.5f),  numberParam("Release", "", 0.5f),
    numberParam("Fire", "", 0.5f),    numberParam("StoneTh", "", 1.0f), numberParam("Attack", "", 0.5f),
    numberParam("Release", "", 0.5f), numberParam("Stone", "", 0.5f),   numberParam("Range", "", 0.5f),
    numberParam("Ratio", "", 1.0f),
};

// The band split is the shared predicting one.
using ::taviromnivar::splitLow;
using ::taviromnivar::SplitState;

class BretrinGiaVa : public EffectFrame<BretrinGiaVa, kParams>
{
public:
    static constexpr const char* effectName = "BretrinGiaVa";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kFireTh,
        kFireAttack,
        kFireRelease,
        kFire,
        kStoneTh,
        kStoneAttack,
        kStoneRelease,
        kStone,
        kRange,
        kRatio,
        kParamCount
    };

    SplitState splitStateL{};
    SplitState splitStateR{};
    double fireGainL = 1.0;
    double fireGainR = 1.0;
    double stoneGainL = 1.0;
    double stoneGainR = 1.0;
    // Whether the gains have heard anything yet.
    bool heard = false;
};
} // namespace taviromnivar::BretrinGiaVa
