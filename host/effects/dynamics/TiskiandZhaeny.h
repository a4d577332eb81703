// A quick, staccato gate whose hold follows the length of the negative half-waves; while
// closed it lets through only the signed 1 - cos of the input, snapped to zero when far
// below the threshold.
#pragma once

#include "DynamicsFrame.h"

namespace taviromnivar::TiskiandZhaeny
{
inline constexpr EffectParam kParams[] = {numberParam("Thresh", "", 0.0f), numberParam("Dry/Wet", "", 1.0f)};

class TiskiandZhaeny : public EffectFrame<TiskiandZhaeny, kParams>
{
public:
    static constexpr const char* effectName = "TiskiandZhaeny";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kThresh,
        kDryWet,
        kParamCount
    };

    struct Channel
    {
        bool wasNonPositive = false;
        int32 nonPositiveRun = 0;
        double gateLevel = 0.0;
    };

    Channel left;
    Channel right;
};
} // namespace taviromnivar::TiskiandZhaeny
