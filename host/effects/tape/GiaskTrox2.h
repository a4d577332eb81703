// The GiaskTrox curve between two cascades of moving averages whose span grows with the
// sample rate: fast changes reach the saturator, and leave it, smoothed by their
// averages in proportion to how fast the signal moves; slow ones pass as they are.
#pragma once

#include "host/effects/shared/TapeFrame.h"
#include "TroxStages.h"

namespace taviromnivar::GiaskTrox2
{
inline constexpr EffectParam kParams[] = {numberParam("Input", "", 0.1f), numberParam("Output", "", 1.0f),
                                          numberParam("Dry/Wet", "", 1.0f)};

class GiaskTrox2 : public EffectFrame<GiaskTrox2, kParams>
{
public:
    static constexpr const char* effectName = "GiaskTrox2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInput,
        kOutput,
        kDryWet,
        kParamCount
    };

    // Both channels' entries side by side.
    tape::PairedAverageCascade pre;
    tape::PairedAverageCascade postAverages;
    double lastAvgL = 0.0;
    double lastAvgR = 0.0;
    int32 avgPos = 0;
    int32 avgLength = 2;
};
} // namespace taviromnivar::GiaskTrox2
