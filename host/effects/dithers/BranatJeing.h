// Highpassed dither taken further: nine taps over the last nine uniform values of each
// channel, added before truncation to 24 bits.
#pragma once

#include "DitherNoises.h"

namespace taviromnivar::BranatJeing
{
class BranatJeing : public EffectFrame<BranatJeing, dithers::kNoParams>
{
public:
    static constexpr const char* effectName = "BranatJeing";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // The uniform values of the recent samples, newest first.
    double noiseHistoryL[11] = {};
    double noiseHistoryR[11] = {};
};
} // namespace taviromnivar::BranatJeing
