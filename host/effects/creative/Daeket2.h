// The fixed treble bands for high sample rates: the bands run on one frame in every one
// to four, so they keep their character at 44.1 kHz, centred bands are skipped, and the
// band sum is ramped and smoothed back up to the full rate before it joins the dry signal.
#pragma once

#include "DaeketCommon.h"

namespace taviromnivar::Daeket2
{
class Daeket2 : public EffectFrame<Daeket2, creative::kDaeketParams>
{
public:
    static constexpr const char* effectName = "Daeket2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    double rampL[10] = {};
    double rampR[10] = {};
    int32 cyclePos = 0;
    creative::DaeketCounters counters;
    creative::DaeketChannel channelL;
    creative::DaeketChannel channelR;
};
} // namespace taviromnivar::Daeket2
