// The oxide tape colour for high sample rates: the tape head runs once per cycle of one
// to four samples (so near 44.1 or 48 kHz at any rate up to 192 kHz) and is interpolated
// in between, with a 24 kHz lowpass before the first and after the second saturator
// once the rate is above 48 kHz.
#pragma once

#include "host/effects/shared/OxideHead.h"
#include "host/effects/shared/TapeFrame.h"
#include "host/effects/shared/ConsoleFilters.h"

namespace taviromnivar::HoaRiplasSkypaet2
{
class HoaRiplasSkypaet2 : public EffectFrame<HoaRiplasSkypaet2, kPlainOxideParams>
{
public:
    static constexpr const char* effectName = "HoaRiplasSkypaet2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // One channel: the head and the points the output steps through between two runs of
    // the head; entries 0 to 4 are used.
    struct Channel
    {
        OxideChannel head;
        double interpPoints[7] = {};
    };

    Channel channelL;
    Channel channelR;
    // The lowpass before the first saturator and the one after the second.
    FilterStage biquadA = {};
    FilterStage biquadB = {};
    int32 cyclePosition = 0;
    int32 headPosition = 0;
    bool flip = true;
};
} // namespace taviromnivar::HoaRiplasSkypaet2
