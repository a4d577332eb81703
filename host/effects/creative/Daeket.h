// Aggressive treble at eight fixed frequencies, the running rate divided by 2 to 9: each
// band boosts or cuts by its signed control, and the band sum joins the dry signal
// through a control that runs from inverted through dry to full.
#pragma once

#include "DaeketCommon.h"

namespace taviromnivar::Daeket
{
class Daeket : public EffectFrame<Daeket, creative::kDaeketParams>
{
public:
    static constexpr const char* effectName = "Daeket";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    creative::DaeketCounters counters;
    creative::DaeketChannel channelL;
    creative::DaeketChannel channelR;
};
} // namespace taviromnivar::Daeket
