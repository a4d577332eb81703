// Swaps left and right on a timer of 1 to 10 minutes, crossfading each change over a tenth
// of a second. No guard, seeds or dither touch the signal.
#pragma once

#include "TimedSwapCommon.h"

namespace taviromnivar::NTTulFeiskial
{
inline constexpr const auto& kParams = stereobass::kMinutesParams;

class NTTulFeiskial : public EffectFrame<NTTulFeiskial, kParams>
{
public:
    static constexpr const char* effectName = "NTTulFeiskial";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kMinutes
    };

    stereobass::SwapTimer timer;
};
} // namespace taviromnivar::NTTulFeiskial
