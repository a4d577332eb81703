// One brightness control on the half-step between each sample and the previous one:
// the part of it beyond a dead zone is scaled by a smoothed gain and added back, so
// positive settings exaggerate the step and negative ones remove it, down to a plain
// two-sample average; "Limit" lowers the gain where slope and its change are large.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::DugiakRilt
{
inline constexpr EffectParam kParams[] = {
    numberParam("Boost", "", 0.5f, brightness::centredDisplay, brightness::centredFromText),
    numberParam("Limit", "", 0.0f), numberParam("Dry/Wet", "", 1.0f)};

class DugiakRilt : public EffectFrame<DugiakRilt, kParams>
{
public:
    static constexpr const char* effectName = "DugiakRilt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBoost,
        kLimit,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
    // One channel: the guarded inputs one and two samples back and the smoothed gain.
    struct Channel
    {
        double prevIn = 0.0;
        double prevIn2 = 0.0;
        double boostGain = 0.0;
    };
    Channel left;
    Channel right;

    struct Settings
    {
        double a;
        double deadZone;
        double limitAmount;
        double wet;
    };
};
} // namespace taviromnivar::DugiakRilt
